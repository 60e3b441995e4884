// Oicho-Kabu on a headless Board: whole matches with a scripted human who
// picks among the buttons offered, and set pieces on an arranged deck.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/HandValues.h"
#include "rules/OichoKabuDeal.h"
#include "games/OichoKabuScript.h"
#include "tests/games/GameTestSupport.h"

using namespace tsukimado;
using namespace tsukimado::testing;

namespace {

// --- what a match leaves behind ------------------------------------------------

struct SettlementRecord : SettlementBase {
    std::vector<int> box;  // every card on the player's box
    bool asked = false;
};

using DealRecord = DealBase<OichoKabuDeal>;

class WatchedOichoKabu : public WatchedGame<OichoKabuScript, DealRecord, SettlementRecord> {
public:
    using WatchedGame::WatchedGame;

protected:
    void NoteEnd(DealRecord& done) override { done.end = Deal(); }
    void NoteHands(int player, SettlementRecord& pending) override {
        const auto hand = Deal().DealerHand();
        pending.dealerHand.assign(hand.begin(), hand.end());
        const auto box = Deal().Box(Deal().boxOf[player]);
        pending.box.assign(box.begin(), box.end());
        pending.asked = Deal().thirdCard[player] != 0;
    }
};

// --- the scripted human ------------------------------------------------------------

// The human dealer's menu: its first line is always at y 200.
bool IsDealerMenu(const WaitInfo& w) { return w.mask == 0x800 && HasButtonAt(w, 516, 200); }
bool IsBoxChoice(const WaitInfo& w) { return w.mask == 0x1000; }
bool IsRaiseStep(const WaitInfo& w) { return w.mask == 0x1800; }

// A click on whichever box button is live.
PlayerAction ClickBox(const WaitInfo& w) {
    for (const ButtonInfo& b : w.buttons) {
        if (b.value >= 100 && b.value < 104) return PlayerAction::At(ScriptedPlayer::Centre(b));
    }
    return PlayerAction::None();
}

// The random human that also, on a raise step, sometimes ends the offer,
// clicks the box or lets the step pass.
class OichoKabuRandomHuman : public RandomHuman {
public:
    using RandomHuman::RandomHuman;

    PlayerAction operator()(const WaitInfo& w) {
        if (IsRaiseStep(w) && !Offered(w).empty()) {
            const int roll = Roll(6);
            if (roll == 0) return ScriptedPlayer::OnValue(w, 0x8000);  // 終了
            if (roll <= 2) return ClickBox(w);
            return PlayerAction::None();
        }
        return RandomHuman::operator()(w);
    }
};

using OichoKabu = MatchTest<WatchedOichoKabu, WatchedOichoKabu::Log>;

// Every check that holds for any deal of any match.
void CheckDeal(const DealRecord& d, const std::vector<SettlementRecord>& settlements) {
    SCOPED_TRACE("deal " + std::to_string(d.deal));
    CheckSettledOnce(d, settlements);

    // The cards come from the deck in the fixed order, 15 at most.
    EXPECT_LE(d.position, kOichoKabuMaxCardsPerDeal);
    for (int k = 0; k < kOichoKabuBoxes; ++k) {
        EXPECT_EQ(d.end.boxes[k][0], d.deck[k]);
        EXPECT_EQ(d.end.boxes[k][1], d.deck[5 + k]);
        EXPECT_EQ(d.end.boxCount[k], d.end.boxes[k][2] ? 3 : 2);
    }
    EXPECT_EQ(d.end.dealerCards[0], d.deck[4]);
    int next = 9;
    std::array<bool, kOichoKabuBoxes> hasThird{};
    for (int p = 0; p < kPlayerCount; ++p) {  // the players decide in index order
        const int box = d.end.boxOf[p];
        if (!d.end.thirdCard[p] || box < 0 || hasThird[box]) continue;
        hasThird[box] = true;
        EXPECT_EQ(d.end.boxes[box][2], d.deck[next++]) << "box " << box;
    }
    for (int k = 0; k < kOichoKabuBoxes; ++k) EXPECT_EQ(d.end.boxCount[k] == 3, hasThird[k]);
    ASSERT_GE(d.end.dealerCount, 2);
    for (int n = 1; n < d.end.dealerCount; ++n) EXPECT_EQ(d.end.dealerCards[n], d.deck[next++]);
    EXPECT_EQ(d.position, next);

    for (const auto& s : settlements) {
        SCOPED_TRACE("player " + std::to_string(s.player));
        // The hand counts the box's third card only for a player who asked.
        const std::span<const int> hand(s.box.data(), s.asked ? 3 : 2);
        ASSERT_LE(hand.size(), s.box.size());
        const HandComparison expect = CompareOichoKabu(s.dealerHand, hand, s.asked);
        EXPECT_EQ(s.comparison.result, expect.result);
        CheckPointsMoved(s);
    }
}

}  // namespace

