// The match rules without a Board: points, bankruptcy, the passing of the
// deal, the leader, and the texts of the frame.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "games/texts/MatchTexts.h"
#include "rules/MatchState.h"
#include "util/ShiftJis.h"

using namespace tsukimado;

// The checked fields are given odd values first, so a value that StartMatch failed to reset would
// survive and show up below.
TEST(MatchState, StartOfMatch) {
    MatchState s;
    s.deal = 7;
    s.points = {3, -20, 0, 500};
    s.bankrupt = {0, 1, 1, 0};
    s.runLength = 4;
    s.deck.Fill();
    s.deck.SetPosition(12);
    s.StartMatch();
    EXPECT_EQ(s.deal, 0);
    EXPECT_EQ(s.runLength, 0);
    EXPECT_EQ(s.points, (std::array<int, 4>{100, 100, 100, 100}));
    EXPECT_EQ(s.bankrupt, (std::array<int, 4>{}));
    EXPECT_EQ(s.deck.Position(), 0);
    // The deck is back in its filled order, four copies of each value in a row: indices 0 to 3
    // hold 1, and index 4 holds 4 / 4 + 1 = 2.
    for (int j = 0; j < Deck::kSize; ++j) EXPECT_EQ(s.deck[j], j / 4 + 1);
}

// The result is the index of the smallest lot, not the lot: in {5, 3, 7, 1} the 1 stands at index
// 3. The four cases put the minimum at each index once.
TEST(MatchState, FirstDealerIsTheLowestLot) {
    EXPECT_EQ(FirstDealerOf({5, 3, 7, 1}), 3);
    EXPECT_EQ(FirstDealerOf({1, 8, 2, 3}), 0);
    EXPECT_EQ(FirstDealerOf({6, 2, 4, 8}), 1);
    EXPECT_EQ(FirstDealerOf({6, 5, 4, 8}), 2);
}

TEST(MatchState, SettlementMovesResultTimesStakeTimesTen) {
    struct Case {
        int result, units, dealerAfter, playerAfter, nonLosses;
    };
    // A positive result moves points from the player to the dealer, a negative one the other way.
    // Result 3 with 2 units moves 3 x 2 x 10 = 60, so 100 and 100 become 160 and 40. A draw counts
    // as a non-loss for the dealer, and so does a win with a stake of 0 that moves nothing.
    for (const Case c : {Case{3, 2, 160, 40, 1}, Case{1, 1, 110, 90, 1}, Case{0, 3, 100, 100, 1},
                         Case{-1, 3, 70, 130, 0}, Case{-2, 2, 60, 140, 0}, Case{-3, 3, 10, 190, 0},
                         Case{1, 0, 100, 100, 1}, Case{-3, 0, 100, 100, 0}}) {
        MatchState s;
        s.StartMatch();
        s.dealer = 2;
        s.StartDeal();
        s.stakeUnits[1] = c.units;
        // Settle returns the amount without a sign; the direction shows in the points alone.
        EXPECT_EQ(s.Settle(1, c.result), (c.result < 0 ? -c.result : c.result) * c.units * 10);
        EXPECT_EQ(s.points[2], c.dealerAfter) << c.result << " " << c.units;
        EXPECT_EQ(s.points[1], c.playerAfter) << c.result << " " << c.units;
        EXPECT_EQ(s.dealerNonLosses, c.nonLosses);
        // The player is marked as settled after a draw or a zero stake too, so AwaitsSettlement
        // turns false in each case.
        EXPECT_EQ(s.settled[1], 1);
        EXPECT_FALSE(s.AwaitsSettlement(1));
    }
}

TEST(MatchState, TriplePaymentCanTakePointsBelowZero) {
    MatchState s;
    s.StartMatch();
    s.dealer = 0;
    s.points[3] = 20;
    s.stakeUnits[3] = 2;
    s.Settle(3, 3);
    // Points are not held at zero: 20 - 3 x 2 x 10 = -40. The loser pays in full and is then found
    // as newly bankrupt.
    EXPECT_EQ(s.points[3], -40);
    EXPECT_EQ(s.NextNewBankrupt(0), 3);
}

