#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "rules/ComputerPlayers.h"
#include "rules/OichoKabuDeal.h"
#include "util/GameRandom.h"

using namespace tsukimado;

namespace {

// How many draws took the generator from the state `before` to its state now.
int DrawsSince(std::uint32_t before, GameRandom& random) {
    // The probe replays the generator from the earlier state, so measuring does not advance the
    // generator under test.
    GameRandom probe(before);
    // The state is compared before the first Next, so a decision that drew nothing gives 0. The
    // search ends after 8 draws.
    for (int n = 0; n <= 8; ++n) {
        if (probe.State() == random.State()) return n;
        probe.Next();
    }
    // No caller expects -1, so a state that was not reached within 8 draws shows up as a failure.
    return -1;
}

// Runs the decision `times` times on one generator; checks that each run
// takes exactly `draws` draws and returns how often it said yes.
int CountYes(int times, int draws, const std::function<bool(GameRandom&)>& decide) {
    // The fixed seed makes the counts the same on each run, so a tolerance check cannot pass one
    // time and fail the next.
    GameRandom random(20261218);
    int yes = 0;
    for (int n = 0; n < times; ++n) {
        const std::uint32_t before = random.State();
        if (decide(random)) ++yes;
        // Stops at the first wrong draw count instead of reporting up to 30000 failures. The count
        // returned then covers only the runs made so far.
        if (DrawsSince(before, random) != draws) {
            ADD_FAILURE() << "run " << n << " took " << DrawsSince(before, random) << " draws";
            break;
        }
    }
    return yes;
}

// The next draw a generator in this state would give.
int PeekDraw(GameRandom& random) {
    // Reads the draw from a second generator, so the real one still has it to give. Callers must
    // peek before they call the decision, because the decision moves the state on.
    GameRandom probe(random.State());
    return probe.Next();
}

constexpr int kRuns = 30000;

// The margin is 8 percent of the expected count, not of the runs: p = 0.5 allows 15000 plus or
// minus 1200, p = 0.1 allows 3000 plus or minus 240. For independent draws the standard deviation
// at p = 0.1 is about 52, so the margin is more than four of them.
void ExpectAbout(int count, double probability) {
    EXPECT_NEAR(count, kRuns * probability, kRuns * probability * 0.08) << "p=" << probability;
}

}  // namespace

TEST(ComputerPlayers, ThinkingWaitAndStake) {
    GameRandom random(3);
    for (int n = 0; n < 20; ++n) {
        const int draw = PeekDraw(random);
        // The last decimal digit of the draw gives the tenths of a second: a draw of 4567 waits
        // 700 ms, and the range is 0 to 900 ms.
        EXPECT_EQ(ThinkingWaitMs(random), draw % 10 * 100);
    }
    // A unit is 10 points. The values cover players who can afford all three units, those whose
    // points cap the stake, and those who cannot pay even one unit.
    for (int points : {100, 30, 25, 10, 9, 5, 0}) {
        for (int n = 0; n < 20; ++n) {
            int expected = PeekDraw(random) % 3 + 1;
            // With 25 points, a draw that gives 3 units would need 30 points, so the stake falls
            // to 25 / 10 = 2. With 9 points it falls to 0.
            if (expected * 10 > points) expected = points / 10;
            const std::uint32_t before = random.State();
            EXPECT_EQ(ComputerStakeUnits(random, points), expected) << points;
            // The draw is taken even when the points leave no choice, as with 0 points.
            EXPECT_EQ(DrawsSince(before, random), 1);
        }
    }
    // A player with 5 points always stakes 0 units.
    EXPECT_EQ(CountYes(kRuns, 1, [](GameRandom& r) { return ComputerStakeUnits(r, 5) != 0; }), 0);
}

