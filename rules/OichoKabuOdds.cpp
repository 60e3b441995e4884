#include "rules/OichoKabuOdds.h"

#include <array>
#include <cstdint>
#include <unordered_map>

#include "rules/ComputerPlayers.h"
#include "rules/HandValues.h"
#include "rules/MatchState.h"
#include "rules/OichoKabuDeal.h"
#include "rules/OddsSupport.h"

namespace tsukimado {

namespace {

int PointsOf(int units) { return StakePoints(units); }

template <class F>
void ForEachCard(CardPool& pool, F f) {
    ForEachUnseen(pool, f);
}

// The chance that a computer dealer on 4 to 6 settles early with a player
// read by these cards (in the order it tests them): once any test says yes.
double EarlyChance(const std::vector<int>& reads) {
    double none = 1;
    for (int u : reads) none *= 1.0 - 1.0 / (10 - ((u % 10) + 10) % 10);
    return 1 - none;
}

// The dealer's final hands as the comparison tells them apart: a value 0
// to 9, kuppin or shippin, or three of a kind of a rank.
constexpr int kPinClass = 10;
constexpr int kClasses = 21;
using DealerClasses = std::array<double, kClasses>;

int ClassOf(std::span<const int> dealer) {
    if (IsThreeOfAKind(dealer)) return kPinClass + dealer[0];
    if (IsPinHand(dealer)) return kPinClass;
    return HandLastDigit(dealer);
}

// A hand of each class, for the comparison.
std::span<const int> HandOfClass(int c) {
    static const auto hands = [] {
        std::array<std::array<int, 3>, kClasses> h{};
        for (int v = 0; v < 10; ++v) h[v] = {v == 0 ? 10 : v, 10, 0};
        h[kPinClass] = {4, 1, 0};
        for (int r = 1; r <= 10; ++r) h[kPinClass + r] = {r, r, r};
        return h;
    }();
    return {hands[c].data(), static_cast<std::size_t>(c <= kPinClass ? 2 : 3)};
}

// How a fixed-rule dealer ends from the pool: settled by its rule, or (on 4
// to 6) with its two cards when it settles early and with three when not.
struct DealerEnds {
    DealerClasses fixed{}, early{}, drawn{};
};

DealerEnds CountDealerEnds(CardPool& pool) {
    DealerEnds ends;
    ForEachCard(pool, [&](int d1, double w1) {
        ForEachCard(pool, [&](int d2, double w2) {
            const std::array<int, 2> two{d1, d2};
            auto third = [&](DealerClasses& into, double w) {
                ForEachCard(pool, [&](int d3, double w3) {
                    const std::array<int, 3> three{d1, d2, d3};
                    into[ClassOf(three)] += w * w3;
                });
            };
            switch (OichoKabuDealerPlayFor(d1, d2)) {
                case OichoKabuDealerPlay::SettleAllOnPin:
                case OichoKabuDealerPlay::StandAndSettleAll: ends.fixed[ClassOf(two)] += w1 * w2; break;
                case OichoKabuDealerPlay::DrawThenSettleAll: third(ends.fixed, w1 * w2); break;
                case OichoKabuDealerPlay::SettleEarlyThenDraw:
                    ends.early[ClassOf(two)] += w1 * w2;
                    third(ends.drawn, w1 * w2);
                    break;
            }
        });
    });
    return ends;
}

const DealerEnds& DealerEndsFrom(CardPool& pool) {
    thread_local std::unordered_map<std::uint32_t, DealerEnds> kept;
    return Remembered(kept, 20000, pool.Key(), [&] { return CountDealerEnds(pool); });
}

// A player's box against a dealer who plays by the fixed rules from its
// two unseen cards on; reads are the cards it tests the box's players by.
Odds AgainstDealerReading(CardPool& pool, std::span<const int> box, bool took, const std::vector<int>& reads,
                          int units) {
    const double early = EarlyChance(reads);
    const DealerEnds& ends = DealerEndsFrom(pool);
    Odds total;
    for (int c = 0; c < kClasses; ++c) {
        const double w = ends.fixed[c] + early * ends.early[c] + (1 - early) * ends.drawn[c];
        if (w <= 0) continue;
        const int r = CompareOichoKabu(HandOfClass(c), box, took).result;
        total.Add(Odds::OfSettlement(false, r, -r * PointsOf(units)), w);
    }
    return total;
}

// The same, with the later players on the box calling by the rule first:
// each that asks is read by the box's third card (drawn by the first of
// them when the box has none), each that stands by the first card.
Odds AgainstComputerDealer(CardPool& pool, std::span<const int> box, bool took, std::vector<int> reads,
                           int units, int later) {
    reads.push_back(LastFaceUpCard(box, took));
    if (later == 0) return AgainstDealerReading(pool, box, took, reads, units);
    double ask = 0;
    switch (OichoKabuThirdCardRule(box[0], box[1])) {
        case ThirdCardRule::MustDraw: ask = 1; break;
        case ThirdCardRule::Choice: ask = 0.5; break;
        case ThirdCardRule::MustStand: ask = 0; break;
    }
    Odds total;
    for (unsigned mask = 0; mask < (1u << later); ++mask) {
        double p = 1;
        int asking = 0;
        for (int q = 0; q < later; ++q) {
            const bool asks = mask & (1u << q);
            p *= asks ? ask : 1 - ask;
            asking += asks;
        }
        if (p <= 0) continue;
        auto withThird = [&](int third, CardPool& rest, double w) {
            std::vector<int> all = reads;
            for (int q = 0; q < later; ++q) all.push_back(mask & (1u << q) ? third : box[0]);
            total.Add(AgainstDealerReading(rest, box, took, all, units), p * w);
        };
        if (asking == 0) {
            withThird(0, pool, 1);
        } else if (box.size() >= 3) {
            withThird(box[2], pool, 1);
        } else {
            ForEachCard(pool, [&](int c, double w) { withThird(c, pool, w); });
        }
    }
    return total;
}

}  // namespace

DecisionOdds OichoKabuThirdCardOdds(const OichoKabuPlayerView& view) {
    CardPool pool = view.unseen;
    DecisionOdds odds;
    const ThirdCardRule rule = OichoKabuThirdCardRule(view.first, view.second);
    if (rule != ThirdCardRule::MustStand) {
        Odds draw;
        if (view.third != 0) {
            const std::array<int, 3> box{view.first, view.second, view.third};
            draw = AgainstComputerDealer(pool, box, true, view.earlierOnBox, view.units, view.laterOnBox);
        } else {
            ForEachCard(pool, [&](int c, double w) {
                const std::array<int, 3> box{view.first, view.second, c};
                draw.Add(AgainstComputerDealer(pool, box, true, view.earlierOnBox, view.units, view.laterOnBox), w);
            });
        }
        odds.answers.push_back({kAnswerDraw, draw});
    }
    if (rule != ThirdCardRule::MustDraw) {
        const std::array<int, 3> box{view.first, view.second, view.third};
        const std::span<const int> cards(box.data(), view.third != 0 ? 3 : 2);
        odds.answers.push_back({kAnswerStand, AgainstComputerDealer(pool, cards, false, view.earlierOnBox, view.units, view.laterOnBox)});
    }
    return odds;
}

DecisionOdds OichoKabuBoxOdds(const OichoKabuStakeView& view) {
    DecisionOdds odds;
    CardPool pool = view.unseen;
    for (int box = 0; box < 4; ++box) {
        Odds o;
        ForEachCard(pool, [&](int second, double w) {
            const DecisionOdds third =
                OichoKabuThirdCardOdds({pool, view.firsts[box], second, 0, view.units, {}, 0});
            o.Add(third.Find(third.Best())->odds, w);
        });
        odds.answers.push_back({box, o});
    }
    return odds;
}

namespace {

// The dealer's game from a view on: the boxes' hidden second cards are
// weighed by how their players' calls fit them.
class DealerSearch {
public:
    explicit DealerSearch(const OichoKabuDealerView& view) : view_(view) {
        // Each staker's settlement for each second card, on the hand the
        // dealer holds and on each third card it may draw: the search meets
        // them again at every turn.
        const std::size_t n = view_.stakers.size();
        for (int box = 0; box < 4; ++box)
            for (int r = 1; r <= CardPool::kRanks; ++r) likelihood_[box][r] = Likelihood(box, r);
        std::vector<int> dealer = view_.dealer;
        Tabulate(dealer, now_, n);
        if (dealer.size() == 2) {
            for (int c = 1; c <= CardPool::kRanks; ++c) {
                dealer.push_back(c);
                Tabulate(dealer, drawn_[c], n);
                dealer.pop_back();
            }
        }
    }

