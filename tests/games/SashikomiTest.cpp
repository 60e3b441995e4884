// Sashikomi on a headless Board: whole matches with a scripted human who
// picks among the buttons offered, and set pieces on an arranged deck.
#include <gtest/gtest.h>

#include "tests/games/TitleSetup.h"
#include "rules/ComputerPlayers.h"
#include "games/SashikomiScript.h"
#include "tests/games/SeatedGameTesting.h"

using namespace tsukimado;
using namespace tsukimado::testing;

namespace {

// The human's exchange as player (lines from y 220) and as dealer (from 210).
bool IsPlayerExchange(const WaitInfo& w) { return w.mask == 0x800 && w.timeoutMs == 0 && HasButtonAt(w, 515, 220); }
bool IsDealerExchange(const WaitInfo& w) { return w.mask == 0x800 && w.timeoutMs == 0 && HasButtonAt(w, 515, 210); }
// The human dealer's menu: its first line is always at y 210.
bool IsDealerMenu(const WaitInfo& w) { return w.mask == 0x800 && w.timeoutMs == 0 && HasButtonAt(w, 516, 210); }

using Sashikomi = SeatedGameTest<SashikomiScript>;

// Every check that holds for any deal of any match.
void CheckDeal(const DealRecord& d, const std::vector<SettlementRecord>& settlements) {
    SCOPED_TRACE("deal " + std::to_string(d.deal));
    CheckSeatsAndSettlements(d, settlements, [](std::span<const int> dealer, std::span<const int> hand) {
        return CompareSashikomi(dealer, hand);
    });
    const KingoSeats& seats = d.end;

    // Three cards each from the deck's front; each exchanged card is the
    // deck's next card, in the order of the exchanges: the players in turn
    // order, then the dealer.
    int next = 12;
    auto checkHand = [&](const int* end, int first, int exchanged, bool computer) {
        const std::array<int, 3> dealt{d.deck[first], d.deck[first + 1], d.deck[first + 2]};
        for (int j = 0; j < 3; ++j) EXPECT_EQ(end[j], j == exchanged ? d.deck[next++] : dealt[j]) << j;
        if (!computer) return;
        // A computer hand gives up the candidate, never at 8 or 9, always at 3 or less.
        const int v = (dealt[0] + dealt[1] + dealt[2]) % 10;
        if (v >= 8) { EXPECT_EQ(exchanged, -1); }
        if (v <= 3) { EXPECT_NE(exchanged, -1); }
        if (exchanged >= 0) { EXPECT_EQ(exchanged, ExchangeCandidate(dealt[0], dealt[1], dealt[2])); }
    };
    for (int s = 0; s < kMaxSeats; ++s) EXPECT_EQ(seats.count[s], 3);
    for (int p : TurnOrder(d)) {
        SCOPED_TRACE("player " + std::to_string(p));
        const int seat = seats.seatOf[p];
        checkHand(seats.cards[seat].data(), 3 * seat, d.exchanged[p], p != kHuman);
    }
    ASSERT_EQ(seats.dealerCount, 3);
    checkHand(seats.dealerCards.data(), 9, d.exchanged[d.dealer], d.dealer != kHuman);
    EXPECT_EQ(d.position, next);
    EXPECT_LE(d.position, 16);

    for (const auto& s : settlements) {
        SCOPED_TRACE("player " + std::to_string(s.player));
        EXPECT_EQ(s.hand, AsVector(seats.Hand(seats.seatOf[s.player])));
        // A computer dealer has made its exchange before it settles anyone.
        if (d.dealer != kHuman) { EXPECT_EQ(s.dealerHand, AsVector(seats.DealerHand())); }
    }
}

}  // namespace

TEST(SashikomiText, CardNumerals) {
    EXPECT_EQ(CardNumeral(1), "一");
    EXPECT_EQ(CardNumeral(9), "九");
    EXPECT_EQ(CardNumeral(10), "十");
    EXPECT_EQ(CardNumeral(0), "");
    EXPECT_EQ(CardNumeral(-1), "");
    EXPECT_EQ(CardNumeral(11), "");
}

// --- whole matches --------------------------------------------------------------------