TEST(MatchState, NewBankruptsInPlayerOrderOnlyOnce) {
    MatchState s;
    s.StartMatch();
    s.points = {0, 50, -10, 0};
    s.bankrupt = {0, 0, 0, 1};
    // The argument is the first player to look at. From 0 the search stops at once, since exactly
    // zero points already count; from 1 it passes the player with 50 and finds the -10.
    EXPECT_EQ(s.NextNewBankrupt(0), 0);
    EXPECT_EQ(s.NextNewBankrupt(1), 2);
    EXPECT_EQ(s.NextNewBankrupt(3), -1);  // already bankrupt
}

TEST(MatchState, TheDealPasses) {
    struct Case {
        const char* what;
        int runBefore, nonLosses, dealerBankrupt;
        bool passes;
    };
    // The run is counted before it is tested: 4 becomes 5 and the dealer stays, 5 becomes 6 and
    // the deal passes. A dealer without a single non-loss or a bankrupt dealer passes the deal
    // whatever the run, as the last case shows with two non-losses.
    for (const Case c : {Case{"won or drew once, first deal", 0, 1, 0, false},
                         Case{"fifth deal in a row", 4, 3, 0, false},
                         Case{"sixth deal in a row", 5, 1, 0, true},
                         Case{"lost every settlement", 0, 0, 0, true},
                         Case{"dealer went bankrupt", 2, 2, 1, true}}) {
        MatchState s;
        s.StartMatch();
        s.runLength = c.runBefore;
        s.dealerNonLosses = c.nonLosses;
        s.bankrupt[s.dealer] = c.dealerBankrupt;
        EXPECT_EQ(s.CountRunAndCheckPass(), c.passes) << c.what;
        // The count goes up even when the deal passes; PassDeal is what sets it back to 0.
        EXPECT_EQ(s.runLength, c.runBefore + 1) << c.what;
    }
}

TEST(MatchState, PassingSkipsBankruptPlayers) {
    MatchState s;
    s.StartMatch();
    s.dealer = 1;
    s.runLength = 6;
    s.bankrupt = {0, 0, 1, 1};
    // From dealer 1 the search steps over the bankrupt 2 and 3 and wraps round to 0.
    EXPECT_EQ(s.PassDeal(), 0);
    EXPECT_EQ(s.runLength, 0);
    s.bankrupt = {0, 0, 0, 0};
    s.dealer = 3;
    EXPECT_EQ(s.PassDeal(), 0);
    // Everyone bankrupt (cannot happen while a match runs): four steps, then stop.
    s.bankrupt = {1, 1, 1, 1};
    s.dealer = 2;
    EXPECT_EQ(s.PassDeal(), 2);
}

TEST(MatchState, LeaderKeepsTiesWithTheEarlierPlayer) {
    MatchState s;
    s.points = {120, 120, 80, 80};
    EXPECT_EQ(s.Leader(), 0);
    s.points = {100, 90, 130, 130};
    EXPECT_EQ(s.Leader(), 2);
    // With all points negative the best is still found, which a maximum started at 0 would miss.
    s.points = {-10, -20, -5, -30};
    EXPECT_EQ(s.Leader(), 2);
}

TEST(MatchState, MatchEndsWhenTheHumanIsBankruptOrAfterTwelveDeals) {
    MatchState s;
    s.StartMatch();
    // Deals count from 0, so 11 is the twelfth deal, still to be played, and 12 means that all
    // twelve are done.
    s.deal = 11;
    EXPECT_FALSE(s.MatchOver());
    s.deal = 12;
    EXPECT_TRUE(s.MatchOver());
    s.deal = 3;
    // Player 0 is the human; another player's bankruptcy does not end the match.
    s.bankrupt[1] = 1;
    EXPECT_FALSE(s.MatchOver());
    s.bankrupt[0] = 1;
    EXPECT_TRUE(s.MatchOver());
}