    DecisionOdds Answers() {
        CardPool pool = view_.unseen;
        State s{view_.seconds, AwaitMask(), view_.dealer};
        DecisionOdds odds;
        for (const auto& st : view_.stakers) {
            if (!st.awaits) continue;
            odds.answers.push_back({kAnswerSettleFirst + st.player, SettleBox(pool, s, st.box)});
        }
        if (view_.mayDraw && s.dealer.size() == 2) odds.answers.push_back({kAnswerDraw, Draw(pool, s)});
        for (auto& a : odds.answers) a.odds = a.odds.Shares();
        return odds;
    }

private:
    struct State {
        std::array<int, 4> seconds;
        unsigned awaiting;  // bit per staker
        std::vector<int> dealer;
    };

    unsigned AwaitMask() const {
        unsigned m = 0;
        for (std::size_t i = 0; i < view_.stakers.size(); ++i)
            if (view_.stakers[i].awaits) m |= 1u << i;
        return m;
    }

    // How well a second card fits the calls of the box's players.
    double Likelihood(int box, int second) const {
        double l = 1;
        for (const auto& st : view_.stakers) {
            if (st.box != box || !st.followsRule) continue;
            switch (OichoKabuThirdCardRule(view_.firsts[box], second)) {
                case ThirdCardRule::MustDraw: l *= st.tookThird ? 1 : 0; break;
                case ThirdCardRule::MustStand: l *= st.tookThird ? 0 : 1; break;
                case ThirdCardRule::Choice: l *= 0.5; break;
            }
        }
        return l;
    }

