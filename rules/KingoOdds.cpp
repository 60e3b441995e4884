#include "rules/KingoOdds.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <map>
#include <string>

#include "rules/ComputerPlayers.h"
#include "rules/HandValues.h"
#include "rules/OddsSupport.h"

namespace tsukimado {

namespace {

// A computer hand's chance to take a card at this total.
double DrawChance(int total) {
    if (total >= 15) return 0;
    if (total <= 10) return 1;
    return 1.0 / (total - 8);
}

std::string KeyOf(std::vector<int> cards) {
    std::sort(cards.begin(), cards.end());
    return std::string(cards.begin(), cards.end());
}

// The dealer's final hands as the comparison tells them apart: kuppin or
// shippin, a two-card 16, a total 2 to 15, or over 15.
constexpr int kPinClass = 0;
constexpr int kSixteenClass = 1;
constexpr int kBustClass = 17;
constexpr int kClasses = 18;
using DealerClasses = std::array<double, kClasses>;

int ClassOf(const std::vector<int>& dealer) {
    if (IsPinHand(dealer)) return kPinClass;
    if (IsTwoCardSixteen(dealer)) return kSixteenClass;
    if (IsKingoBust(dealer)) return kBustClass;
    return HandTotal(dealer) + 1;
}

// A hand of each class, for the comparison.
const std::vector<int>& HandOfClass(int c) {
    static const auto hands = [] {
        std::array<std::vector<int>, kClasses> h;
        h[kPinClass] = {4, 1};
        h[kSixteenClass] = {8, 8};
        h[kBustClass] = {10, 10, 10};
        h[3] = {1, 1};
        for (int t = 3; t <= 15; ++t) h[t + 1] = t <= 12 ? std::vector<int>{1, 1, t - 2} : std::vector<int>{3, 3, t - 6};
        return h;
    }();
    return hands[c];
}

// How a fixed-rule dealer ends from the pool: on its two cards (when the
// player it meets is settled before it draws), and after its draws.
struct DealerEnds {
    DealerClasses two{}, played{};
};

void DealerDraws(CardPool& pool, std::vector<int>& dealer, double weight, DealerClasses& into) {
    const double p = DrawChance(HandTotal(dealer));
    if (p < 1) into[ClassOf(dealer)] += weight * (1 - p);
    if (p <= 0) return;
    ForEachUnseen(pool, [&](int c, double w) {
        dealer.push_back(c);
        DealerDraws(pool, dealer, weight * p * w, into);
        dealer.pop_back();
    });
}

DealerEnds CountDealerEnds(CardPool& pool) {
    DealerEnds ends;
    std::vector<int> dealer;
    ForEachUnseen(pool, [&](int d1, double w1) {
        dealer.push_back(d1);
        ForEachUnseen(pool, [&](int d2, double w2) {
            dealer.push_back(d2);
            ends.two[ClassOf(dealer)] += w1 * w2;
            if (KingoDealerStandsOnTwo(dealer)) {
                ends.played[ClassOf(dealer)] += w1 * w2;
            } else {
                DealerDraws(pool, dealer, w1 * w2, ends.played);
            }
            dealer.pop_back();
        });
        dealer.pop_back();
    });
    return ends;
}

const DealerEnds& DealerEndsFrom(CardPool& pool) {
    thread_local std::unordered_map<std::uint32_t, DealerEnds> kept;
    return Remembered(kept, 20000, pool.Key(), [&] { return CountDealerEnds(pool); });
}

// A player's hand against the dealer's fixed play from its two unseen cards.
class PlayerSearch {
public:
    explicit PlayerSearch(const KingoPlayerView& view) : points_(StakePoints(view.units)) {}

    Odds Stand(CardPool& pool, const std::vector<int>& hand) {
        const std::string key = KeyOf(hand);
        if (auto it = stand_.find(key); it != stand_.end()) return it->second;
        const DealerEnds& ends = DealerEndsFrom(pool);
        // A hand over 15 is settled before the dealer draws.
        const DealerClasses& classes = IsKingoBust(hand) ? ends.two : ends.played;
        Odds o;
        for (int c = 0; c < kClasses; ++c) {
            if (classes[c] <= 0) continue;
            const int r = CompareKingo(HandOfClass(c), hand).result;
            o.Add(Odds::OfSettlement(false, r, -r * points_), classes[c]);
        }
        stand_[key] = o;
        return o;
    }

