// Kingo on a headless Board: whole matches with a scripted human who picks
// among the buttons offered, and set pieces on an arranged deck.
#include <gtest/gtest.h>

#include "tests/games/TitleSetup.h"
#include "rules/ComputerPlayers.h"
#include "games/KingoScript.h"
#include "tests/games/SeatedGameTesting.h"

using namespace tsukimado;
using namespace tsukimado::testing;

namespace {

bool IsDrawOffer(BoardHarness& h, const WaitInfo& w) {
    return IsTimedPrompt(w) && LastTextAt(h, 490, 260) == "　　もう一枚";
}
// The human dealer's menu: its first line is always at y 200.
bool IsDealerMenu(const WaitInfo& w) { return w.mask == 0x800 && w.timeoutMs == 0 && HasButtonAt(w, 516, 200); }

using Kingo = SeatedGameTest<KingoScript>;

// Every check that holds for any deal of any match.
void CheckDeal(const DealRecord& d, const std::vector<SettlementRecord>& settlements) {
    SCOPED_TRACE("deal " + std::to_string(d.deal));
    CheckSeatsAndSettlements(d, settlements, [](std::span<const int> dealer, std::span<const int> hand) {
        return CompareKingo(dealer, hand);
    });
    const KingoSeats& seats = d.end;

    // The cards come from the deck in order: the first cards, then the
    // players' cards in turn order, then the dealer's.
    for (int s = 0; s < kMaxSeats; ++s) EXPECT_EQ(seats.cards[s][0], d.deck[s]);
    EXPECT_EQ(seats.dealerCards[0], d.deck[3]);
    int next = 4;
    for (int p : TurnOrder(d)) {
        const int seat = seats.seatOf[p];
        for (int i = 1; i < seats.count[seat]; ++i) EXPECT_EQ(seats.cards[seat][i], d.deck[next++]) << p;
    }
    ASSERT_GE(seats.dealerCount, 2);
    for (int i = 1; i < seats.dealerCount; ++i) EXPECT_EQ(seats.dealerCards[i], d.deck[next++]);
    EXPECT_EQ(d.position, next);
    EXPECT_LE(d.position, 25);

    // Every hand stopped by the rules: nobody draws at 15 or more, and a
    // computer player never stops at 10 or less.
    for (int p : TurnOrder(d)) {
        const std::span<const int> hand = seats.Hand(seats.seatOf[p]);
        if (hand.size() > 1) { EXPECT_LE(HandTotal(hand.first(hand.size() - 1)), 14) << p; }
        if (p != kHuman) { EXPECT_GE(HandTotal(hand), 11) << p; }
    }
    const std::span<const int> dealer = seats.DealerHand();
    if (d.dealer == kHuman) {
        if (dealer.size() > 2) { EXPECT_LE(HandTotal(dealer.first(dealer.size() - 1)), 15); }
    } else if (dealer.size() > 2) {
        EXPECT_FALSE(KingoDealerStandsOnTwo(dealer.first(2)));
        EXPECT_LE(HandTotal(dealer.first(dealer.size() - 1)), 14);
        EXPECT_GE(HandTotal(dealer), 11);
    }

    for (const auto& s : settlements) {
        SCOPED_TRACE("player " + std::to_string(s.player));
        EXPECT_EQ(s.hand, AsVector(seats.Hand(seats.seatOf[s.player])));
        // A computer dealer settles on fewer cards than it ends with only
        // those who were bust before it drew.
        if (d.dealer != kHuman && s.dealerHand.size() < dealer.size()) {
            EXPECT_TRUE(KingoSettledBeforeDealerDraws(s.hand));
        }
    }
}

}  // namespace

// --- the layout -----------------------------------------------------------------