// --- the deal's rules ------------------------------------------------------------

TEST(OichoKabuDealRules, TwoPlayersOnOneBoxShareTheThirdCardButOnlyTheAskerCountsIt) {
    Deck deck;
    deck.MoveToFront(std::vector<int>{2, 7, 7, 7, 5, 4, 1, 1, 1, 3});
    OichoKabuDeal deal;
    deal.Start(deck);
    EXPECT_EQ(deck.Position(), 4);
    EXPECT_EQ(deal.TakeDealerFirstCard(deck), 5);
    deal.TakeBoxSecondCards(deck);
    EXPECT_EQ(deck.Position(), 9);
    EXPECT_EQ(deal.StakeOn(1, 0), 0);
    EXPECT_EQ(deal.StakeOn(2, 0), 1);
    EXPECT_EQ(deal.StakeOn(3, 1), 0);

    // 銀次 asks: box 0 gets Deck[9]; お京さん on the same box stands.
    EXPECT_EQ(deal.AskThirdCard(1, deck), 3);
    EXPECT_EQ(deal.boxCount[0], 3);
    EXPECT_EQ(deck.Position(), 10);
    deal.TakeDealerCard(deck);  // 5 and 2: the dealer holds 7
    EXPECT_EQ(deal.DealerHand().size(), 2u);

    // 2 + 4 + 3 = 9 beats 7; 2 + 4 = 6 loses to it.
    EXPECT_EQ(deal.Compare(1).result, -1);
    EXPECT_EQ(deal.Compare(1).playerName, PaddedValueName(9));
    EXPECT_EQ(deal.Compare(2).result, 1);
    EXPECT_EQ(deal.Compare(2).playerName, PaddedValueName(6));
    EXPECT_EQ(deal.VisibleCard(1), 3);
    EXPECT_EQ(deal.VisibleCard(2), 2);

    // A later asker on the same box shares the card: nothing more is taken.
    const int position = deck.Position();
    EXPECT_EQ(deal.AskThirdCard(2, deck), kNoCard);
    EXPECT_EQ(deck.Position(), position);
    EXPECT_EQ(deal.Compare(2).result, -1);
    EXPECT_TRUE(deal.OnSameBox(1, 2));
    EXPECT_FALSE(deal.OnSameBox(1, 3));
    EXPECT_FALSE(deal.OnSameBox(0, 0));  // the human has not staked
}

TEST(OichoKabuDealRules, MoveToFrontKeepsFourOfEachRank) {
    Deck deck;
    deck.MoveToFront(std::vector<int>{10, 10, 1, 10, 10, 3});
    for (int i = 0; i < 6; ++i) EXPECT_EQ(deck[i], (std::array<int, 6>{10, 10, 1, 10, 10, 3})[i]);
    // A fifth 10 cannot be found: the arranging stops there.
    deck.MoveToFront(std::vector<int>{10, 10, 10, 10, 10, 2});
    std::array<int, 11> counts{};
    for (int card : deck.Cards()) ++counts[card];
    for (int rank = 1; rank <= 10; ++rank) EXPECT_EQ(counts[rank], 4) << rank;
    EXPECT_NE(deck[5], 2);
}

// --- whole matches --------------------------------------------------------------------