    // The best of drawing and standing; a total of 15 or more stands.
    Odds Best(CardPool& pool, std::vector<int>& hand) {
        const Odds stand = Stand(pool, hand);
        if (HandTotal(hand) >= 15) return stand;
        const Odds draw = Draw(pool, hand);
        return draw.points > stand.points + 1e-9 ? draw : stand;
    }

    Odds Draw(CardPool& pool, std::vector<int>& hand) {
        const std::string key = KeyOf(hand);
        if (auto it = draw_.find(key); it != draw_.end()) return it->second;
        Odds o;
        ForEachUnseen(pool, [&](int c, double w) {
            hand.push_back(c);
            o.Add(Best(pool, hand), w);
            hand.pop_back();
        });
        draw_[key] = o;
        return o;
    }

private:
    int points_;
    std::map<std::string, Odds> stand_, draw_;
};

}  // namespace

DecisionOdds KingoDrawOdds(const KingoPlayerView& view) {
    PlayerSearch search(view);
    CardPool pool = view.unseen;
    std::vector<int> hand = view.hand;
    DecisionOdds odds;
    if (HandTotal(hand) < 15) odds.answers.push_back({kAnswerDraw, search.Draw(pool, hand)});
    odds.answers.push_back({kAnswerStand, search.Stand(pool, hand)});
    return odds;
}

double KingoBustChance(const CardPool& unseen, const std::vector<int>& hand) {
    CardPool pool = unseen;
    std::vector<int> h = hand;
    double bust = 0;
    ForEachUnseen(pool, [&](int c, double w) {
        h.push_back(c);
        if (IsKingoBust(h)) bust += w;
        h.pop_back();
    });
    return bust;
}

namespace {

class DealerSearch {
public:
    explicit DealerSearch(const KingoDealerView& view) : view_(view) {
        // Each seat's settlement for each first card against each kind of
        // final dealer hand, met again at every turn of the search.
        results_.resize(view_.seats.size());
        for (std::size_t i = 0; i < view_.seats.size(); ++i) {
            for (int first = 1; first <= CardPool::kRanks; ++first) {
                std::vector<int> hand{first};
                hand.insert(hand.end(), view_.seats[i].shown.begin(), view_.seats[i].shown.end());
                for (int c = 0; c < kClasses; ++c) {
                    const int r = CompareKingo(HandOfClass(c), hand).result;
                    results_[i][first][c] = Odds::OfSettlement(true, r, r * StakePoints(view_.seats[i].units));
                }
            }
        }
    }

    DecisionOdds Answers() {
        CardPool pool = view_.unseen;
        State s{view_.dealer, AwaitMask(), {}};
        for (std::size_t i = 0; i < view_.seats.size(); ++i) s.firsts[i] = view_.seats[i].first;
        DecisionOdds odds;
        if (view_.settlesOneByOne) {
            for (std::size_t i = 0; i < view_.seats.size(); ++i) {
                if (!(s.awaiting & (1u << i))) continue;
                odds.answers.push_back({kAnswerSettleFirst + view_.seats[i].player, SettleSeat(pool, s, static_cast<int>(i))});
            }
        } else {
            odds.answers.push_back({kAnswerStand, Final(pool, s)});
        }
        odds.answers.push_back({kAnswerDraw, Draw(pool, s)});
        for (auto& a : odds.answers) a.odds = a.odds.Shares();
        return odds;
    }

private:
    struct State {
        std::vector<int> dealer;
        unsigned awaiting;
        std::array<int, 4> firsts;
    };

    unsigned AwaitMask() const {
        unsigned m = 0;
        for (std::size_t i = 0; i < view_.seats.size(); ++i)
            if (view_.seats[i].awaits) m |= 1u << i;
        return m;
    }