TEST_F(Sashikomi, WholeMatchesMovePointsExactlyAndSettleEveryPlayerOnce) {
    int humanDealt = 0, humanPlayed = 0, raised = 0, humanExchanged = 0, dealerExchanged = 0, computerExchanged = 0;
    for (std::uint32_t seed : {1u, 7u, 20260615u, 4242u, 99u, 31337u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_NO_FATAL_FAILURE(PlayWholeMatch(seed, RandomHuman(seed)));
        for (const DealRecord& d : log_.deals) {
            CheckDeal(d, SettlementsOf(d.deal));
            if (d.dealer == kHuman) {
                ++humanDealt;
                dealerExchanged += d.exchanged[kHuman] >= 0;
            } else {
                ++humanPlayed;
                raised += d.units[kHuman] > 1;
                humanExchanged += d.exchanged[kHuman] >= 0;
            }
            for (int p = 1; p < kPlayerCount; ++p) computerExchanged += d.exchanged[p] >= 0;
        }
        CheckRankingRecord(3);
    }
    EXPECT_GT(humanDealt, 0);
    EXPECT_GT(humanPlayed, 0);
    EXPECT_GT(raised, 0);
    EXPECT_GT(humanExchanged, 0);
    EXPECT_GT(dealerExchanged, 0);
    EXPECT_GT(computerExchanged, 0);
}

// --- set pieces -------------------------------------------------------------------------

TEST_F(Sashikomi, HumanWhoKeepsItsHandTakesNoCardAndLosesATie) {
    // 銀次 deals; the human 3 + 4 + 1 (8), お京さん 9 + 9 + 10 (8), 弥平
    // 4 + 4 + 10 (8); the dealer 2 + 3 + 3 (8): nobody exchanges.
    Table h;
    int prompts = 0;
    h.player().SetPolicy(Prefer(
        [&](const WaitInfo& w) -> std::optional<PlayerAction> {
            if (!IsPlayerExchange(w)) return std::nullopt;
            ++prompts;
            return ScriptedPlayer::OnValue(w, 0x10000);  // 交換しない
        },
        &ScriptedPlayer::FirstAccepted));
    Start(h, FirstDeal(1, {3, 4, 1, 9, 9, 10, 4, 4, 10, 2, 3, 3}));
    ASSERT_TRUE(PlayThroughDeal(h, 0));
    EXPECT_EQ(prompts, 1);
    const DealRecord& d = log_.deals[0];
    EXPECT_EQ(d.position, 12);
    EXPECT_EQ(AsVector(d.end.Hand(d.end.seatOf[kHuman])), (std::vector<int>{3, 4, 1}));
    // The prompt: the total with its last digit, a line per card by its numeral.
    EXPECT_EQ(LastTextAt(h, 490, 190), "　　札の合計 8(8)");
    EXPECT_EQ(LastTextAt(h, 490, 220), "　　三の札を交換");
    EXPECT_EQ(LastTextAt(h, 490, 250), "　　四の札を交換");
    EXPECT_EQ(LastTextAt(h, 490, 280), "　　一の札を交換");
    EXPECT_EQ(LastTextAt(h, 490, 310), "　　交換しない");
    const auto settlements = SettlementsOf(0);
    ASSERT_EQ(settlements.size(), 3u);
    for (const auto& s : settlements) EXPECT_EQ(s.comparison.result, 1);  // ties go to the dealer
    CheckDeal(d, settlements);
}

TEST_F(Sashikomi, HumanExchangesACardForTheDecksNextCard) {
    // 弥平 deals: the human holds 1 + 2 + 10 and gives up the 10 for the
    // deck's next card, a 5 (after the others, who hold 8 and exchange nothing).
    Table h;
    h.player().SetPolicy(Prefer(
        [&](const WaitInfo& w) -> std::optional<PlayerAction> {
            if (!IsPlayerExchange(w)) return std::nullopt;
            return ScriptedPlayer::OnValue(w, 0x20000);  // the third card
        },
        &ScriptedPlayer::FirstAccepted));
    Start(h, FirstDeal(3, {1, 2, 10, 9, 9, 10, 4, 4, 10, 2, 3, 3, 5}));
    ASSERT_TRUE(PlayThroughDeal(h, 0));
    const DealRecord& d = log_.deals[0];
    EXPECT_EQ(d.exchanged[kHuman], 2);
    EXPECT_EQ(AsVector(d.end.Hand(d.end.seatOf[kHuman])), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(d.position, 13);
    // The new card shows its face at the deck; the 10 lies on the upper pile.
    bool atDeck = false, discarded = false;
    for (const auto& c : h.Cards()) {
        atDeck |= c.x == 272 && c.y == 28 && c.index == 5 && !c.inverted && !c.flip;
        discarded |= c.x >= 360 && c.x < 368 && c.y >= 20 && c.y < 28 && c.index == 10;
    }
    EXPECT_TRUE(atDeck);
    EXPECT_TRUE(discarded);
    CheckDeal(d, SettlementsOf(0));
}

TEST_F(Sashikomi, HumanDealerMayKeepTheExchangeOfferAndExchangesOnlyOnce) {
    // The players hold 8 (no exchange); the dealer 1 + 1 + 1.
    Table h;
    std::vector<bool> offered;
    int panels = 0;
    h.player().SetPolicy(Prefer(
        [&](const WaitInfo& w) -> std::optional<PlayerAction> {
            if (IsDealerMenu(w)) {
                offered.push_back(HasValue(w, 0x10000));
                if (offered.size() == 1) return ScriptedPlayer::OnValue(w, 0x8000);  // 銀次と勝負
                if (HasValue(w, 0x10000)) return ScriptedPlayer::OnValue(w, 0x10000);
                return SettleFirstOffered(w);
            }
            if (IsDealerExchange(w)) {
                ++panels;
                // First 交換しない, which keeps the offer; then the first card.
                return ScriptedPlayer::OnValue(w, panels == 1 ? 0x10000 : 0x8000);
            }
            return std::nullopt;
        },
        &ScriptedPlayer::FirstAccepted));
    Start(h, FirstDeal(kHuman, {3, 4, 1, 9, 9, 10, 4, 4, 10, 1, 1, 1, 7}));
    ASSERT_TRUE(PlayThroughDeal(h, 0));
    const DealRecord& d = log_.deals[0];
    EXPECT_EQ(panels, 2);
    ASSERT_EQ(offered.size(), 5u);  // 銀次, exchange kept, exchange made, then two more players
    EXPECT_TRUE(offered[0]);
    EXPECT_TRUE(offered[1]);
    EXPECT_TRUE(offered[2]);
    EXPECT_FALSE(offered[3]);
    EXPECT_FALSE(offered[4]);
    EXPECT_EQ(d.exchanged[kHuman], 0);
    EXPECT_EQ(AsVector(d.end.DealerHand()), (std::vector<int>{7, 1, 1}));
    EXPECT_EQ(LastTextAt(h, 490, 180), "　　札の合計 3(3)");
    // 銀次 on 1 + 1 + 1 (3 against 8), the others on 7 + 1 + 1 (9).
    const auto settlements = SettlementsOf(0);
    ASSERT_EQ(settlements.size(), 3u);
    EXPECT_EQ(settlements[0].player, 1);
    EXPECT_EQ(settlements[0].dealerHand, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(settlements[0].comparison.result, -1);
    for (std::size_t n = 1; n < 3; ++n) {
        EXPECT_EQ(settlements[n].dealerHand, (std::vector<int>{7, 1, 1}));
        EXPECT_EQ(settlements[n].comparison.result, 1);
    }
    // The lifted card and the discard on the lower pile, upside down.
    bool lifted = false, discarded = false;
    for (const auto& c : h.Cards()) {
        lifted |= c.x == 218 && c.y == 292 && c.index == 1;
        discarded |= c.x >= 40 && c.x < 48 && c.y >= 300 && c.y < 308 && c.index == 1 && c.inverted;
    }
    EXPECT_TRUE(lifted);
    EXPECT_TRUE(discarded);
    CheckDeal(d, settlements);
}

TEST_F(Sashikomi, ComputerPlayersExchangeBelowEightAndNeverAtEightOrNine) {
    // 銀次 deals; お京さん 6 + 8 + 9 (3: always gives up the 9), 弥平 4 + 4 +
    // 10 (8: never); the dealer 9 + 9 + 10 (8).
    Table h;
    h.player().SetPolicy(&ScriptedPlayer::FirstAccepted);
    Start(h, FirstDeal(1, {3, 4, 1, 6, 8, 9, 4, 4, 10, 9, 9, 10, 2}));
    ASSERT_TRUE(PlayThroughDeal(h, 0));
    const DealRecord& d = log_.deals[0];
    EXPECT_EQ(d.exchanged[2], 2);
    EXPECT_EQ(d.exchanged[3], -1);
    EXPECT_EQ(d.exchanged[1], -1);
    EXPECT_EQ(AsVector(d.end.Hand(d.end.seatOf[2])), (std::vector<int>{6, 8, 2}));
    CheckDeal(d, SettlementsOf(0));
}

TEST_F(Sashikomi, AnswerButtonsThatBlinkOffLeaveNothingBehind) {
    // The exchange panel's four buttons and the dealer's menu lines lie 30
    // pixels apart.
    for (int dealer : {1, kHuman}) {
        Table h;
        h.player().SetPolicy([](const WaitInfo& w) {
            if (IsPlayerExchange(w) || IsDealerMenu(w)) return PlayerAction::None();
            return ScriptedPlayer::FirstAccepted(w);
        });
        Start(h, FirstDeal(dealer, {}));
        if (dealer == kHuman) {
            EXPECT_TRUE(BlinkColumnBlackWhenOff(h, &IsDealerMenu, 202, 324));
        } else {
            EXPECT_TRUE(BlinkColumnBlackWhenOff(h, &IsPlayerExchange, 212, 334));
        }
    }
}

// --- pictures and the title -------------------------------------------------------------------

TEST_F(Sashikomi, PicturesOfADealAsPlayerAndAsDealer) {
    // Stops at the first settlement notice of a deal on each side (as PNG
    // when TSUKIMADO_PICTURES names a folder); the exchanges leave discards.
    for (int dealer : {1, kHuman}) {
        log_ = {};
        Table h({.seed = 12});
        h.player().SetPolicy(Prefer(
            [&](const WaitInfo& w) -> std::optional<PlayerAction> {
                if (IsPlayerExchange(w) || IsDealerExchange(w)) return ScriptedPlayer::OnValue(w, 0x4000);
                if (IsDealerMenu(w) && HasValue(w, 0x10000)) return ScriptedPlayer::OnValue(w, 0x10000);
                return std::nullopt;
            },
            &ScriptedPlayer::FirstAccepted));
        Start(h, FirstDeal(dealer, {1, 2, 3, 2, 3, 1, 1, 1, 2, 5, 6, 2, 7, 8, 9, 10}));
        // First the human's prompt, then the notice.
        const std::string side = dealer == kHuman ? "-dealer" : "-player";
        ASSERT_NO_FATAL_FAILURE(KeepPromptAndNoticePictures(
            h, [](const WaitInfo& w) { return IsPlayerExchange(w) || IsDealerExchange(w); },
            "sashikomi-exchange" + side + ".png", "sashikomi" + side + ".png"));
    }
}

TEST_F(Sashikomi, TitleChoiceThreePlaysAMatchAndComesBackToTheTitle) {
    RegisterSashikomiScript();
    PlayFromTheTitle(3, "　  指込", 40, RandomHuman(3));
}

TEST_F(Sashikomi, TheStatisticsAreGivenWhatEachMatchLeft) {
    int bankrupt = 0, dealerWins = 0;
    for (std::uint32_t seed : {1u, 7u, 20260615u, 4242u, 99u, 31337u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_NO_FATAL_FAILURE(PlayWholeMatch(seed, RandomHuman(seed)));
        ASSERT_NO_FATAL_FAILURE(CheckCountedMatch(3));
        bankrupt += g_counted[0].bankrupt;
        dealerWins += g_counted[0].dealsWonAsDealer;
    }
    EXPECT_GT(dealerWins, 0);
    RecordProperty("bankrupt_matches", bankrupt);
}

TEST_F(Sashikomi, ASeedReplaysTheMatchWhateverTheAnswersTimingPointerAndPace) {
    for (std::uint32_t seed : {5u, 4242u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_NO_FATAL_FAILURE(CheckReplays(seed));
    }
}

TEST_F(Sashikomi, TheFastPaceSettlesTheSameMatchesInAThirdOfTheTime) {
    for (std::uint32_t seed : {1u, 7u, 4242u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_NO_FATAL_FAILURE(PlayInBothPaces(seed, [seed] { return PromptHuman(seed); }));
    }
}

TEST_F(Sashikomi, EnglishEditionSettlesTheSameMatchesWithItsTextsInPlace) {
    for (std::uint32_t seed : {1u, 7u, 4242u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_NO_FATAL_FAILURE(PlayInBothEditions(seed, [seed] { return RandomHuman(seed); }));
    }
}