TEST(KingoSeatsLayout, SeatsInPlayerOrderPlacedByCountAndDealer) {
    struct Case {
        int dealer;
        std::array<int, kPlayerCount> bankrupt;
        std::vector<int> players;
        std::vector<CardPoint> at;
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0}, {1, 2, 3}, {{80, 200}, {230, 200}, {380, 200}}},
        {0, {0, 0, 1, 0}, {1, 3}, {{120, 200}, {340, 200}}},
        {0, {0, 1, 1, 0}, {3}, {{230, 200}}},
        {2, {0, 0, 0, 0}, {0, 1, 3}, {{330, 120}, {180, 120}, {30, 120}}},
        {1, {0, 0, 0, 1}, {0, 2}, {{290, 120}, {70, 120}}},
        {3, {0, 1, 1, 0}, {0}, {{210, 120}}},
    };
    for (const Case& c : cases) {
        MatchState state;
        state.StartMatch();
        state.dealer = c.dealer;
        state.bankrupt = c.bankrupt;
        KingoSeats seats;
        seats.Assign(state);
        ASSERT_EQ(seats.seatCount, static_cast<int>(c.players.size()));
        for (int s = 0; s < seats.seatCount; ++s) {
            EXPECT_EQ(seats.playerOf[s], c.players[s]);
            EXPECT_EQ(seats.seatOf[c.players[s]], s);
            EXPECT_EQ(seats.position[s].x, c.at[s].x);
            EXPECT_EQ(seats.position[s].y, c.at[s].y);
        }
        EXPECT_EQ(seats.seatOf[c.dealer], -1);
    }
}

TEST(KingoSeatsLayout, MarksAndFanLieWithinTheSeat) {
    // The human deals: the seat at (230, 200) reaches from (150, 48) to
    // (297, 280); coin above it, chips to its right.
    KingoSeats seats;
    seats.humanDeals = true;
    seats.position[0] = {230, 200};
    seats.rect[0] = SeatRectangle(seats.position[0], true);
    EXPECT_EQ(seats.rect[0], (SeatRect{150, 48, 297, 280}));
    EXPECT_EQ(seats.CoinAt(0).x, 200);
    EXPECT_EQ(seats.CoinAt(0).y, 12);
    EXPECT_EQ(seats.ChipAt(0).x, 230);
    EXPECT_EQ(seats.ChipAt(0).y, 28);
    EXPECT_EQ(seats.MarkRect(0), (SeatRect{230, 8, 270, 48}));
    // A computer player deals: the seat at (210, 120).
    seats.humanDeals = false;
    seats.position[0] = {210, 120};
    seats.rect[0] = SeatRectangle(seats.position[0], false);
    EXPECT_EQ(seats.rect[0], (SeatRect{185, 120, 330, 352}));
    EXPECT_EQ(seats.CoinAt(0).y, 358);
    EXPECT_EQ(seats.ChipAt(0).x, 265);
    EXPECT_EQ(seats.ChipAt(0).y, 374);
    EXPECT_EQ(seats.MarkRect(0), (SeatRect{265, 354, 305, 394}));

    // Every card of every fan size lies inside its seat's rectangle, and the
    // newest row keeps its height.
    for (bool humanDeals : {true, false}) {
        const CardPoint at{200, 200};
        const SeatRect r = SeatRectangle(at, humanDeals);
        for (int n = 1; n <= kMaxSeatCards; ++n) {
            for (int i = 0; i < n; ++i) {
                const CardPoint c = FanCardAt(at, n, i, humanDeals);
                EXPECT_GE(c.x, r.left);
                EXPECT_GE(c.y, r.top);
                EXPECT_LE(c.x + 47, r.right);
                EXPECT_LE(c.y + 79, r.bottom);
            }
            const int newestRow = (n - 1) / 4 * 4;
            EXPECT_EQ(FanCardAt(at, n, newestRow, humanDeals).y, FanCardAt(at, 1, 0, humanDeals).y) << n;
        }
    }
    // Five cards: two rows, the first one 40 pixels higher than with four.
    EXPECT_EQ(FanCardAt({330, 120}, 4, 0, false).y, 200);
    EXPECT_EQ(FanCardAt({330, 120}, 5, 0, false).y, 160);
    EXPECT_EQ(FanCardAt({330, 120}, 5, 4, false).x, 330 + 96 - 106);
    EXPECT_EQ(FanCardAt({330, 120}, 5, 4, false).y, 120 + 96 + 40 - 56);
    EXPECT_EQ(FanCardAt({230, 200}, 9, 8, true).x, 230 - 192 + 212);
    EXPECT_EQ(FanCardAt({230, 200}, 9, 8, true).y, 200 - 192 + 112);
}

// --- whole matches --------------------------------------------------------------------

