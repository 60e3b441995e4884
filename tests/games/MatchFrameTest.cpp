// The match frame on a headless Board, driven by a game that deals nothing
// and settles with results the test chooses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "board/testing/BoardHarness.h"
#include "games/CardGameScript.h"
#include "tests/games/FrameTestGame.h"

using namespace tsukimado;
using namespace tsukimado::testing;

namespace {

// What FinishMatch handed to the ranking screen.
struct RankingCall {
    // Grows by one for each call, so a test can tell one ranking screen from several.
    int calls = 0;
    // -1 stays in place until the ranking screen is called, which keeps "never called" apart from
    // a genuine 0 such as a lost match.
    int won = -1, first = -1, second = -1, game = -1;
};
RankingCall g_ranking;

// Stands in for the ranking screen through SetRankingScreen. It belongs to no test object, so it
// leaves its arguments in g_ranking for the test body to read.
void CaptureRanking(BoardCommands&, int won, int first, int second, int game) {
    // The count goes up before the record is replaced: the braces below read the new value, so a
    // second call leaves calls at 2 beside the second call's results.
    ++g_ranking.calls;
    g_ranking = {g_ranking.calls, won, first, second, game};
}

// A headless table whose player answers every wait with the first button
// it accepts, unless a test says otherwise, and whose ranking screen notes
// what the match handed over.
HarnessOptions Capturing(HarnessOptions options) {
    options.ranking = &CaptureRanking;
    return options;
}
struct Table : BoardHarness {
    explicit Table(HarnessOptions options = {}) : BoardHarness(Capturing(std::move(options))) {
        player().SetPolicy(&ScriptedPlayer::FirstAccepted);
    }
};

// A whole match of the test game.
class MatchFrame : public ::testing::Test {
protected:
    void SetUp() override { g_ranking = {}; }

    // Runs the match to its end; false when it did not end.
    bool Play(BoardHarness& h, FrameTestGame::ResultRule rule, std::function<void(MatchState&)> setUp = {},
              bool offerRaise = false) {
        // The rule and setUp are copied into the factory, while the game writes to the fixture's
        // log_. A test that plays several matches therefore has to reset log_ between them, or
        // deals[0] would still belong to the first match.
        h.Start([this, rule, setUp, offerRaise](BoardCommands& board) {
            auto game = std::make_unique<FrameTestGame>(board, log_, rule);
            game->setUp = setUp;
            game->offerRaise = offerRaise;
            return game;
        });
        return h.RunToEnd();
    }

    // Keeps the order of h.Texts(), so front() is the earliest text logged at that exact point and
    // back() the latest. An empty result means nothing was written there; callers check for that
    // before using front() or back().
    std::vector<BoardHarness::TextCall> TextsAt(BoardHarness& h, int x, int y) {
        std::vector<BoardHarness::TextCall> found;
        for (const auto& t : h.Texts()) {
            if (t.x == x && t.y == y) found.push_back(t);
        }
        return found;
    }

    FrameTestGame::Log log_;
};

// The dealer rule worked out independently of the frame: the next player in turn who is still in.
// With dealer 3 and only player 0 bankrupt, step 1 gives 0, which is skipped, and step 2 gives 1.
// The last step comes back to the dealer, who keeps the deal if nobody else is left.
int NextNotBankrupt(int dealer, const std::array<int, kPlayerCount>& bankrupt) {
    for (int step = 1; step <= kPlayerCount; ++step) {
        const int p = (dealer + step) % kPlayerCount;
        if (!bankrupt[p]) return p;
    }
    return dealer;
}

}  // namespace

TEST_F(MatchFrame, LotOfFiveThreeSevenOneMakesYaheiTheDealer) {
    // With this seed the human's 5 leaves 3, 7 and 1 to the computer players.
    Table h({.seed = 328});
    // Queued before Play, since the lot is the first wait of the match. The value 5 becomes the
    // human's lot.
    h.player().Click(512, 5);
    ASSERT_TRUE(Play(h, {}, [](MatchState& s) { s.points[kHuman] = 0; }));
    EXPECT_EQ(log_.lots, (std::array<int, 4>{5, 3, 7, 1}));
    // The lowest lot deals: of 5, 3, 7 and 1 the 1 belongs to player 3.
    EXPECT_EQ(log_.firstDealer, 3);
    const auto announced = TextsAt(h, 180, 112);
    ASSERT_FALSE(announced.empty());
    EXPECT_EQ(announced.front().text, "弥平が親(胴前)です。");
    EXPECT_EQ(announced.front().colour, 3);
}