// The arguments are the points and the units already staked. The cases fit a rule that the points
// must exceed ten times the units, as 11 does for 1 and 20 does not for 2, with a ceiling of 3
// units that 35 and even 1000 points do not lift.
TEST(MatchState, HumanRaises) {
    EXPECT_FALSE(CanRaise(10, 1));  // 10 points or less: 1 unit only
    EXPECT_FALSE(CanRaise(8, 1));
    EXPECT_TRUE(CanRaise(11, 1));
    EXPECT_TRUE(CanRaise(35, 2));
    EXPECT_FALSE(CanRaise(35, 3));
    EXPECT_FALSE(CanRaise(20, 2));
    EXPECT_FALSE(CanRaise(1000, 3));
}

TEST(MatchTexts, NamesTitlesAndNumbers) {
    EXPECT_EQ(PlayerName(0), "貴方");
    EXPECT_EQ(PlayerName(2), "お京さん");
    EXPECT_EQ(PlayerName(4), "");
    // Titles count from 0 and are padded to six full-width characters, so a shorter title covers
    // the same width as the eleventh. An index out of range gives an empty text.
    EXPECT_EQ(DealTitle(0), "　一戦目　　");
    EXPECT_EQ(DealTitle(10), "　十一戦目　");
    EXPECT_EQ(DealTitle(11), "　最終戦　　");
    EXPECT_EQ(DealTitle(12), "");
    // "%6s": two half-width spaces before the two-character names, none
    // before お京さん.
    EXPECT_EQ(PaddedPlayerName(1), "  銀次");
    EXPECT_EQ(PaddedPlayerName(2), "お京さん");
    // Six columns are a minimum, not a limit: the longer name keeps its eight.
    for (int p = 0; p < 4; ++p) EXPECT_GE(ShiftJisWidth(PaddedPlayerName(p)), 6);

    EXPECT_EQ(FullWidthNumber(0), "０");
    EXPECT_EQ(FullWidthNumber(100), "１００");
    EXPECT_EQ(FullWidthNumber(-2), "－２");
    EXPECT_EQ(FullWidthNumber(-40), "－４０");
    // The smallest int is written as a difference because 2147483648 does not fit an int literal.
    // It has no positive counterpart, so a conversion that negated the int first would overflow
    // here.
    EXPECT_EQ(FullWidthNumber(-2147483647 - 1), "－２１４７４８３６４８");
}

TEST(MatchTexts, SettlementNoticeLayouts) {
    struct Line {
        int y;
        std::string text;
        int colour;
    };
    struct Case {
        int result, amount, player;
        std::array<Line, 5> lines;
    };
    // The lines are the headline, the dealer's line, the dealer's text, the player's line and the
    // player's text. The amount comes in without a sign and the result decides who gets the plus:
    // -2 with 40 gives the dealer －40 and the player ＋40. A draw shows no amounts and moves "D"
    // down to 212, while "P" stands at 255 for the dealer's win and at 257 in the other cases.
    const Case cases[] = {
        {3, 60, 1,
         {{{165, "　 胴前の勝ちです 　", 3},
           {195, "　　胴前　＋60点　　", 4},
           {210, "D", 8},
           {240, "　　銀次　－60点", 4},
           {255, "P", 8}}}},
        {-2, 40, 2,
         {{{165, "　お京さんの勝ちです 　", 3},
           {195, "　　胴前　－40点　　", 4},
           {210, "D", 8},
           {240, "　　お京さん　＋40点", 4},
           {257, "P", 8}}}},
        {-1, 10, 0,
         {{{165, "　  貴方の勝ちです 　", 3},
           {195, "　　胴前　－10点　　", 4},
           {210, "D", 8},
           {240, "　　貴方　＋10点", 4},
           {257, "P", 8}}}},
        {0, 0, 3,
         {{{165, "　　引き分けです　　", 3},
           {195, "　　　　胴前　　　　", 4},
           {212, "D", 8},
           {240, "　　　  弥平", 4},
           {257, "P", 8}}}},
    };
    for (const Case& c : cases) {
        const auto notice = SettlementNotice(c.result, c.amount, c.player, "D", "P");
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(notice[i].x, 477);
            EXPECT_EQ(notice[i].y, c.lines[i].y) << c.result << " line " << i;
            EXPECT_EQ(notice[i].text, c.lines[i].text) << c.result << " line " << i;
            EXPECT_EQ(notice[i].colour, c.lines[i].colour) << c.result << " line " << i;
        }
    }
}