    // f(second, weight) over the box's second card, known or weighed.
    template <class F>
    void ForEachSecond(CardPool& pool, const State& s, int box, F f) const {
        if (s.seconds[box] != 0) {
            f(s.seconds[box], 1.0, false);
            return;
        }
        double sum = 0;
        std::array<double, CardPool::kRanks + 1> w{};
        for (int r = 1; r <= CardPool::kRanks; ++r) {
            w[r] = pool.Count(r) * likelihood_[box][r];
            sum += w[r];
        }
        if (sum <= 0) {
            for (int r = 1; r <= CardPool::kRanks; ++r) w[r] = pool.Count(r);
            sum = pool.Total();
        }
        for (int r = 1; r <= CardPool::kRanks; ++r) {
            if (w[r] <= 0) continue;
            f(r, w[r] / sum, true);
        }
    }

    using Table = std::vector<std::array<Odds, CardPool::kRanks + 1>>;  // staker, second card

    void Tabulate(const std::vector<int>& dealer, Table& into, std::size_t n) const {
        into.assign(n, {});
        for (std::size_t i = 0; i < n; ++i) {
            const auto& st = view_.stakers[i];
            for (int second = 1; second <= CardPool::kRanks; ++second) {
                const std::array<int, 3> cards{view_.firsts[st.box], second, view_.thirds[st.box]};
                const std::span<const int> hand(cards.data(), view_.thirds[st.box] != 0 ? 3 : 2);
                const int r = CompareOichoKabu(dealer, hand, st.tookThird).result;
                into[i][second] = Odds::OfSettlement(true, r, r * PointsOf(st.units));
            }
        }
    }

    // The settlements of the box's waiting players with this second card.
    Odds SettleNow(const State& s, int box, int second) const {
        const Table& table = s.dealer.size() > view_.dealer.size() ? drawn_[s.dealer.back()] : now_;
        Odds o;
        for (std::size_t i = 0; i < view_.stakers.size(); ++i) {
            if (view_.stakers[i].box != box || !(s.awaiting & (1u << i))) continue;
            o.Add(table[i][second], 1);
        }
        return o;
    }

    unsigned Without(const State& s, int box) const {
        unsigned m = s.awaiting;
        for (std::size_t i = 0; i < view_.stakers.size(); ++i)
            if (view_.stakers[i].box == box) m &= ~(1u << i);
        return m;
    }

    Odds SettleBox(CardPool& pool, const State& s, int box) {
        Odds o;
        ForEachSecond(pool, s, box, [&](int second, double w, bool hidden) {
            if (hidden) pool.Remove(second);
            State next = s;
            next.seconds[box] = second;
            next.awaiting = Without(s, box);
            Odds here = SettleNow(s, box, second);
            here.Add(Value(pool, next), 1);
            o.Add(here, w);
            if (hidden) pool.Add(second);
        });
        return o;
    }

    Odds Draw(CardPool& pool, const State& s) {
        Odds o;
        ForEachCard(pool, [&](int c, double w) {
            State next = s;
            next.dealer.push_back(c);
            o.Add(Final(pool, next), w);
        });
        return o;
    }

    // With the hand final, the order of the settlements changes nothing.
    Odds Final(CardPool& pool, const State& s) {
        Odds o;
        for (int box = 0; box < 4; ++box) {
            if (Without(s, box) == s.awaiting) continue;
            ForEachSecond(pool, s, box, [&](int second, double w, bool) { o.Add(SettleNow(s, box, second), w); });
        }
        return o;
    }

    Odds Value(CardPool& pool, const State& s) {
        if (s.awaiting == 0) return {};
        const bool mayDraw = view_.mayDraw && s.dealer.size() == 2;
        if (!mayDraw) return Final(pool, s);
        Odds best = Draw(pool, s);
        for (int box = 0; box < 4; ++box) {
            if (Without(s, box) == s.awaiting) continue;
            const Odds o = SettleBox(pool, s, box);
            if (o.points > best.points + 1e-9) best = o;
        }
        return best;
    }

    const OichoKabuDealerView& view_;
    Table now_;
    std::array<Table, CardPool::kRanks + 1> drawn_;
    std::array<std::array<double, CardPool::kRanks + 1>, 4> likelihood_{};
};

}  // namespace

DecisionOdds OichoKabuDealerOdds(const OichoKabuDealerView& view) { return DealerSearch(view).Answers(); }

}  // namespace tsukimado