TEST_F(MatchFrame, LotGivesTheDealerToTheLowestCardForManySeeds) {
    for (std::uint32_t seed : {1u, 2u, 3u, 77u, 1234u}) {
        Table h({.seed = seed});
        log_ = {};
        // The human goes bankrupt in the first deal so that the match is short.
        ASSERT_TRUE(Play(h, [](const MatchState&, int p) { return p == kHuman ? 1 : 0; },
                         [](MatchState& s) { s.points[kHuman] = 10; }));
        // Sorts a copy, because log_.lots must stay indexed by player for the dealer check below.
        // Sorting puts equal lots side by side, where adjacent_find sees them; a tie for the
        // lowest would leave the dealer undecided.
        std::array<int, 4> sorted = log_.lots;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) << seed;
        EXPECT_GE(sorted.front(), 1);
        EXPECT_LE(sorted.back(), 8);
        EXPECT_EQ(log_.lots[log_.firstDealer], sorted.front()) << seed;
    }
}

TEST_F(MatchFrame, DealerWhoNeverLosesPassesAfterSixDealsAndTheMatchEndsAfterTwelve) {
    Table h;
    // A result of 0 is a draw, which does not count as a loss for the dealer, so only the limit of
    // six deals moves the deal on.
    ASSERT_TRUE(Play(h, [](const MatchState&, int) { return 0; }));
    ASSERT_EQ(log_.deals.size(), 12u);
    const int first = log_.deals[0].dealer;
    for (int d = 0; d < 12; ++d) {
        EXPECT_EQ(log_.deals[d].deal, d);
        // With first = 3, deals 0 to 5 belong to player 3 and deals 6 to 11 to player 0; the
        // remainder wraps the turn round the table.
        EXPECT_EQ(log_.deals[d].dealer, d < 6 ? first : (first + 1) % 4) << d;
    }
    const auto titles = TextsAt(h, 512, 176);
    ASSERT_EQ(titles.size(), 12u);
    EXPECT_EQ(titles[0].text, "　一戦目　　");
    EXPECT_EQ(titles[10].text, "　十一戦目　");
    EXPECT_EQ(titles[11].text, "　最終戦　　");
    // Draws move nothing: everyone keeps 100, so the human leads on a tie.
    EXPECT_EQ(g_ranking.calls, 1);
    // A human win is reported with the human's points in first and 0 in second; a loss is the
    // other way round, with 0 in first and the leader's points in second.
    EXPECT_EQ(g_ranking.won, 1);
    EXPECT_EQ(g_ranking.first, 100);
    EXPECT_EQ(g_ranking.second, 0);
    EXPECT_EQ(g_ranking.game, kKingoGame.number);
    EXPECT_TRUE(h.ThreadEnded());
}

TEST_F(MatchFrame, DealerWhoLosesEverySettlementPassesAfterEachDeal) {
    Table h;
    // Negative results are the dealer's losses, so this dealer loses to everyone it settles with.
    ASSERT_TRUE(Play(h, [](const MatchState&, int) { return -1; }));
    ASSERT_GE(log_.deals.size(), 2u);
    std::array<int, kPlayerCount> bankrupt{};
    // Stops one short of the end because the last deal has no successor to compare with. The
    // bankrupt flags carry over from deal to deal: a player who is out stays out.
    for (std::size_t d = 0; d + 1 < log_.deals.size(); ++d) {
        for (int p = 0; p < kPlayerCount; ++p) {
            // Exactly 0 points already counts as bankrupt, and the dealer is checked along with
            // the players.
            if (log_.deals[d].pointsAfter[p] <= 0) bankrupt[p] = 1;
        }
        EXPECT_EQ(log_.deals[d + 1].dealer, NextNotBankrupt(log_.deals[d].dealer, bankrupt)) << d;
    }
}

