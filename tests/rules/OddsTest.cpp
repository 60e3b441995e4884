// The odds engine against brute force: for a table of positions of each
// game, the engine's chances against the frequencies of many simulated
// deals in which the unseen cards lie at random and the other seats play by
// their fixed rules; and cases whose answer is known exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "rules/ComputerPlayers.h"
#include "rules/HandValues.h"
#include "rules/KingoOdds.h"
#include "rules/OichoKabuOdds.h"
#include "rules/SashikomiOdds.h"
#include "util/GameRandom.h"

using namespace tsukimado;

namespace {

constexpr int kDeals = 1000000;
// Percentage points; the engine is exact, the simulation's error at this
// many deals is under a tenth of that.
constexpr double kTolerance = 0.002;

CardPool PoolWithout(std::initializer_list<int> seen) {
    CardPool pool = CardPool::FullDeck();
    for (int c : seen) pool.Remove(c);
    return pool;
}

std::vector<int> CardsOf(const CardPool& pool) {
    std::vector<int> cards;
    for (int r = 1; r <= CardPool::kRanks; ++r)
        for (int n = 0; n < pool.Count(r); ++n) cards.push_back(r);
    return cards;
}

// Frequencies of the seat's win, draw and loss and its mean points.
struct Tally {
    double win = 0, draw = 0, lose = 0, points = 0, n = 0;
    void Add(bool seatDeals, int dealerResult, int points_) {
        const int r = seatDeals ? dealerResult : -dealerResult;
        win += r > 0;
        draw += r == 0;
        lose += r < 0;
        points += points_;
        n += 1;
    }
    void Expect(const Odds& o, const std::string& what) const {
        const double s = o.Settlements() > 0 ? o.Settlements() : 1;
        EXPECT_NEAR(win / n, o.win / s, kTolerance) << what << " win";
        EXPECT_NEAR(draw / n, o.draw / s, kTolerance) << what << " draw";
        EXPECT_NEAR(lose / n, o.lose / s, kTolerance) << what << " lose";
        EXPECT_NEAR(points / n, o.points, 0.1) << what << " points";
    }
};

class Dealing {
public:
    explicit Dealing(unsigned seed) : rng_(seed), random_(seed) {}
    // The unseen cards in a random order, as far as a deal reads them: the
    // first kDealt places are drawn afresh each time (the rest is left).
    const std::vector<int>& Shuffle(const CardPool& pool) {
        if (cards_.empty() || !(pool == pool_)) {
            cards_ = CardsOf(pool);
            pool_ = pool;
        }
        const std::size_t n = cards_.size();
        for (std::size_t i = 0; i < kDealt && i + 1 < n; ++i) std::swap(cards_[i], cards_[i + rng_() % (n - i)]);
        return cards_;
    }
    GameRandom& Random() { return random_; }

private:
    static constexpr std::size_t kDealt = 16;
    std::mt19937 rng_;
    GameRandom random_;
    CardPool pool_;
    std::vector<int> cards_;
};

// --- Oicho-Kabu: a player's third card against a computer dealer ---

struct OichoKabuCase {
    int first, second;
    int units;
    std::vector<int> earlier;  // players before it on its box, by their read cards
    int later = 0;             // players after it on its box, calling by the rule
};

TEST(OddsTest, OichoKabuThirdCardMatchesSimulatedDeals) {
    const std::vector<OichoKabuCase> cases = {
        {2, 3, 1, {}}, {10, 4, 2, {}}, {6, 10, 1, {7}}, {1, 2, 3, {}}, {5, 10, 1, {}, 2}, {3, 3, 1, {}, 1}};
    for (const OichoKabuCase& c : cases) {
        OichoKabuPlayerView view;
        view.unseen = PoolWithout({c.first, c.second, 8, 9, 1});  // three other boxes' first cards
        view.first = c.first;
        view.second = c.second;
        view.units = c.units;
        view.earlierOnBox = c.earlier;
        view.laterOnBox = c.later;
        const DecisionOdds odds = OichoKabuThirdCardOdds(view);
        for (const AnswerOdds& a : odds.answers) {
            Dealing d(1000 + c.first * 10 + c.second);
            Tally t;
            for (int n = 0; n < kDeals; ++n) {
                const std::vector<int>& deck = d.Shuffle(view.unseen);
                std::size_t at = 0;
                std::vector<int> box{c.first, c.second};
                const bool took = a.answer == kAnswerDraw;
                if (took) box.push_back(deck[at++]);
                // The later players on the box call, the first who asks
                // drawing the box's third card when it has none.
                std::vector<int> laterReads;
                std::vector<int> shared = box;
                for (int q = 0; q < c.later; ++q) {
                    const bool asks = WantsThirdCard(d.Random(), c.first, c.second);
                    if (asks && shared.size() < 3) shared.push_back(deck[at++]);
                    laterReads.push_back(LastFaceUpCard(shared, asks));
                }
                std::vector<int> dealer{deck[at], deck[at + 1]};
                at += 2;
                bool early = false;
                const OichoKabuDealerPlay play = OichoKabuDealerPlayFor(dealer[0], dealer[1]);
                if (play == OichoKabuDealerPlay::SettleEarlyThenDraw) {
                    for (int u : c.earlier) early = early || SettlesEarly(d.Random(), u);
                    if (!early) early = SettlesEarly(d.Random(), LastFaceUpCard(box, took));
                    for (int u : laterReads) early = early || SettlesEarly(d.Random(), u);
                }
                if (play == OichoKabuDealerPlay::DrawThenSettleAll ||
                    (play == OichoKabuDealerPlay::SettleEarlyThenDraw && !early))
                    dealer.push_back(deck[at++]);
                const int r = CompareOichoKabu(dealer, box, took).result;
                t.Add(false, r, -r * c.units * 10);
            }
            t.Expect(a.odds, "box " + std::to_string(c.first) + "," + std::to_string(c.second) + " answer " +
                                 std::to_string(a.answer));
        }
    }
}

TEST(OddsTest, OichoKabuRulesLeaveOnlyTheirAnswer) {
    struct Case {
        int first, second, answer;
    };
    // A two-card 9 or any 7 to 9 stands; 0 to 3 draws.
    for (const Case& c : {Case{4, 5, kAnswerStand}, Case{10, 9, kAnswerStand}, Case{3, 4, kAnswerStand},
                          Case{10, 10, kAnswerDraw}, Case{1, 2, kAnswerDraw}}) {
        OichoKabuPlayerView view{PoolWithout({c.first, c.second}), c.first, c.second, 0, 1, {}};
        const DecisionOdds odds = OichoKabuThirdCardOdds(view);
        ASSERT_EQ(odds.answers.size(), 1u) << c.first << "," << c.second;
        EXPECT_EQ(odds.answers[0].answer, c.answer);
        EXPECT_NEAR(odds.answers[0].odds.Settlements(), 1.0, 1e-9);
    }
}

TEST(OddsTest, OichoKabuTwoCardNineNeverImprovesAndIsBeatenOnlyByWhatBeatsIt) {
    // Standing on 9 (4 and 5) loses exactly when the dealer holds kuppin,
    // shippin or three of a kind: the dealer's value alone never beats 9.
    OichoKabuPlayerView view{PoolWithout({4, 5}), 4, 5, 0, 1, {}};
    const Odds stand = OichoKabuThirdCardOdds(view).answers[0].odds;
    // A draw needs the dealer's final value to be 9 as well.
    EXPECT_GT(stand.win, 0.75);
    EXPECT_GT(stand.lose, 0.02);
    EXPECT_NEAR(stand.win + stand.draw + stand.lose, 1, 1e-9);
}

// --- Oicho-Kabu: the dealer's menu ---

TEST(OddsTest, OichoKabuDealerMenuMatchesSimulatedDeals) {
    // The dealer holds 2 and 3 (5); the human staked 2 units on box 1
    // (first card 6) and stood: a call that tells nothing of the rule.
    OichoKabuDealerView view;
    view.unseen = PoolWithout({2, 3, 6, 1, 8, 10});
    view.dealer = {2, 3};
    view.firsts = {1, 6, 8, 10};
    view.stakers = {{0, 1, 2, false, true, false}};
    view.mayDraw = true;
    const DecisionOdds odds = OichoKabuDealerOdds(view);
    ASSERT_EQ(odds.answers.size(), 2u);
    for (const AnswerOdds& a : odds.answers) {
        Dealing d(77 + a.answer);
        Tally t;
        while (t.n < kDeals) {
            const std::vector<int>& deck = d.Shuffle(view.unseen);
            const int second = deck[0];
            std::vector<int> dealer{2, 3};
            if (a.answer == kAnswerDraw) dealer.push_back(deck[1]);
            const std::vector<int> box{6, second};
            const int r = CompareOichoKabu(dealer, box, false).result;
            t.Add(true, r, r * 20);
        }
        t.Expect(a.odds, "answer " + std::to_string(a.answer));
    }
}

// --- Kingo: a player against a computer dealer ---

// The player's best answer for each hand met, asked once.
class KingoPolicy {
public:
    explicit KingoPolicy(const CardPool& root) : root_(root) {}
    bool Draws(const std::vector<int>& hand, const std::vector<int>& start) {
        std::vector<int> key = hand;
        std::sort(key.begin(), key.end());
        auto it = best_.find(key);
        if (it != best_.end()) return it->second;
        CardPool pool = root_;
        for (std::size_t i = start.size(); i < hand.size(); ++i) pool.Remove(hand[i]);
        const bool draws = KingoDrawOdds({pool, hand, 1}).Best() == kAnswerDraw;
        best_[key] = draws;
        return draws;
    }

private:
    CardPool root_;
    std::map<std::vector<int>, bool> best_;
};

TEST(OddsTest, KingoDrawAndStandMatchSimulatedDeals) {
    const std::vector<std::vector<int>> hands = {{7, 6}, {10, 2}, {3, 8, 2}, {9, 5}};
    for (const std::vector<int>& start : hands) {
        KingoPlayerView view{PoolWithout({4, 6}), start, 2};  // two cards of other seats show
        view.unseen.RemoveAll(start);
        const DecisionOdds odds = KingoDrawOdds(view);
        KingoPolicy policy(view.unseen);
        for (const AnswerOdds& a : odds.answers) {
            Dealing d(500 + start[0]);
            Tally t;
            for (int n = 0; n < kDeals; ++n) {
                const std::vector<int>& deck = d.Shuffle(view.unseen);
                std::size_t at = 0;
                std::vector<int> hand = start;
                if (a.answer == kAnswerDraw) {
                    do {
                        hand.push_back(deck[at++]);
                    } while (HandTotal(hand) < 15 && policy.Draws(hand, start));
                }
                std::vector<int> dealer{deck[at], deck[at + 1]};
                at += 2;
                if (!IsKingoBust(hand) && !KingoDealerStandsOnTwo(dealer)) {
                    while (WantsCard(d.Random(), HandTotal(dealer))) dealer.push_back(deck[at++]);
                }
                const int r = CompareKingo(dealer, hand).result;
                t.Add(false, r, -r * 20);
            }
            t.Expect(a.odds, "hand " + std::to_string(start[0]) + "+" + std::to_string(start[1]) + " answer " +
                                 std::to_string(a.answer));
        }
    }
}

TEST(OddsTest, KingoFifteenAndOverOnlyStand) {
    for (const std::vector<int>& hand : std::vector<std::vector<int>>{{10, 5}, {8, 8}, {9, 9}, {4, 5, 6}}) {
        CardPool pool = CardPool::FullDeck();
        pool.RemoveAll(hand);
        const DecisionOdds odds = KingoDrawOdds({pool, hand, 1});
        ASSERT_EQ(odds.answers.size(), 1u);
        EXPECT_EQ(odds.answers[0].answer, kAnswerStand);
    }
}

TEST(OddsTest, KingoBustChanceCountsTheCardsThatGoOver) {
    // On 13 every card from 3 up goes over: 3 to 10 are 8 ranks of 4, less
    // the 8 and the 5 held.
    CardPool pool = PoolWithout({8, 5});
    EXPECT_NEAR(KingoBustChance(pool, {8, 5}), (32.0 - 2) / 38, 1e-12);
    // On 5 nothing can.
    EXPECT_EQ(KingoBustChance(PoolWithout({2, 3}), {2, 3}), 0);
    // On a single 8 another 8 makes a two-card 16, which is not bust: only
    // a 9 or a 10 goes over.
    EXPECT_NEAR(KingoBustChance(PoolWithout({8}), {8}), 8.0 / 39, 1e-12);
}

TEST(OddsTest, KingoComputerDealerStandsAsSimulated) {
    // A computer dealer on 6 and 7 against two players whose first cards
    // are hidden; what they drew is not read.
    KingoDealerView view;
    view.unseen = PoolWithout({6, 7, 5, 2, 9});
    view.dealer = {6, 7};
    view.seats = {{0, 1, {9}, 0, true, false}, {1, 3, {5, 2}, 0, true, false}};
    const DecisionOdds odds = KingoDealerOdds(view);
    const AnswerOdds* stand = odds.Find(kAnswerStand);
    ASSERT_NE(stand, nullptr);
    ASSERT_NE(odds.Find(kAnswerDraw), nullptr);
    Dealing d(4242);
    Tally t;
    while (t.n < 2 * kDeals) {
        const std::vector<int>& deck = d.Shuffle(view.unseen);
        const int human = deck[0], ginji = deck[1];
        const std::vector<int> dealer{6, 7};
        const std::vector<int> h0{human, 9}, h1{ginji, 5, 2};
        const int r0 = CompareKingo(dealer, h0).result, r1 = CompareKingo(dealer, h1).result;
        t.Add(true, r0, r0 * 10 + r1 * 30);
        t.Add(true, r1, 0);
    }
    t.points *= 2;  // the points were counted once per two settlements
    t.Expect(stand->odds, "stand");
}

// --- Sashikomi ---

TEST(OddsTest, SashikomiExchangesMatchSimulatedDeals) {
    const std::vector<std::array<int, 3>> hands = {{3, 5, 9}, {1, 1, 2}, {4, 4, 10}, {7, 7, 2}};
    for (const std::array<int, 3>& hand : hands) {
        SashikomiPlayerView view{PoolWithout({hand[0], hand[1], hand[2], 6}), hand, 1};  // a 6 discarded
        const DecisionOdds odds = SashikomiExchangeOdds(view);
        ASSERT_EQ(odds.answers.size(), 4u);
        for (const AnswerOdds& a : odds.answers) {
            Dealing d(900 + hand[0] + a.answer);
            Tally t;
            for (int n = 0; n < kDeals; ++n) {
                const std::vector<int>& deck = d.Shuffle(view.unseen);
                std::size_t at = 0;
                std::array<int, 3> mine = hand;
                if (a.answer != kAnswerKeep) mine[a.answer] = deck[at++];
                std::array<int, 3> dealer{deck[at], deck[at + 1], deck[at + 2]};
                at += 3;
                if (const auto i = ExchangeChoice(d.Random(), dealer[0], dealer[1], dealer[2])) dealer[*i] = deck[at++];
                const int r = CompareSashikomi(dealer, mine).result;
                t.Add(false, r, -r * 10);
            }
            t.Expect(a.odds, "hand " + std::to_string(hand[0]) + std::to_string(hand[1]) + std::to_string(hand[2]) +
                                 " answer " + std::to_string(a.answer));
        }
    }
}

TEST(OddsTest, SashikomiDealerExchangeMatchesSimulatedDeals) {
    // The dealer holds 2, 2, 3 (7). One player gave up its second card, a
    // 9, the other kept its hand; neither is read by the rule.
    SashikomiDealerView view;
    view.unseen = PoolWithout({2, 2, 3, 9});
    view.dealer = {2, 2, 3};
    view.mayExchange = true;
    view.seats = {{1, 1, true, false, 1, 9}, {2, 2, true, false, -1, 0}};
    const DecisionOdds odds = SashikomiDealerExchangeOdds(view);
    ASSERT_EQ(odds.answers.size(), 4u);
    for (const AnswerOdds& a : odds.answers) {
        Dealing d(31 + a.answer);
        Tally t;
        while (t.n < 2 * kDeals) {
            const std::vector<int>& deck = d.Shuffle(view.unseen);
            std::array<int, 3> ginji{deck[0], deck[5], deck[1]}, okyo{deck[2], deck[3], deck[4]};
            std::array<int, 3> dealer{2, 2, 3};
            if (a.answer != kAnswerKeep) dealer[a.answer] = deck[6];
            const int r1 = CompareSashikomi(dealer, ginji).result, r2 = CompareSashikomi(dealer, okyo).result;
            t.Add(true, r1, r1 * 10 + r2 * 20);
            t.Add(true, r2, 0);
        }
        t.points *= 2;
        t.Expect(a.odds, "dealer answer " + std::to_string(a.answer));
    }
}

TEST(OddsTest, CallsByTheRuleTellOfTheHiddenCards) {
    // A computer player on a first card of 6 who stood holds 7 to 9 more
    // often than an unread hand: the dealer on 5 expects less.
    OichoKabuDealerView view;
    view.unseen = PoolWithout({2, 3, 6, 1, 8, 10});
    view.dealer = {2, 3};
    view.firsts = {1, 6, 8, 10};
    view.stakers = {{1, 1, 1, false, true, false}};
    view.mayDraw = true;
    const double unread = OichoKabuDealerOdds(view).Find(kAnswerSettleFirst + 1)->odds.points;
    view.stakers[0].followsRule = true;
    const double read = OichoKabuDealerOdds(view).Find(kAnswerSettleFirst + 1)->odds.points;
    EXPECT_LT(read, unread - 1);
    // In Kingo a stop on 12 shown after a hidden card by the rule makes a
    // first card of 1 to 3 (which would have drawn again) less likely.
    KingoDealerView kingo;
    kingo.unseen = PoolWithout({10, 4, 10, 2});
    kingo.dealer = {10, 4};
    kingo.seats = {{1, 1, {10, 2}, 0, true, false}};
    const double unreadKingo = KingoDealerOdds(kingo).Find(kAnswerStand)->odds.points;
    kingo.seats[0].followsRule = true;
    EXPECT_NE(KingoDealerOdds(kingo).Find(kAnswerStand)->odds.points, unreadKingo);
}

TEST(OddsTest, BestIsTheMostPointsAndTheEarlierOnATie) {
    DecisionOdds odds;
    odds.answers = {{5, {0, 0, 0, 1.0}}, {6, {0, 0, 0, 2.0}}, {7, {0, 0, 0, 2.0}}};
    EXPECT_EQ(odds.Best(), 6);
    EXPECT_EQ(DecisionOdds{}.Best(), -1);
}

}  // namespace