    // How well a first card fits the stop of a seat that drew by the rule.
    double Likelihood(const KingoDealerView::Seat& seat, int first) const {
        if (!seat.followsRule) return 1;
        double l = 1;
        int total = first;
        for (int c : seat.shown) {
            l *= DrawChance(total);
            total += c;
        }
        return l * (1 - DrawChance(total));
    }

    template <class F>
    void ForEachFirst(CardPool& pool, const State& s, int seat, F f) const {
        if (s.firsts[seat] != 0) {
            f(s.firsts[seat], 1.0, false);
            return;
        }
        std::array<double, CardPool::kRanks + 1> w{};
        double sum = 0;
        for (int r = 1; r <= CardPool::kRanks; ++r) {
            w[r] = pool.Count(r) * Likelihood(view_.seats[seat], r);
            sum += w[r];
        }
        if (sum <= 0) {
            for (int r = 1; r <= CardPool::kRanks; ++r) w[r] = pool.Count(r);
            sum = pool.Total();
        }
        for (int r = 1; r <= CardPool::kRanks; ++r)
            if (w[r] > 0) f(r, w[r] / sum, true);
    }

    Odds SettleWith(const State& s, int seat, int first) const { return results_[seat][first][ClassOf(s.dealer)]; }

    Odds SettleSeat(CardPool& pool, const State& s, int seat) {
        Odds o;
        ForEachFirst(pool, s, seat, [&](int first, double w, bool hidden) {
            if (hidden) pool.Remove(first);
            State next = s;
            next.awaiting &= ~(1u << seat);
            next.firsts[seat] = first;
            Odds here = SettleWith(s, seat, first);
            here.Add(Value(pool, next), 1);
            o.Add(here, w);
            if (hidden) pool.Add(first);
        });
        return o;
    }

    Odds Final(CardPool& pool, const State& s) const {
        Odds o;
        for (std::size_t i = 0; i < view_.seats.size(); ++i) {
            if (!(s.awaiting & (1u << i))) continue;
            ForEachFirst(pool, s, static_cast<int>(i),
                         [&](int first, double w, bool) { o.Add(SettleWith(s, static_cast<int>(i), first), w); });
        }
        return o;
    }

    Odds Draw(CardPool& pool, const State& s) {
        Odds o;
        ForEachUnseen(pool, [&](int c, double w) {
            State next = s;
            next.dealer.push_back(c);
            o.Add(Value(pool, next), w);
        });
        return o;
    }

    std::string KeyOf(const State& s) const {
        std::string key = tsukimado::KeyOf(s.dealer);
        key += static_cast<char>(100 + s.awaiting);
        for (int f : s.firsts) key += static_cast<char>(f);
        return key;
    }

    Odds Value(CardPool& pool, const State& s) {
        if (s.awaiting == 0) return {};
        // Over 15 the dealer settles everyone left.
        if (HandTotal(s.dealer) > 15) return Final(pool, s);
        const std::string key = KeyOf(s);
        if (auto it = memo_.find(key); it != memo_.end()) return it->second;
        Odds best = Final(pool, s);
        if (view_.settlesOneByOne) {
            best = {};
            bool any = false;
            for (std::size_t i = 0; i < view_.seats.size(); ++i) {
                if (!(s.awaiting & (1u << i))) continue;
                const Odds o = SettleSeat(pool, s, static_cast<int>(i));
                if (!any || o.points > best.points + 1e-9) best = o;
                any = true;
            }
        }
        const Odds draw = Draw(pool, s);
        if (draw.points > best.points + 1e-9) best = draw;
        memo_[key] = best;
        return best;
    }

    const KingoDealerView& view_;
    std::map<std::string, Odds> memo_;
    std::vector<std::array<std::array<Odds, kClasses>, CardPool::kRanks + 1>> results_;
};

}  // namespace

DecisionOdds KingoDealerOdds(const KingoDealerView& view) { return DealerSearch(view).Answers(); }

}  // namespace tsukimado