TEST(OichoKabuPlayer, ChooseBoxIsDrawModFourForEveryBox) {
    GameRandom random(17);
    std::array<int, 4> counts{};
    for (int n = 0; n < kRuns; ++n) {
        const int draw = PeekDraw(random);
        const int box = ChooseBox(random);
        // ASSERT ends the test on a mismatch, so counts is only indexed with a box that equals
        // draw % 4.
        ASSERT_EQ(box, draw % 4);
        ++counts[box];
    }
    for (int count : counts) ExpectAbout(count, 0.25);
}

TEST(OichoKabuRules, ThirdCardByTheTwoCardValue) {
    struct Rule {
        int first, second;
        ThirdCardRule rule;
    };
    for (const Rule& c : {Rule{10, 10, ThirdCardRule::MustDraw}, Rule{1, 2, ThirdCardRule::MustDraw},
                          Rule{9, 4, ThirdCardRule::MustDraw}, Rule{2, 2, ThirdCardRule::Choice},
                          Rule{10, 6, ThirdCardRule::Choice}, Rule{6, 1, ThirdCardRule::MustStand},
                          Rule{9, 10, ThirdCardRule::MustStand}})
        EXPECT_EQ(OichoKabuThirdCardRule(c.first, c.second), c.rule) << c.first << "+" << c.second;
}

TEST(OichoKabuPlayer, ThirdCardByValue) {
    // 1 and 2 (value 3) always, 6 and 1 (value 7) never, without a draw.
    EXPECT_EQ(CountYes(kRuns, 0, [](GameRandom& r) { return WantsThirdCard(r, 1, 2); }), kRuns);
    EXPECT_EQ(CountYes(kRuns, 0, [](GameRandom& r) { return WantsThirdCard(r, 6, 1); }), 0);
    // 5 and 10 (value 5) about half the time, one draw each.
    ExpectAbout(CountYes(kRuns, 1, [](GameRandom& r) { return WantsThirdCard(r, 5, 10); }), 0.5);

    // Asks exactly when the draw is odd.
    GameRandom random(8);
    for (int n = 0; n < 50; ++n) {
        const int draw = PeekDraw(random);
        EXPECT_EQ(WantsThirdCard(random, 2, 2), draw % 2 == 1);
    }
}

TEST(OichoKabuDealer, PlayAfterItsSecondCard) {
    struct Play {
        int first, second;
        OichoKabuDealerPlay play;
    };
    // The pin pairs, 4 with 1 and 9 with 1, count in either order and go before the value. By
    // value alone, 4 and 1 make 5 and would be played like 2 and 3, while 9 and 1 make 0 and would
    // draw like 3 and 10. For the other pairs the value decides: 2 and 3 draw, 4 to 6 settle
    // early, 7 and 9 stand.
    for (const Play& c : {Play{4, 1, OichoKabuDealerPlay::SettleAllOnPin},
                          Play{1, 4, OichoKabuDealerPlay::SettleAllOnPin},
                          Play{9, 1, OichoKabuDealerPlay::SettleAllOnPin},
                          Play{1, 9, OichoKabuDealerPlay::SettleAllOnPin},
                          Play{3, 10, OichoKabuDealerPlay::DrawThenSettleAll},
                          Play{1, 1, OichoKabuDealerPlay::DrawThenSettleAll},
                          Play{8, 9, OichoKabuDealerPlay::StandAndSettleAll},
                          Play{10, 9, OichoKabuDealerPlay::StandAndSettleAll},
                          Play{2, 3, OichoKabuDealerPlay::SettleEarlyThenDraw},
                          Play{10, 4, OichoKabuDealerPlay::SettleEarlyThenDraw},
                          Play{3, 3, OichoKabuDealerPlay::SettleEarlyThenDraw}})
        EXPECT_EQ(OichoKabuDealerPlayFor(c.first, c.second), c.play) << c.first << "," << c.second;
}