TEST_F(OichoKabu, WholeMatchesMovePointsExactlyAndSettleEveryPlayerOnce) {
    int humanDealt = 0, humanPlayed = 0, raised = 0, humanDrewAsDealer = 0, sharedBoxes = 0;
    for (std::uint32_t seed : {1u, 7u, 20260615u, 4242u, 99u, 31337u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_NO_FATAL_FAILURE(PlayWholeMatch(seed, OichoKabuRandomHuman(seed)));
        for (const DealRecord& d : log_.deals) {
            CheckDeal(d, SettlementsOf(d.deal));
            if (d.dealer == kHuman) {
                ++humanDealt;
                humanDrewAsDealer += d.end.dealerCount == 3;
            } else {
                ++humanPlayed;
                raised += d.units[kHuman] > 1;
            }
            for (int a = 0; a < kPlayerCount; ++a) {
                for (int b = a + 1; b < kPlayerCount; ++b) {
                    sharedBoxes += d.end.OnSameBox(a, b) && d.end.thirdCard[a] != d.end.thirdCard[b];
                }
            }
        }
        // The match ended as the frame ends it, and its record landed.
        CheckRankingRecord(1);
    }
    // The seeds cover both seats, raises, the dealer's menu draw and shared boxes.
    EXPECT_GT(humanDealt, 0);
    EXPECT_GT(humanPlayed, 0);
    EXPECT_GT(raised, 0);
    EXPECT_GT(humanDrewAsDealer, 0);
    EXPECT_GT(sharedBoxes, 0);
}

TEST_F(OichoKabu, HumanWhoNeverRaisesOrDrawsPlaysTheMatchToItsEnd) {
    // Always the first button: the top card, box 0, "終了" at once, "こい"
    // only where the rule forces it, and the menu from the top.
    Table h({.seed = 5});
    h.player().SetPolicy([](const WaitInfo& w) {
        if (IsRaiseStep(w)) return ScriptedPlayer::OnValue(w, 0x8000);
        return ScriptedPlayer::FirstAccepted(w);
    });
    Start(h);
    ASSERT_TRUE(h.RunToEnd());
    for (const DealRecord& d : log_.deals) {
        CheckDeal(d, SettlementsOf(d.deal));
        if (d.dealer != kHuman) {
            EXPECT_EQ(d.units[kHuman], 1);
        }
    }
    EXPECT_EQ(g_ranking.calls, 1);
}

// --- set pieces -------------------------------------------------------------------------

// FirstDeal's cards stand in deck order: the boxes' first cards, the
// dealer's first, the boxes' second cards, then the later cards.

TEST_F(OichoKabu, HumanDealerWithFourAndOneIsOfferedTheThirdCardAndDrawingLosesTheShippin) {
    // Boxes 3+4, 3+5, 8+10, 8+1 (7 to 9: nobody asks); the dealer 4, then 1, then 2.
    const std::vector<int> front{3, 3, 8, 8, 4, 4, 5, 10, 1, 1, 2};
    for (bool draw : {true, false}) {
        SCOPED_TRACE(draw ? "draws" : "stands");
        log_ = {};
        Table h;
        bool offered = false;
        h.player().SetPolicy(Prefer(
            [&](const WaitInfo& w) -> std::optional<PlayerAction> {
                if (!IsDealerMenu(w)) return std::nullopt;
                offered |= HasValue(w, 0x10000);
                if (draw && HasValue(w, 0x10000)) return ScriptedPlayer::OnValue(w, 0x10000);
                return SettleFirstOffered(w);
            },
            &ScriptedPlayer::FirstAccepted));
        Start(h, FirstDeal(kHuman, front));
        ASSERT_TRUE(PlayThroughDeal(h, 0));
        EXPECT_TRUE(offered);
        const auto settlements = SettlementsOf(0);
        ASSERT_EQ(settlements.size(), 3u);
        for (const auto& s : settlements) {
            if (draw) {
                EXPECT_EQ(s.dealerHand, (std::vector<int>{4, 1, 2}));
                EXPECT_EQ(s.comparison.dealerName, PaddedValueName(7));
            } else {
                EXPECT_EQ(s.dealerHand, (std::vector<int>{4, 1}));
                EXPECT_EQ(s.comparison.dealerName, kShippinName);
                EXPECT_EQ(s.comparison.result, 1);  // even against the 9 of box 3
            }
        }
        const auto lines = TextsAt(h, 490, 200 + 32 * 3);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().text, "　　三枚目を引く");
        CheckDeal(log_.deals[0], settlements);
    }
}