TEST_F(MatchFrame, PointsMoveByResultTimesStakeAndTheTotalStays) {
    // Every kind of result, changing with the deal and the player.
    const FrameTestGame::ResultRule rule = [](const MatchState& s, int p) {
        static constexpr int kResults[] = {3, 1, 0, -1, -2, -3};
        // Moves four places along the table with each deal: player 1 gets 1 in deal 0 and, from
        // index 5, -3 in deal 1. The rule may depend only on the deal and the player, because the
        // check below calls it again with a state in which just the deal is filled in.
        return kResults[(s.deal * 4 + p) % 6];
    };
    Table h;
    ASSERT_TRUE(Play(h, rule));
    ASSERT_FALSE(log_.deals.empty());
    for (const auto& d : log_.deals) {
        int total = 0;
        int dealerGain = 0;
        for (int p = 0; p < kPlayerCount; ++p) {
            total += d.pointsAfter[p];
            if (p == d.dealer) continue;
            // Someone who was not settled in this deal must keep their points, so their result is
            // taken as 0.
            const bool played = std::find(d.settledInOrder.begin(), d.settledInOrder.end(), p) !=
                                d.settledInOrder.end();
            MatchState s;
            s.deal = d.deal;
            const int r = played ? rule(s, p) : 0;
            const int amount = (r < 0 ? -r : r) * d.stakes[p] * 10;
            // A positive result is the dealer's win. With a result of -2 on 3 units the amount is
            // 2 * 3 * 10 = 60: the player gains 60 and the dealer's expected gain falls by 60.
            const int delta = r > 0 ? -amount : r < 0 ? amount : 0;
            EXPECT_EQ(d.pointsAfter[p] - d.pointsBefore[p], delta) << "deal " << d.deal << " player " << p;
            dealerGain -= delta;
        }
        EXPECT_EQ(d.pointsAfter[d.dealer] - d.pointsBefore[d.dealer], dealerGain) << d.deal;
        // Four players start with 100 each, and points only change hands between player and
        // dealer.
        EXPECT_EQ(total, 400) << d.deal;
        // The human always has at least one unit at stake, while a computer player may be settled
        // on none.
        for (int p : d.settledInOrder) EXPECT_GE(d.stakes[p], p == kHuman ? 1 : 0);
    }
    // Each settled player was revealed and had its marks cleared, in order.
    std::vector<int> settled;
    // Joins the deals into one list, so the comparisons below catch a missing, repeated or
    // misplaced reveal or clearing, across deals as well as within one.
    for (const auto& d : log_.deals) settled.insert(settled.end(), d.settledInOrder.begin(), d.settledInOrder.end());
    EXPECT_EQ(log_.reveals, settled);
    EXPECT_EQ(log_.marksCleared, settled);
}

TEST_F(MatchFrame, ComputerPlayerWithFivePointsStakesNothingAndKeepsThem) {
    Table h;
    // The dealer beats 銀次 every time; everyone else draws.
    ASSERT_TRUE(Play(h, [](const MatchState&, int p) { return p == 1 ? 1 : 0; },
                     [](MatchState& s) { s.points[1] = 5; }));
    ASSERT_EQ(log_.deals.size(), 12u);
    int played = 0;
    for (const auto& d : log_.deals) {
        EXPECT_EQ(d.pointsAfter[1], 5) << d.deal;
        if (d.dealer != 1) {
            EXPECT_EQ(d.stakes[1], 0) << d.deal;
            ++played;
        }
    }
    // Makes sure the stake check above ran at least once; it is skipped in deals where 銀次 is the
    // dealer.
    EXPECT_GT(played, 0);
    // Its losses read "－0点".
    bool zeroLine = false;
    for (const auto& t : h.Texts()) zeroLine |= t.text == "　　銀次　－0点";
    EXPECT_TRUE(zeroLine);
}

TEST_F(MatchFrame, HumanWithEightPointsPlaysForTenAndLosingEndsTheMatch) {
    Table h;
    ASSERT_TRUE(Play(
        h, [](const MatchState&, int p) { return p == kHuman ? 1 : 0; },
        [](MatchState& s) {
            s.points[kHuman] = 8;
            s.dealer = 1;
        },
        /*offerRaise=*/true));
    ASSERT_EQ(log_.deals.size(), 1u);
    // The human's minimum is one unit even without the 10 points to cover it, so 8 points fall to
    // -2. A computer player in that position stakes nothing.
    EXPECT_EQ(log_.deals[0].stakes[kHuman], 1);
    EXPECT_EQ(log_.deals[0].pointsAfter[kHuman], -2);
    EXPECT_EQ(log_.raiseOffers.size(), 1u);
    // The pair holds the offer's start and end times; being equal, they show that no time passed
    // in it.
    EXPECT_EQ(log_.raiseOffers[0].first, log_.raiseOffers[0].second);  // no step at all
    const auto bankrupt = TextsAt(h, 472, 165);
    ASSERT_EQ(bankrupt.size(), 1u);
    EXPECT_EQ(bankrupt[0].text, "  貴方は破産しました");
    // The scoreboard shows −2 in red: "－" then "２", the last one at 523.
    const auto minus = TextsAt(h, 513, 96);
    const auto two = TextsAt(h, 523, 96);
    ASSERT_FALSE(minus.empty());
    ASSERT_FALSE(two.empty());
    // The sign and the digit are separate texts 10 pixels apart. back() takes the latest one, as
    // the scoreboard may have written there earlier in the match.
    EXPECT_EQ(minus.back().text, "－");
    EXPECT_EQ(two.back().text, "２");
    EXPECT_EQ(two.back().colour, 2);
    EXPECT_EQ(g_ranking.won, 0);
    EXPECT_EQ(g_ranking.first, 0);
    EXPECT_EQ(g_ranking.second, 110);  // 銀次 dealt and took the 10 points
}