TEST(OichoKabuDealer, EarlySettlementReadsTheLastFaceUpCard) {
    // The flag chooses between the first card and the third. The 3 in the middle is returned in
    // neither case.
    const std::array<int, 3> box{9, 3, 10};
    EXPECT_EQ(LastFaceUpCard(box, false), 9);
    EXPECT_EQ(LastFaceUpCard(box, true), 10);
    // A box without a third card is accepted as long as the flag is false.
    EXPECT_EQ(LastFaceUpCard(std::span<const int>(box).first(2), false), 9);

    // A dealer on 2 and 3 settles a player showing a 9 first, before drawing.
    EXPECT_EQ(OichoKabuDealerPlayFor(2, 3), OichoKabuDealerPlay::SettleEarlyThenDraw);
    // A 9 showing: settled at once, still one draw.
    EXPECT_EQ(CountYes(kRuns, 1, [](GameRandom& r) { return SettlesEarly(r, 9); }), kRuns);
    // A 10 counts as 0: one time in ten.
    ExpectAbout(CountYes(kRuns, 1, [](GameRandom& r) { return SettlesEarly(r, 10); }), 0.1);
    // The chance is one in (10 - card): a 5 gives one in five and an 8 one in two.
    ExpectAbout(CountYes(kRuns, 1, [](GameRandom& r) { return SettlesEarly(r, 5); }), 0.2);
    ExpectAbout(CountYes(kRuns, 1, [](GameRandom& r) { return SettlesEarly(r, 8); }), 0.5);

    GameRandom random(41);
    for (int card = 1; card <= 10; ++card) {
        for (int n = 0; n < 20; ++n) {
            const int draw = PeekDraw(random);
            // The divisor runs from 9 for a 1 down to 1 for a 9, which divides any draw, and is 10
            // for a 10. It cannot be 0, because card % 10 is at most 9.
            EXPECT_EQ(SettlesEarly(random, card), draw % (10 - card % 10) == 0) << card;
        }
    }
}

TEST(KingoDecisions, WantsCardByTotal) {
    // 10 or less always and 15 or more never, without a draw.
    for (int total : {2, 5, 10})
        EXPECT_EQ(CountYes(kRuns, 0, [total](GameRandom& r) { return WantsCard(r, total); }), kRuns);
    // 15 is the lowest total that stands without a draw; 14 below still uses one.
    for (int total : {15, 16, 21})
        EXPECT_EQ(CountYes(kRuns, 0, [total](GameRandom& r) { return WantsCard(r, total); }), 0);
    // 11 to 14: one in three, four, five, six.
    for (int total = 11; total <= 14; ++total)
        ExpectAbout(CountYes(kRuns, 1, [total](GameRandom& r) { return WantsCard(r, total); }),
                    1.0 / (total - 8));

    GameRandom random(5);
    for (int total = 11; total <= 14; ++total) {
        for (int n = 0; n < 30; ++n) {
            const int draw = PeekDraw(random);
            // The divisor total - 8 is 3 at a total of 11 and 6 at 14, so a higher total asks less
            // often.
            EXPECT_EQ(WantsCard(random, total), draw % (total - 8) == 0) << total;
        }
    }
}

TEST(KingoDecisions, ComputerDealer) {
    using Hand = std::array<int, 2>;
    // 4 and 1 total only 5, and 1 and 9 only 10, yet the dealer stands on them as special pairs.
    // The other three hands stand on totals of 15, 16 and 20.
    for (const Hand& hand : {Hand{4, 1}, Hand{1, 9}, Hand{10, 5}, Hand{8, 8}, Hand{10, 10}})
        EXPECT_TRUE(KingoDealerStandsOnTwo(hand)) << hand[0] << "," << hand[1];
    // 2 and 3 total 5 just like 4 and 1 but do not stand, so the pair itself has to be tested, not
    // its total.
    for (const Hand& hand : {Hand{3, 4}, Hand{10, 4}, Hand{1, 1}, Hand{2, 3}})
        EXPECT_FALSE(KingoDealerStandsOnTwo(hand)) << hand[0] << "," << hand[1];

    const std::array<int, 3> bust{10, 5, 3};
    const std::array<int, 2> twoOver{10, 10};
    const std::array<int, 2> sixteen{8, 8};
    const std::array<int, 2> fifteen{7, 8};
    // The totals are 18, 20, 16 and 15. Going over 15 settles the hand at once, except that 16 in
    // two cards does not.
    EXPECT_TRUE(KingoSettledBeforeDealerDraws(bust));
    EXPECT_TRUE(KingoSettledBeforeDealerDraws(twoOver));
    EXPECT_FALSE(KingoSettledBeforeDealerDraws(sixteen));
    EXPECT_FALSE(KingoSettledBeforeDealerDraws(fifteen));
}