TEST_F(OichoKabu, HumanDealerSettlesGinjiOnTwoCardsThenDrawsForTheRest) {
    // The dealer holds 2 and 3 (value 5), then draws a 4; every box is 7 or
    // more. With this seed 銀次 does not share his box with both others.
    Table h({.seed = 1});
    int menus = 0;
    std::vector<bool> drawOffered;
    h.player().SetPolicy(Prefer(
        [&](const WaitInfo& w) -> std::optional<PlayerAction> {
            if (!IsDealerMenu(w)) return std::nullopt;
            drawOffered.push_back(HasValue(w, 0x10000));
            ++menus;
            if (menus == 1) return ScriptedPlayer::OnValue(w, 0x8000);   // 銀次と勝負
            if (HasValue(w, 0x10000)) return ScriptedPlayer::OnValue(w, 0x10000);
            return SettleFirstOffered(w);
        },
        &ScriptedPlayer::FirstAccepted));
    Start(h, FirstDeal(kHuman, {3, 3, 8, 8, 2, 4, 5, 10, 1, 3, 4}));
    ASSERT_TRUE(PlayThroughDeal(h, 0));
    const auto settlements = SettlementsOf(0);
    ASSERT_EQ(settlements.size(), 3u);
    const DealRecord& d = log_.deals[0];
    EXPECT_EQ(settlements[0].player, 1);
    for (const auto& s : settlements) {
        // 銀次 and whoever shares his box are settled on two cards.
        const bool withGinji = s.player == 1 || d.end.OnSameBox(s.player, 1);
        const std::vector<int> expected = withGinji ? std::vector<int>{2, 3} : std::vector<int>{2, 3, 4};
        EXPECT_EQ(s.dealerHand, expected) << s.player;
    }
    // Somebody was left for the three cards: the menu came back after the draw.
    EXPECT_EQ(log_.deals[0].end.dealerCount, 3);
    ASSERT_GE(drawOffered.size(), 3u);
    EXPECT_TRUE(drawOffered[0]);
    EXPECT_TRUE(drawOffered[1]);
    // After the third card only settlements are offered.
    for (std::size_t i = 2; i < drawOffered.size(); ++i) EXPECT_FALSE(drawOffered[i]);
    CheckDeal(d, settlements);
}

TEST_F(OichoKabu, SettlingOnePlayerSettlesEveryoneOnItsBox) {
    // The human dealer stands on 8 and 9 (value 7) and picks 銀次 first.
    int groups = 0;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        log_ = {};
        Table h({.seed = seed});
        h.player().SetPolicy(Prefer(
            [](const WaitInfo& w) -> std::optional<PlayerAction> {
                if (IsDealerMenu(w)) return SettleFirstOffered(w);
                return std::nullopt;
            },
            &ScriptedPlayer::FirstAccepted));
        Start(h, FirstDeal(kHuman, {3, 3, 8, 8, 8, 4, 5, 10, 1, 9}));
        ASSERT_TRUE(PlayThroughDeal(h, 0));
        const DealRecord& d = log_.deals[0];
        const auto settlements = SettlementsOf(0);
        CheckDeal(d, settlements);
        // The first settlements are 銀次's box, in index order.
        std::vector<int> group{1};
        for (int p = 2; p < kPlayerCount; ++p) {
            if (d.end.OnSameBox(p, 1)) group.push_back(p);
        }
        ASSERT_GE(settlements.size(), group.size());
        for (std::size_t i = 0; i < group.size(); ++i) EXPECT_EQ(settlements[i].player, group[i]) << seed;
        if (group.size() > 1) {
            ++groups;
            bool announced = false;
            for (const auto& t : TextsAt(h, 473, 182)) announced |= t.text == "次の人と勝負になります";
            EXPECT_TRUE(announced) << seed;
        }
    }
    EXPECT_GT(groups, 0);
}

TEST_F(OichoKabu, ComputerDealerDrawsOnThreeAndTenAndStandsOnEightAndNine) {
    struct Case {
        int second;
        std::size_t cards;
    };
    // The dealer's first card 3 or 8, its second as the case says; boxes 9+8,
    // 3+4, 3+5, 8+1 (7 to 9: nobody asks).
    for (const Case c : {Case{10, 3}, Case{9, 2}}) {
        for (std::uint32_t seed : {11u, 12u, 13u}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " second " + std::to_string(c.second));
            log_ = {};
            Table h({.seed = seed});
            h.player().SetPolicy(OichoKabuRandomHuman(seed));
            const int first = c.second == 10 ? 3 : 8;
            Start(h, FirstDeal(1, {9, 3, 3, 8, first, 8, 4, 5, 1, c.second, 6}));
            ASSERT_TRUE(PlayThroughDeal(h, 0));
            const auto settlements = SettlementsOf(0);
            ASSERT_EQ(settlements.size(), 3u);
            for (const auto& s : settlements) EXPECT_EQ(s.dealerHand.size(), c.cards);
            // Players in index order: the human, お京さん, 弥平.
            EXPECT_EQ(settlements[0].player, 0);
            EXPECT_EQ(settlements[1].player, 2);
            EXPECT_EQ(settlements[2].player, 3);
            CheckDeal(log_.deals[0], settlements);
        }
    }
}