TEST_F(MatchFrame, TieForTheLeadIsTheHumansWinAndAComputerLeadIsALoss) {
    {
        Table h;
        // No rule is given, and the expected scores equal these starting points: the match moves
        // nothing and ends on the standings set here.
        ASSERT_TRUE(Play(h, {}, [](MatchState& s) { s.points = {150, 150, 50, 50}; }));
        EXPECT_EQ(g_ranking.won, 1);
        EXPECT_EQ(g_ranking.first, 150);
        EXPECT_EQ(g_ranking.second, 0);
    }
    log_ = {};
    {
        Table h;
        // One point behind is enough to lose: 149 against 151 is no tie, and the reported score is
        // the leader's.
        ASSERT_TRUE(Play(h, {}, [](MatchState& s) { s.points = {149, 50, 151, 50}; }));
        EXPECT_EQ(g_ranking.won, 0);
        EXPECT_EQ(g_ranking.first, 0);
        EXPECT_EQ(g_ranking.second, 151);
    }
}

TEST_F(MatchFrame, NoticesBetweenComputerPlayersGoOnByThemselves) {
    Table h;
    ASSERT_TRUE(Play(h, {}, [](MatchState& s) { s.dealer = 1; }));
    // After the lot, the first deal settles the human (waited for), then
    // お京さん and 弥平 (3 s each unless clicked).
    const auto& waits = h.player().Waits();
    ASSERT_GE(waits.size(), 4u);
    EXPECT_EQ(waits[0].mask, 512);
    EXPECT_EQ(waits[1].mask, 0x800);
    EXPECT_EQ(waits[1].timeoutMs, 0);
    EXPECT_EQ(waits[2].timeoutMs, 3000);
    EXPECT_EQ(waits[3].timeoutMs, 3000);
    auto has = [](const WaitInfo& w, int value) {
        return std::any_of(w.buttons.begin(), w.buttons.end(), [value](const ButtonInfo& b) { return b.value == value; });
    };
    // The two kinds of notice carry different buttons: 0x8000 on the one that waits for the human,
    // 0x2000 on the one that goes on by itself.
    EXPECT_TRUE(has(waits[1], 0x8000));
    EXPECT_TRUE(has(waits[2], 0x2000));
}

TEST_F(MatchFrame, UnansweredSelfAdvancingNoticeLastsThreeSeconds) {
    Table h;
    // Nobody clicks: only the waits that need the human are answered.
    h.player().SetPolicy([](const WaitInfo& w) {
        // A timeout of 0 means the wait has no limit and would hold up the match unanswered. Timed
        // waits get no answer, so they have to run out.
        return w.timeoutMs == 0 ? ScriptedPlayer::FirstAccepted(w) : PlayerAction::None();
    });
    ASSERT_TRUE(Play(h, {}, [](MatchState& s) { s.dealer = 1; }));
    const auto& waits = h.player().Waits();
    ASSERT_GE(waits.size(), 4u);
    // Measured from the start of one notice to the start of the next, so it also takes in whatever
    // happens between them; hence a lower bound and not an exact time.
    EXPECT_GE(waits[3].startMs - waits[2].startMs, 3000);
}