TEST(SashikomiDecisions, CandidateIsClosestToFourEarlierFirst) {
    struct Candidate {
        int a, b, c, index;
    };
    // Each pair is the sum of the two cards left when a, b or c goes, and only its last digit
    // counts. For 3 5 9 the digits are 4, 2 and 8, at distances 0, 2 and 4 from 4, so index 0
    // goes. For 10 7 3 the distances are 4, 1 and 3, so b goes.
    for (const Candidate& k : {Candidate{3, 5, 9, 0},    // pairs 14, 12, 8
                               Candidate{6, 8, 9, 2},    // pairs 17, 15, 14
                               Candidate{2, 3, 5, 2},    // pairs 8, 7, 5
                               Candidate{4, 4, 10, 0},   // pairs 14, 14, 8: tie to a
                               Candidate{1, 1, 1, 0},    // all equal
                               Candidate{10, 7, 3, 1},   // pairs 10, 13, 17: 0/3/7 -> b
                               Candidate{2, 8, 2, 1}})   // pairs 10, 4, 10: b is 0 away
        EXPECT_EQ(ExchangeCandidate(k.a, k.b, k.c), k.index) << k.a << k.b << k.c;
}

TEST(SashikomiDecisions, ExchangeChoiceByValue) {
    // 3 5 9 (value 7): the 3, four times in five.
    ExpectAbout(CountYes(kRuns, 1,
                         [](GameRandom& r) {
                             const auto choice = ExchangeChoice(r, 3, 5, 9);
                             // No exchange is a valid answer here, but an exchange must name index
                             // 0. The emptiness test comes first so that an empty choice is not
                             // dereferenced.
                             EXPECT_TRUE(!choice || *choice == 0);
                             return choice.has_value();
                         }),
                0.8);
    // 4 4 10 (value 8) and 10 10 9 (value 9): never, without a draw.
    EXPECT_EQ(CountYes(kRuns, 0, [](GameRandom& r) { return ExchangeChoice(r, 4, 4, 10).has_value(); }), 0);
    EXPECT_EQ(CountYes(kRuns, 0, [](GameRandom& r) { return ExchangeChoice(r, 10, 10, 9).has_value(); }), 0);
    // 6 8 9 (value 3): the 9, always, without a draw.
    EXPECT_EQ(CountYes(kRuns, 0, [](GameRandom& r) { return ExchangeChoice(r, 6, 8, 9) == 2; }), kRuns);
    // 1 1 2 (value 4) and 1 2 2 (value 5): two times in three.
    ExpectAbout(CountYes(kRuns, 1, [](GameRandom& r) { return ExchangeChoice(r, 1, 1, 2).has_value(); }),
                2.0 / 3);
    ExpectAbout(CountYes(kRuns, 1, [](GameRandom& r) { return ExchangeChoice(r, 1, 2, 2).has_value(); }),
                2.0 / 3);

    GameRandom random(77);
    for (int n = 0; n < 50; ++n) {
        const int draw = PeekDraw(random);
        EXPECT_EQ(ExchangeChoice(random, 3, 5, 9).has_value(), draw % 5 != 0);
        // This second peek has to follow the first decision, which has used up the draw seen
        // above.
        const int next = PeekDraw(random);
        EXPECT_EQ(ExchangeChoice(random, 2, 2, 10).has_value(), next % 3 != 0);  // value 4
    }
}