TEST_F(OichoKabu, ComputerDealerOnTwoAndThreeSettlesANineAtOnceAndDrawsForTheRest) {
    // Box 0 shows a 9 and the human stakes there; boxes 9+8, 3+4, 3+5, 8+1.
    int early = 0, late = 0;
    for (std::uint32_t seed : {21u, 22u, 23u, 24u, 25u, 26u, 27u, 28u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        log_ = {};
        Table h({.seed = seed});
        h.player().SetPolicy(Prefer(
            [](const WaitInfo& w) -> std::optional<PlayerAction> {
                if (IsBoxChoice(w)) return ScriptedPlayer::OnValue(w, 100);
                return std::nullopt;
            },
            OichoKabuRandomHuman(seed)));
        Start(h, FirstDeal(1, {9, 3, 3, 8, 2, 8, 4, 5, 1, 3, 6}));
        ASSERT_TRUE(PlayThroughDeal(h, 0));
        const DealRecord& d = log_.deals[0];
        const auto settlements = SettlementsOf(0);
        CheckDeal(d, settlements);
        ASSERT_EQ(d.end.boxOf[kHuman], 0);
        // Two-card settlements first, then the third card for everyone left.
        bool drawn = false;
        for (const auto& s : settlements) {
            if (s.dealerHand.size() == 3) drawn = true;
            EXPECT_EQ(s.dealerHand.size(), drawn ? 3u : 2u) << s.player;
            if (d.end.boxOf[s.player] == 0) {
                EXPECT_EQ(s.dealerHand.size(), 2u) << s.player;  // the 9
            }
            (s.dealerHand.size() == 2 ? early : late)++;
        }
        EXPECT_EQ(settlements[0].player, 0);
        EXPECT_EQ(d.end.dealerCount, drawn ? 3 : 2);
    }
    // Early settlements are random beyond the 9, and somebody is left for the draw.
    EXPECT_GT(early, 8);
    EXPECT_GT(late, 0);
}

TEST_F(OichoKabu, ThirdCardPromptForTheHumanPlayer) {
    struct Case {
        int first, second;
        int answer;  // what the human clicks
        bool takes;
        const char* headline;
    };
    // The human's box 0; the others are 7 or more.
    for (const Case c : {Case{1, 2, 0x8000, true, " 　「三太は引き」　 "},
                         Case{10, 5, 0x8000, true, "もう一枚いりますか"},
                         Case{10, 5, 0x4000, false, "もう一枚いりますか"},
                         Case{6, 1, 0x8000, false, "　「七ケン引きなし」　"}}) {
        SCOPED_TRACE(std::to_string(c.first) + "+" + std::to_string(c.second));
        log_ = {};
        Table h;
        bool prompted = false;
        h.player().SetPolicy(Prefer(
            [&](const WaitInfo& w) -> std::optional<PlayerAction> {
                if (IsBoxChoice(w)) return ScriptedPlayer::OnValue(w, 100);
                if (w.mask == 0x800 && HasButtonAt(w, 516, 204) && w.timeoutMs == 0) {
                    prompted = true;
                    return ScriptedPlayer::OnValue(w, c.answer);
                }
                return std::nullopt;
            },
            &ScriptedPlayer::FirstAccepted));
        Start(h, FirstDeal(2, {c.first, 3, 3, 8, 9, c.second, 4, 5, 1, 7, 4}));
        ASSERT_TRUE(PlayThroughDeal(h, 0));
        EXPECT_TRUE(prompted);
        const DealRecord& d = log_.deals[0];
        EXPECT_EQ(d.end.thirdCard[kHuman] != 0, c.takes);
        EXPECT_EQ(d.end.boxCount[0], c.takes ? 3 : 2);
        bool headline = false;
        for (const auto& t : h.Texts()) headline |= t.text == c.headline;
        EXPECT_TRUE(headline);
        const std::string sum = "　札の合計 " + std::to_string(c.first) + "＋" + std::to_string(c.second) + "=" +
                                std::to_string(c.first + c.second) + "(" + std::to_string((c.first + c.second) % 10) +
                                ")";
        const auto sums = TextsAt(h, 482, 234);
        ASSERT_FALSE(sums.empty());
        EXPECT_EQ(sums.front().text, sum);
        EXPECT_TRUE(sums.front().small);
        CheckDeal(d, SettlementsOf(0));
    }
}

// The choice's A and B stand 28 pixels apart, overlapping by four rows.
TEST_F(OichoKabu, ThirdCardChoiceBlinksOffCleanlyAndAnswersEachKey) {
    auto isChoice = [](const WaitInfo& w) {
        return w.mask == 0x800 && w.timeoutMs == 0 && HasButtonAt(w, 516, 176) && HasButtonAt(w, 516, 204);
    };
    const std::vector<int> cards = {10, 3, 3, 8, 9, 5, 4, 5, 1, 7, 4};  // the human's box: 10 and 5
    {
        BoardHarness h;
        h.player().SetPolicy(Prefer(
            [&](const WaitInfo& w) -> std::optional<PlayerAction> {
                if (IsBoxChoice(w)) return ScriptedPlayer::OnValue(w, 100);
                if (isChoice(w)) return PlayerAction::None();
                return std::nullopt;
            },
            &ScriptedPlayer::FirstAccepted));
        Start(h, FirstDeal(2, cards));
        EXPECT_TRUE(BlinkColumnBlackWhenOff(h, isChoice, 170, 230));
    }
    struct Case {
        int key;
        bool takes;
    };
    for (const Case c : {Case{'a', true}, Case{'b', false}, Case{kKeyEscape, false}}) {
        SCOPED_TRACE(c.key);
        log_ = {};
        BoardHarness h;
        h.player().SetPolicy(Prefer(
            [&](const WaitInfo& w) -> std::optional<PlayerAction> {
                if (IsBoxChoice(w)) return ScriptedPlayer::OnValue(w, 100);
                if (isChoice(w)) return PlayerAction::Keys({c.key});
                return std::nullopt;
            },
            &ScriptedPlayer::FirstAccepted));
        Start(h, FirstDeal(2, cards));
        ASSERT_TRUE(PlayThroughDeal(h, 0));
        EXPECT_EQ(log_.deals[0].end.thirdCard[kHuman] != 0, c.takes);
    }
}

TEST_F(OichoKabu, HumanWithTenPointsCannotRaiseAndWithThirtyFiveReachesThreeUnits) {
    struct Case {
        int points;
        int units;
    };
    for (const Case c : {Case{10, 1}, Case{35, 3}, Case{15, 2}}) {
        SCOPED_TRACE(c.points);
        log_ = {};
        Table h;
        int raiseSteps = 0;
        h.player().SetPolicy(Prefer(
            [&](const WaitInfo& w) -> std::optional<PlayerAction> {
                if (!IsRaiseStep(w)) return std::nullopt;
                ++raiseSteps;
                return ClickBox(w);  // keeps clicking the box
            },
            &ScriptedPlayer::FirstAccepted));
        Start(h, FirstDeal(3, {}, [c](MatchState& s) {
                  s.points[kHuman] = c.points;
                  s.points[3] += 100 - c.points;
              }));
        ASSERT_TRUE(PlayThroughDeal(h, 0));
        EXPECT_EQ(log_.deals[0].units[kHuman], c.units);
        EXPECT_EQ(raiseSteps, c.units - 1);
    }
}

TEST_F(OichoKabu, RaiseOfferEndsTenToElevenSecondsAfterItStarts) {
    struct Case {
        bool clicksOutside;  // keeps clicking the table beside the buttons
        int delayMs;         // virtual time added before the match, to move the start's fraction
    };
    for (const Case c : {Case{false, 0}, Case{true, 0}, Case{true, 300}, Case{false, 700}}) {
        log_ = {};
        Table h;
        h.clock().Advance(c.delayMs);
        std::vector<std::int64_t> starts;
        h.player().SetPolicy(Prefer(
            [&](const WaitInfo& w) -> std::optional<PlayerAction> {
                if (!IsRaiseStep(w)) return std::nullopt;
                starts.push_back(w.startMs);
                return c.clicksOutside ? PlayerAction::At(Point{30, 30}) : PlayerAction::None();
            },
            &ScriptedPlayer::FirstAccepted));
        Start(h, FirstDeal(1, {}));
        ASSERT_TRUE(PlayThroughDeal(h, 0));
        ASSERT_FALSE(starts.empty());
        const std::int64_t first = starts.front();
        const std::int64_t lastEnd = starts.back() + 500;
        // The last step starts within the 11th second and the offer ends by its end.
        EXPECT_GE(lastEnd - first, 10'000) << c.delayMs;
        EXPECT_LT(starts.back() - first, 11'000) << c.delayMs;
        EXPECT_EQ(log_.deals[0].units[kHuman], 1);
    }
}

TEST_F(OichoKabu, ComputerDealerAnnouncesHowItTakesItsFirstCard) {
    // Over a few seeds the dealer says nothing, "三丁ぎらい" or "なめ"; the
    // card is Deck[4] whatever it says (CheckDeal).
    std::array<int, 3> said{};
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        log_ = {};
        Table h({.seed = seed});
        h.player().SetPolicy(&ScriptedPlayer::FirstAccepted);
        Start(h, FirstDeal(2, {}));
        ASSERT_TRUE(PlayThroughDeal(h, 0));
        CheckDeal(log_.deals[0], SettlementsOf(0));
        const auto lines = TextsAt(h, 490, 176);
        if (lines.empty()) {
            ++said[0];
        } else if (lines.front().text == "　　三丁ぎらい　") {
            ++said[1];
        } else {
            EXPECT_EQ(lines.front().text, "　　　なめ 　");
            ++said[2];
        }
    }
    for (int n : said) EXPECT_GT(n, 0);
}

TEST_F(OichoKabu, SettledPlayersLeaveNoTraceOfTheirMarks) {
    // Below the boxes lie only the players' coins, chips and call labels
    // (a computer dealer); once all are settled the cloth is as it was
    // before anyone staked.
    const Rect strip{1, 280, 459, 399};
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        log_ = {};
        Table h({.seed = seed});
        h.player().SetPolicy(OichoKabuRandomHuman(seed));
        Start(h, FirstDeal(2, {}));
        ASSERT_TRUE(h.RunUntil([&h] { return !h.player().Waits().empty() && IsBoxChoice(h.player().Waits().back()); }));
        const std::vector<COLORREF> before = h.SurfacePicture(strip);
        ASSERT_TRUE(PlayThroughDeal(h, 0));
        EXPECT_TRUE(h.SurfacePicture(strip) == before) << seed;
    }
}

TEST_F(OichoKabu, TitleChoiceOnePlaysAMatchAndComesBackToTheTitle) {
    RegisterOichoKabuScript();
    PlayFromTheTitle(1, "おいちょかぶ", 30, OichoKabuRandomHuman(3));
}

TEST_F(OichoKabu, TheStatisticsAreGivenWhatEachMatchLeft) {
    int bankrupt = 0, dealerWins = 0;
    for (std::uint32_t seed : {1u, 7u, 20260615u, 4242u, 99u, 31337u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_NO_FATAL_FAILURE(PlayWholeMatch(seed, OichoKabuRandomHuman(seed)));
        ASSERT_NO_FATAL_FAILURE(CheckCountedMatch(1));
        bankrupt += g_counted[0].bankrupt;
        dealerWins += g_counted[0].dealsWonAsDealer;
    }
    EXPECT_GT(dealerWins, 0);
    RecordProperty("bankrupt_matches", bankrupt);
}

TEST_F(OichoKabu, ASeedReplaysTheMatchWhateverTheAnswersTimingPointerAndPace) {
    for (std::uint32_t seed : {5u, 4242u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_NO_FATAL_FAILURE(CheckReplays(seed));
    }
}

TEST_F(OichoKabu, TheFastPaceSettlesTheSameMatchesInAThirdOfTheTime) {
    for (std::uint32_t seed : {1u, 7u, 4242u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_NO_FATAL_FAILURE(PlayInBothPaces(seed, [seed] { return PromptHuman(seed); }));
    }
}

TEST_F(OichoKabu, EnglishEditionSettlesTheSameMatchesWithItsTextsInPlace) {
    for (std::uint32_t seed : {1u, 7u, 4242u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_NO_FATAL_FAILURE(PlayInBothEditions(seed, [seed] { return OichoKabuRandomHuman(seed); }));
    }
}