TEST_F(MatchFrame, RaiseOfferStopsAtThreeUnitsAndAtItsTimeLimit) {
    struct Case {
        int points;
        bool clicks;
        int units;
    };
    // The clicking cases show when another unit is allowed: while the points exceed what is
    // already staked. 25 is more than 20, so a third unit goes through although 30 is not covered;
    // 20 is not more than 20, so that case stays at 2, and 10 stays at 1. With 100 points the cap
    // of three units decides.
    for (const Case c : {Case{100, true, 3}, Case{35, true, 3}, Case{25, true, 3}, Case{20, true, 2},
                         Case{10, true, 1}, Case{100, false, 1}}) {
        Table h;
        log_ = {};
        h.player().SetPolicy([&c](const WaitInfo& w) {
            // The offer's steps are the 500-ms waits; A raises.
            if (w.timeoutMs == 500) return c.clicks ? ScriptedPlayer::OnValue(w, 0x8000) : PlayerAction::None();
            return ScriptedPlayer::FirstAccepted(w);
        });
        // The human loses everything it stakes in the first deal and is out.
        ASSERT_TRUE(Play(
            h, [](const MatchState&, int p) { return p == kHuman ? 3 : 0; },
            [&c](MatchState& s) {
                s.points[kHuman] = c.points;
                // A computer player deals, so the human is a player in the first deal and receives
                // the offer.
                s.dealer = 2;
            },
            /*offerRaise=*/true));
        ASSERT_FALSE(log_.deals.empty());
        EXPECT_EQ(log_.deals[0].stakes[kHuman], c.units) << c.points;
        ASSERT_FALSE(log_.raiseOffers.empty());
        if (!c.clicks) {
            const auto [start, end] = log_.raiseOffers[0];
            EXPECT_GE(end - start, 10'000);
            EXPECT_LE(end - start, 11'600);  // the last 500-ms step may start just before the limit
        }
    }
}

TEST_F(MatchFrame, DealerChangeIsAnnouncedWithTheNewDealersName) {
    Table h;
    ASSERT_TRUE(Play(h, [](const MatchState&, int) { return -1; }, [](MatchState& s) {
        s.dealer = 0;
        // Enough for the human dealer to lose its settlements and still be in the match, so a
        // second deal follows with a new dealer.
        s.points = {400, 100, 100, 100};
    }));
    // 貴方 loses every settlement of the first deal and hands the deal on.
    ASSERT_GE(log_.deals.size(), 2u);
    EXPECT_EQ(log_.deals[1].dealer, 1);
    const auto lines = TextsAt(h, 477, 200);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].text, "　　  銀次は　　");
    const auto headlines = TextsAt(h, 477, 165);
    // Settlement notices write their headline at the same point, so the announcement is looked for
    // among the texts there and not expected first.
    EXPECT_TRUE(std::any_of(headlines.begin(), headlines.end(),
                            [](const auto& t) { return t.text == "　 胴前の交代です 　" && t.colour == 3; }));
}

TEST_F(MatchFrame, StartOfMatchPlaysTheMatchMusicThenTheDealMusic) {
    Table h;
    ASSERT_TRUE(Play(h, [](const MatchState&, int p) { return p == kHuman ? 1 : 0; },
                     [](MatchState& s) { s.points[kHuman] = 10; }));
    const auto events = h.sounds().Events();
    auto index = [&events](SoundEvent e) {
        // An event that was never played gives events.size(). Without the checks against the size,
        // a missing deal music would pass as "later than the match music".
        return std::find(events.begin(), events.end(), e) - events.begin();
    };
    const auto music = index({SoundEvent::Play, 3, -1});
    const auto deal = index({SoundEvent::Play, 1, -1});
    EXPECT_LT(music, static_cast<long>(events.size()));
    EXPECT_LT(music, deal);
    EXPECT_LT(deal, static_cast<long>(events.size()));
    const auto title = TextsAt(h, 510, 352);
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].text, "　 きんご");
    EXPECT_EQ(title[0].colour, 4);
}