TEST_F(Kingo, WholeMatchesMovePointsExactlyAndSettleEveryPlayerOnce) {
    int humanDealt = 0, humanPlayed = 0, raised = 0, humanDrew = 0, dealerDrew = 0, busts = 0, fiveCards = 0;
    for (std::uint32_t seed : {1u, 7u, 20260615u, 4242u, 99u, 31337u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_NO_FATAL_FAILURE(PlayWholeMatch(seed, RandomHuman(seed)));
        for (const DealRecord& d : log_.deals) {
            CheckDeal(d, SettlementsOf(d.deal));
            const KingoSeats& seats = d.end;
            if (d.dealer == kHuman) {
                ++humanDealt;
                dealerDrew += seats.dealerCount > 2;
            } else {
                ++humanPlayed;
                raised += d.units[kHuman] > 1;
                humanDrew += seats.count[seats.seatOf[kHuman]] > 1;
            }
            for (int s = 0; s < seats.seatCount; ++s) {
                busts += IsKingoBust(seats.Hand(s));
                fiveCards += seats.count[s] >= 5;
            }
        }
        CheckRankingRecord(2);
    }
    // The seeds cover both sides of the table, raises, draws and busts.
    EXPECT_GT(humanDealt, 0);
    EXPECT_GT(humanPlayed, 0);
    EXPECT_GT(raised, 0);
    EXPECT_GT(humanDrew, 0);
    EXPECT_GT(dealerDrew, 0);
    EXPECT_GT(busts, 0);
    EXPECT_GT(fiveCards, 0);
}

TEST_F(Kingo, HumanWhoNeverRaisesOrDrawsPlaysTheMatchToItsEnd) {
    Table h({.seed = 5});
    h.player().SetPolicy([&h](const WaitInfo& w) {
        if (IsTimedPrompt(w)) return ScriptedPlayer::OnValue(w, 0x4000);  // ここまで
        if (IsDealerMenu(w)) return SettleFirstOffered(w);
        return ScriptedPlayer::FirstAccepted(w);
    });
    Start(h);
    ASSERT_TRUE(h.RunToEnd());
    for (const DealRecord& d : log_.deals) {
        CheckDeal(d, SettlementsOf(d.deal));
        if (d.dealer != kHuman) {
            EXPECT_EQ(d.units[kHuman], 1);
            EXPECT_EQ(d.end.count[d.end.seatOf[kHuman]], 1);
        } else {
            EXPECT_EQ(d.end.dealerCount, 2);
        }
    }
    EXPECT_EQ(g_ranking.calls, 1);
}

// --- the human as player -------------------------------------------------------------------

TEST_F(Kingo, HumanDrawingToFifteenStopsAtOnceAndWinsTripleUnlessTheDealerHasFifteen) {
    // 銀次 deals; お京さん 9 + 6 and 弥平 9 + 6 stop at 15; the human holds 10
    // and draws a 5. The dealer holds 10 and 5 (15: a draw) or 10 and 7
    // (bust: the player's 15 wins triple).
    struct Case {
        int dealerSecond;
        int result;
    };
    for (const Case c : {Case{5, 0}, Case{7, -3}}) {
        SCOPED_TRACE(c.dealerSecond);
        log_ = {};
        Table h;
        int offers = 0;
        h.player().SetPolicy(Prefer(
            [&](const WaitInfo& w) -> std::optional<PlayerAction> {
                if (!IsDrawOffer(h, w)) return std::nullopt;
                ++offers;
                return ScriptedPlayer::OnValue(w, 0x8000);  // もう一枚
            },
            &ScriptedPlayer::FirstAccepted));
        Start(h, FirstDeal(1, {10, 9, 9, 10, 6, 6, 5, c.dealerSecond}));
        ASSERT_TRUE(PlayThroughDeal(h, 0));
        EXPECT_EQ(offers, 1);  // the prompt closed as the 15 arrived
        const DealRecord& d = log_.deals[0];
        const int seat = d.end.seatOf[kHuman];
        EXPECT_EQ(AsVector(d.end.Hand(seat)), (std::vector<int>{10, 5}));
        const auto settlements = SettlementsOf(0);
        ASSERT_EQ(settlements.size(), 3u);
        EXPECT_EQ(settlements[0].player, kHuman);
        EXPECT_EQ(settlements[0].comparison.result, c.result);
        EXPECT_EQ(settlements[0].comparison.playerName, PaddedValueName(15));
        // Card 0 shows its face when dealt, when the seat stops and when it is settled.
        const CardPoint first = FanCardAt(d.end.position[seat], 2, 0, false);
        int faces = 0;
        for (const auto& call : CardsAt(h, first.x, first.y)) faces += call.index == 10 && !call.flip;
        EXPECT_EQ(faces, 3);
        CheckDeal(d, settlements);
    }
}

TEST_F(Kingo, HumanWithTwoCardSixteenHidesItsFirstCardUntilTheSettlement) {
    // 弥平 deals: the human 8 draws an 8; お京さん, 銀次 stop on 10 + 5.
    log_ = {};
    Table h;
    h.player().SetPolicy(Prefer(
        [&](const WaitInfo& w) -> std::optional<PlayerAction> {
            if (!IsDrawOffer(h, w)) return std::nullopt;
            return ScriptedPlayer::OnValue(w, 0x8000);
        },
        &ScriptedPlayer::FirstAccepted));
    // Seats: human 8, 銀次 10, お京さん 10; the dealer 10. Turn order from
    // 弥平: the human, 銀次, お京さん. The dealer's second card 6: 16 on two.
    Start(h, FirstDeal(3, {8, 10, 10, 10, 8, 5, 5, 6}));
    ASSERT_TRUE(PlayThroughDeal(h, 0));
    const DealRecord& d = log_.deals[0];
    const int seat = d.end.seatOf[kHuman];
    ASSERT_EQ(AsVector(d.end.Hand(seat)), (std::vector<int>{8, 8}));
    const CardPoint first = FanCardAt(d.end.position[seat], 2, 0, false);
    // Dealt face up, turned down at the stop, face up at the settlement.
    std::vector<int> indices;
    for (const auto& call : CardsAt(h, first.x, first.y)) {
        if (!call.flip) indices.push_back(call.index);
    }
    ASSERT_GE(indices.size(), 3u);
    EXPECT_EQ(indices[0], 8);
    EXPECT_EQ(indices[1], kCardBack);
    EXPECT_EQ(indices.back(), 8);
    // Dealer and player both hold a two-card 16: drawn.
    const auto settlements = SettlementsOf(0);
    ASSERT_FALSE(settlements.empty());
    EXPECT_EQ(settlements[0].player, kHuman);
    EXPECT_EQ(settlements[0].comparison.result, 0);
    EXPECT_EQ(settlements[0].comparison.playerName, kTwoCardSixteenName);
    CheckDeal(d, settlements);
}

TEST_F(Kingo, DrawOfferEndsAfterThirtySecondsWithTheCardsHeld) {
    for (int delayMs : {0, 400, 900}) {
        log_ = {};
        Table h;
        h.clock().Advance(delayMs);
        std::vector<std::int64_t> starts;
        h.player().SetPolicy(Prefer(
            [&](const WaitInfo& w) -> std::optional<PlayerAction> {
                if (!IsDrawOffer(h, w)) return std::nullopt;
                starts.push_back(w.startMs);
                return PlayerAction::None();
            },
            &ScriptedPlayer::FirstAccepted));
        Start(h, FirstDeal(1, {}));
        ASSERT_TRUE(PlayThroughDeal(h, 0));
        ASSERT_FALSE(starts.empty());
        const std::int64_t lastEnd = starts.back() + 500;
        EXPECT_GE(lastEnd - starts.front(), 30'000) << delayMs;
        EXPECT_LT(starts.back() - starts.front(), 31'000) << delayMs;
        const DealRecord& d = log_.deals[0];
        EXPECT_EQ(d.end.count[d.end.seatOf[kHuman]], 1);
        CheckDeal(d, SettlementsOf(0));
    }
}

TEST_F(Kingo, AnswerButtonsThatBlinkOffLeaveNothingBehind) {
    // The stake and draw prompts' A and B lie 30 pixels apart.
    Table h;
    h.player().SetPolicy([&h](const WaitInfo& w) {
        if (IsRaiseStep(h, w)) return PlayerAction::None();
        return ScriptedPlayer::FirstAccepted(w);
    });
    Start(h, FirstDeal(1, {}));
    EXPECT_TRUE(BlinkColumnBlackWhenOff(h, [&h](const WaitInfo& w) { return IsRaiseStep(h, w); }, 252, 314));
}

TEST_F(Kingo, FifthCardRedrawsTheSeatAsTwoRowsFortyPixelsHigher) {
    // 銀次 deals; the human at seat 0 (330, 120) holds 1 and draws 1, 1, 1, 2.
    log_ = {};
    Table h;
    h.player().SetPolicy(Prefer(
        [&](const WaitInfo& w) -> std::optional<PlayerAction> {
            if (!IsDrawOffer(h, w)) return std::nullopt;
            return ScriptedPlayer::OnValue(w, 0x8000);
        },
        &ScriptedPlayer::FirstAccepted));
    // お京さん 10 + 5, 弥平 10 + 5 stop; then the human's cards.
    Start(h, FirstDeal(1, {1, 10, 10, 9, 5, 5, 1, 1, 1, 2, 10, 10}));
    ASSERT_TRUE(PlayThroughDeal(h, 0));
    const DealRecord& d = log_.deals[0];
    const int seat = d.end.seatOf[kHuman];
    ASSERT_EQ(seat, 0);
    EXPECT_EQ(AsVector(d.end.Hand(seat)), (std::vector<int>{1, 1, 1, 1, 2, 10}));
    // Card 0 at (330, 200) with up to four cards, at (330, 160) from the fifth on.
    EXPECT_FALSE(CardsAt(h, 330, 200).empty());
    const auto lifted = CardsAt(h, 330, 160);
    ASSERT_FALSE(lifted.empty());
    EXPECT_EQ(lifted.front().index, 1);  // the human's own card, face up
    // The fifth card opens the second row at (320, 200).
    EXPECT_FALSE(CardsAt(h, 320, 200).empty());
    CheckDeal(d, SettlementsOf(0));
}

// --- the human dealer ------------------------------------------------------------------------

TEST_F(Kingo, HumanDealerIsOfferedAnotherCardAtFifteen) {
    // The dealer 10 + 5; the three players draw from 10, 10, 9.
    log_ = {};
    Table h;
    std::vector<bool> offered;
    h.player().SetPolicy(Prefer(
        [&](const WaitInfo& w) -> std::optional<PlayerAction> {
            if (!IsDealerMenu(w)) return std::nullopt;
            offered.push_back(HasValue(w, 0x10000));
            if (offered.size() == 1) return ScriptedPlayer::OnValue(w, 0x10000);  // 三枚目を引く
            return SettleFirstOffered(w);
        },
        &ScriptedPlayer::FirstAccepted));
    // 銀次, お京さん and 弥平 stop on 10 + 5, 10 + 5, 9 + 6; the dealer's 5, then 3.
    Start(h, FirstDeal(kHuman, {10, 10, 9, 10, 5, 5, 6, 5, 3}));
    ASSERT_TRUE(PlayThroughDeal(h, 0));
    ASSERT_FALSE(offered.empty());
    EXPECT_TRUE(offered[0]);
    const DealRecord& d = log_.deals[0];
    EXPECT_EQ(AsVector(d.end.DealerHand()), (std::vector<int>{10, 5, 3}));
    EXPECT_EQ(TextsAt(h, 490, 200 + 32 * 3).front().text, "　　三枚目を引く");
    // 18 is bust: the notice, then everyone settled on the dealer's bust.
    EXPECT_EQ(LastTextAt(h, 477, 153), "　　　　ブタ　　　　");
    const auto settlements = SettlementsOf(0);
    ASSERT_EQ(settlements.size(), 3u);
    for (const auto& s : settlements) EXPECT_EQ(s.dealerHand.size(), 3u);
    CheckDeal(d, settlements);
}

TEST_F(Kingo, HumanDealerWithEightAndEightSeesTheBustNoticeAndStillWins) {
    int wins = 0, draws = 0;
    {
        Table h;
        int menus = 0;
        h.player().SetPolicy(Prefer(
            [&](const WaitInfo& w) -> std::optional<PlayerAction> {
                if (IsDealerMenu(w)) ++menus;
                return std::nullopt;
            },
            &ScriptedPlayer::FirstAccepted));
        // 銀次 and 弥平 stop on 10 + 5, お京さん on a two-card 16; the dealer 8 + 8.
        Start(h, FirstDeal(kHuman, {10, 10, 10, 8, 5, 6, 5, 8}));
        ASSERT_TRUE(PlayThroughDeal(h, 0));
        const DealRecord& d = log_.deals[0];
        ASSERT_EQ(AsVector(d.end.DealerHand()), (std::vector<int>{8, 8}));
        EXPECT_EQ(menus, 0);  // only the bust notice
        EXPECT_EQ(LastTextAt(h, 477, 153), "　　　　ブタ　　　　");
        EXPECT_EQ(LastTextAt(h, 477, 180), "　　１５を超えました　");
        const auto settlements = SettlementsOf(0);
        ASSERT_EQ(settlements.size(), 3u);
        for (const auto& s : settlements) {
            EXPECT_EQ(s.comparison.dealerName, kTwoCardSixteenName);
            if (IsThreeOfAKind(s.hand)) {
                EXPECT_EQ(s.comparison.result, -2);
            } else if (IsTwoCardSixteen(s.hand)) {
                EXPECT_EQ(s.comparison.result, 0);
            } else {
                EXPECT_EQ(s.comparison.result, 1);
            }
            wins += s.comparison.result == 1;
            draws += s.comparison.result == 0;
        }
        CheckDeal(d, settlements);
    }
    EXPECT_EQ(wins, 2);
    EXPECT_EQ(draws, 1);  // the 10 + 6
}

// --- a computer dealer -------------------------------------------------------------------------

TEST_F(Kingo, ComputerDealerSettlesBustPlayersBeforeItDrawsAndStandsOnFifteen) {
    struct Case {
        int first, second;
        bool draws;
    };
    // 銀次 deals: お京さん 10 + 10 and 弥平 9 + 9 are bust; the human stops on 5.
    for (const Case c : {Case{3, 4, true}, Case{10, 5, false}}) {
        SCOPED_TRACE(std::to_string(c.first) + "+" + std::to_string(c.second));
        log_ = {};
        Table h;
        h.player().SetPolicy(Prefer(
            [&](const WaitInfo& w) -> std::optional<PlayerAction> {
                if (IsDrawOffer(h, w)) return ScriptedPlayer::OnValue(w, 0x4000);
                return std::nullopt;
            },
            &ScriptedPlayer::FirstAccepted));
        Start(h, FirstDeal(1, {5, 10, 9, c.first, 10, 9, c.second, 2, 2, 2}));
        ASSERT_TRUE(PlayThroughDeal(h, 0));
        const DealRecord& d = log_.deals[0];
        const auto settlements = SettlementsOf(0);
        ASSERT_EQ(settlements.size(), 3u);
        if (c.draws) {
            EXPECT_EQ(settlements[0].player, 2);
            EXPECT_EQ(settlements[1].player, 3);
            EXPECT_EQ(settlements[2].player, kHuman);
            EXPECT_EQ(settlements[0].dealerHand.size(), 2u);
            EXPECT_EQ(settlements[1].dealerHand.size(), 2u);
            EXPECT_GT(settlements[2].dealerHand.size(), 2u);
            EXPECT_GT(d.end.dealerCount, 2);
        } else {
            EXPECT_EQ(settlements[0].player, kHuman);
            EXPECT_EQ(settlements[1].player, 2);
            EXPECT_EQ(settlements[2].player, 3);
            for (const auto& s : settlements) EXPECT_EQ(s.dealerHand.size(), 2u);
            EXPECT_EQ(d.end.dealerCount, 2);
        }
        for (int p : {2, 3}) EXPECT_TRUE(IsKingoBust(d.end.Hand(d.end.seatOf[p])));
        CheckDeal(d, settlements);
    }
}

TEST_F(Kingo, ComputerDealersLaterCardsAreCutAtTheLeftEdge) {
    // 銀次 deals 1 and 1 and draws 1, 1, 2, 2, 2, 2 at least (a total of 10
    // or less always draws): its eighth card lies at x = -16.
    log_ = {};
    Table h;
    h.player().SetPolicy(Prefer(
        [&](const WaitInfo& w) -> std::optional<PlayerAction> {
            if (IsDrawOffer(h, w)) return ScriptedPlayer::OnValue(w, 0x4000);
            return std::nullopt;
        },
        &ScriptedPlayer::FirstAccepted));
    Start(h, FirstDeal(1, {7, 10, 10, 1, 5, 5, 1, 1, 1, 2, 2, 2, 2}));
    // The strip left of the seventh card, before and after the eighth.
    const Rect strip{0, 20, 16, 99};
    ASSERT_TRUE(h.RunUntil([&] { return !CardsAt(h, 16, 20).empty(); }));
    const std::vector<COLORREF> before = h.SurfacePicture(strip);
    ASSERT_TRUE(h.RunUntil([&] { return !CardsAt(h, -16, 20).empty(); }));
    EXPECT_NE(h.SurfacePicture(strip), before);
    ASSERT_TRUE(PlayThroughDeal(h, 0));
    const DealRecord& d = log_.deals[0];
    ASSERT_GE(d.end.dealerCount, 8);
    CheckDeal(d, SettlementsOf(0));
}

// --- pictures and the title -------------------------------------------------------------------

TEST_F(Kingo, PicturesOfADealAsPlayerAndAsDealer) {
    // Stops at the first settlement notice of a deal on each side and keeps
    // its picture (as PNG when TSUKIMADO_PICTURES names a folder). Small
    // cards make long fans; the human draws until 15 or stops at 13 or more.
    for (int dealer : {1, kHuman}) {
        log_ = {};
        Table h({.seed = 12});
        int menus = 0;
        h.player().SetPolicy(Prefer(
            [&](const WaitInfo& w) -> std::optional<PlayerAction> {
                if (IsDrawOffer(h, w)) return ScriptedPlayer::OnValue(w, 0x8000);
                if (IsDealerMenu(w) && ++menus == 1) return ScriptedPlayer::OnValue(w, 0x10000);
                return std::nullopt;
            },
            &ScriptedPlayer::FirstAccepted));
        Start(h, FirstDeal(dealer, {2, 3, 1, 4, 2, 3, 1, 4, 2, 3, 1, 4, 2, 3, 1}));
        // First the human's prompt, then the notice.
        const std::string side = dealer == kHuman ? "-dealer" : "-player";
        ASSERT_NO_FATAL_FAILURE(KeepPromptAndNoticePictures(
            h, [&h](const WaitInfo& w) { return IsDrawOffer(h, w) || IsDealerMenu(w); },
            "kingo-prompt" + side + ".png", "kingo" + side + ".png"));
    }
}

TEST_F(Kingo, TitleChoiceTwoPlaysAMatchAndComesBackToTheTitle) {
    RegisterKingoScript();
    PlayFromTheTitle(2, "　 きんご", 20, RandomHuman(3));
}

TEST_F(Kingo, TheStatisticsAreGivenWhatEachMatchLeft) {
    int bankrupt = 0, dealerWins = 0;
    for (std::uint32_t seed : {1u, 7u, 20260615u, 4242u, 99u, 31337u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_NO_FATAL_FAILURE(PlayWholeMatch(seed, RandomHuman(seed)));
        ASSERT_NO_FATAL_FAILURE(CheckCountedMatch(2));
        bankrupt += g_counted[0].bankrupt;
        dealerWins += g_counted[0].dealsWonAsDealer;
    }
    EXPECT_GT(dealerWins, 0);
    RecordProperty("bankrupt_matches", bankrupt);
}

TEST_F(Kingo, ASeedReplaysTheMatchWhateverTheAnswersTimingPointerAndPace) {
    for (std::uint32_t seed : {5u, 4242u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_NO_FATAL_FAILURE(CheckReplays(seed));
    }
}

TEST_F(Kingo, TheFastPaceSettlesTheSameMatchesInAThirdOfTheTime) {
    for (std::uint32_t seed : {1u, 7u, 4242u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_NO_FATAL_FAILURE(PlayInBothPaces(seed, [seed] { return PromptHuman(seed); }));
    }
}

TEST_F(Kingo, EnglishEditionSettlesTheSameMatchesWithItsTextsInPlace) {
    for (std::uint32_t seed : {1u, 7u, 4242u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_NO_FATAL_FAILURE(PlayInBothEditions(seed, [seed] { return RandomHuman(seed); }));
    }
}