TEST_F(MatchFrame, DealingACardShowsItAtTheDeckRestoresTheDeckAndPlacesIt) {
    for (const bool humanDeals : {false, true}) {
        Table h;
        std::vector<COLORREF> deckBefore, deckAfter, placed, back;
        std::int64_t backMs = 0, faceMs = 0;
        // The deck lies in a different place when the human deals. Both rectangles are one card in
        // size, 47 by 79.
        const Rect deck = humanDeals ? Rect{128, 292, 175, 371} : Rect{272, 28, 319, 107};
        ASSERT_TRUE(h.RunScript([&](Board& s) {
            FrameTestGame game(s, log_);
            game.Match().dealer = humanDeals ? kHuman : 2;
            game.DrawCurrentDeckStack();
            // The reference picture is taken once the stack is drawn and before a card is dealt,
            // since both deals must bring the deck back to this state.
            deckBefore = h.SurfacePicture(deck);
            h.sounds().ClearEvents();
            std::int64_t start = h.clock().NowMs();
            // The first callback draws the card at the deck, the second at its destination;
            // DealCard supplies the pauses, the sound and the restoring of the deck around them.
            game.DealCard([&] { game.FlipFaceAtDeck(7, humanDeals); }, [&] { s.DrawCard(60, 160, 7); });
            faceMs = h.clock().NowMs() - start;
            deckAfter = h.SurfacePicture(deck);
            start = h.clock().NowMs();
            game.DealCard([&] { game.ShowBackAtDeck(!humanDeals); }, [&] { s.DrawCard(200, 160, kCardBack); });
            backMs = h.clock().NowMs() - start;
            EXPECT_EQ(h.SurfacePicture(deck), deckBefore);
            placed = h.SurfacePicture({60, 160, 107, 239});
            s.DrawCard(400, 300, 7);
            // Holds a reference picture of face 7 drawn directly at another spot, not a card back.
            // Matching it shows that the dealt card arrived complete.
            back = h.SurfacePicture({400, 300, 447, 379});
        }));
        EXPECT_EQ(deckAfter, deckBefore) << humanDeals;
        EXPECT_EQ(placed, back) << humanDeals;
        // 300 at the deck, 100 after the sound, 300 at the place; a face
        // also takes the flip's 18 frames of 20 ms.
        EXPECT_EQ(backMs, 700);
        EXPECT_EQ(faceMs, 700 + 18 * 20);
        // One sound for each of the two DealCard calls, counted from ClearEvents above.
        EXPECT_EQ(h.sounds().PlayCount(10), 2);
    }
}

TEST_F(MatchFrame, DealCardsShowTheRankOfTheDeal) {
    Table h;
    std::vector<COLORREF> shown, card;
    ASSERT_TRUE(h.RunScript([&](Board& s) {
        FrameTestGame game(s, log_);
        // Deals count from 0, so 10 is the eleventh; the ranks run from 1 to 10 and then start
        // over.
        game.Match().deal = 10;  // the eleventh deal shows 1s again
        // Leaves only the pauses and sounds of ShowDealCards itself for the counts below.
        h.ClearLogs();
        game.ShowDealCards();
        shown = h.SurfacePicture({570, 233, 614, 309});  // inside the frame
        s.DrawCard(0, 0, 1);
        // The same 44 by 76 pixels as in the first picture, starting one pixel in from the corner,
        // so the card's edge takes no part in the comparison.
        card = h.SurfacePicture({1, 1, 45, 77});
    }));
    EXPECT_EQ(shown, card);
    EXPECT_EQ(h.GameSleeps(), (std::vector<int>{100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}));
    EXPECT_EQ(h.sounds().PlayCount(10), 4);
}

TEST_F(MatchFrame, SettlementNoticeIsDrawnInTheSidePanel) {
    Table h;
    // 銀次 deals; the human loses double.
    h.Start([this](BoardCommands& board) {
        auto game = std::make_unique<FrameTestGame>(board, log_, [](const MatchState&, int p) { return p == kHuman ? 2 : 0; });
        game->setUp = [](MatchState& s) { s.dealer = 1; };
        return game;
    });
    // The lot, then the human's settlement notice.
    ASSERT_TRUE(h.RunUntilWaits(2));
    std::vector<BoardHarness::TextCall> notice;
    for (const auto& t : h.Texts()) {
        // The panel's lines share the column at x 477; the button label at (530, 284) is the one
        // text of the notice outside it.
        if (t.x == 477 || (t.x == 530 && t.y == 284)) notice.push_back(t);
    }
    const std::string amount = std::to_string(2 * 1 * 10);  // double, on the human's one unit
    const std::vector<BoardHarness::TextCall> expected = {
        {477, 165, "　 胴前の勝ちです 　", 3, false}, {477, 195, "　　胴前　＋" + amount + "点　　", 4, false},
        {477, 210, "dealer hand", 8, false},         {477, 240, "　　貴方　－" + amount + "点", 4, false},
        {477, 255, "player hand", 8, false},         {530, 284, "次へ", 3, false},
    };
    // Compares the whole list, so an extra line in that column or a change in drawing order fails
    // as well as a wrong text or colour.
    EXPECT_EQ(notice, expected);
    if (const char* dir = std::getenv("TSUKIMADO_PICTURES")) h.SaveWindowPng(std::string(dir) + "/frame-notice.png");
    // The match has not been played out, so the script is ended here by hand, after the picture of
    // the window has been saved.
    h.ShutDown();
}
