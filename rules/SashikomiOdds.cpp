#include "rules/SashikomiOdds.h"

#include <cstdint>
#include <unordered_map>

#include "rules/ComputerPlayers.h"
#include "rules/OddsSupport.h"

namespace tsukimado {

namespace {

using ValueChances = std::array<double, 10>;

// The chance that a computer hand of value v gives up its candidate.
double ExchangeChance(int v) {
    if (v >= 8) return 0;
    if (v <= 3) return 1;
    return v <= 5 ? 2.0 / 3 : 4.0 / 5;
}

// f(a, b, c, weight) over the ordered hands of three unseen cards.
template <class F>
void ForEachHand(CardPool& pool, F f) {
    ForEachUnseen(pool, [&](int a, double wa) {
        ForEachUnseen(pool, [&](int b, double wb) {
            ForEachUnseen(pool, [&](int c, double wc) { f(a, b, c, wa * wb * wc); });
        });
    });
}

// The final value of a dealer that exchanges by the fixed rule.
ValueChances CountComputerDealerValues(CardPool& pool) {
    ValueChances v{};
    ForEachHand(pool, [&](int a, int b, int c, double w) {
        const int value = (a + b + c) % 10;
        const double p = ExchangeChance(value);
        if (p < 1) v[value] += w * (1 - p);
        if (p <= 0) return;
        const std::array<int, 3> hand{a, b, c};
        const int i = ExchangeCandidate(a, b, c);
        const int kept = (a + b + c - hand[i]);
        ForEachUnseen(pool, [&](int n, double wn) { v[(kept + n) % 10] += w * p * wn; });
    });
    return v;
}

const ValueChances& ComputerDealerValues(CardPool& pool) {
    thread_local std::unordered_map<std::uint32_t, ValueChances> kept;
    return Remembered(kept, 50000, pool.Key(), [&] { return CountComputerDealerValues(pool); });
}

Odds PlayerAgainst(const ValueChances& dealer, int value, int units) {
    Odds o;
    for (int d = 0; d < 10; ++d) {
        if (dealer[d] <= 0) continue;
        const int r = d >= value ? 1 : -1;
        o.Add(Odds::OfSettlement(false, r, -r * StakePoints(units)), dealer[d]);
    }
    return o;
}

}  // namespace

DecisionOdds SashikomiExchangeOdds(const SashikomiPlayerView& view) {
    CardPool pool = view.unseen;
    DecisionOdds odds;
    const int sum = view.hand[0] + view.hand[1] + view.hand[2];
    for (int i = 0; i < 3; ++i) {
        Odds o;
        ForEachUnseen(pool, [&](int n, double w) {
            const ValueChances& dealer = ComputerDealerValues(pool);
            o.Add(PlayerAgainst(dealer, (sum - view.hand[i] + n) % 10, view.units), w);
        });
        odds.answers.push_back({i, o});
    }
    const ValueChances& dealer = ComputerDealerValues(pool);
    odds.answers.push_back({kAnswerKeep, PlayerAgainst(dealer, sum % 10, view.units)});
    return odds;
}

namespace {

// The final value of a player's hand as the dealer may read it.
ValueChances CountSeatValues(CardPool& pool, const SashikomiDealerView::Seat& seat) {
    ValueChances v{};
    double sum = 0;
    if (seat.exchanged >= 0) {
        // The two cards kept, then the new one.
        ForEachUnseen(pool, [&](int x, double wx) {
            ForEachUnseen(pool, [&](int y, double wy) {
                std::array<int, 3> hand{};
                hand[seat.exchanged] = seat.discard;
                hand[(seat.exchanged + 1) % 3] = x;
                hand[(seat.exchanged + 2) % 3] = y;
                double l = 1;
                if (seat.followsRule) {
                    const int value = (hand[0] + hand[1] + hand[2]) % 10;
                    l = ExchangeCandidate(hand[0], hand[1], hand[2]) == seat.exchanged ? ExchangeChance(value) : 0;
                }
                if (l <= 0) return;
                ForEachUnseen(pool, [&](int n, double wn) {
                    v[(x + y + n) % 10] += wx * wy * l * wn;
                    sum += wx * wy * l * wn;
                });
            });
        });
    } else {
        ForEachHand(pool, [&](int a, int b, int c, double w) {
            const int value = (a + b + c) % 10;
            const double l = seat.followsRule ? 1 - ExchangeChance(value) : 1;
            v[value] += w * l;
            sum += w * l;
        });
    }
    if (sum > 0) {
        for (double& x : v) x /= sum;
    }
    return v;
}

const ValueChances& SeatValues(CardPool& pool, const SashikomiDealerView::Seat& seat) {
    thread_local std::unordered_map<std::uint64_t, ValueChances> kept;
    const std::uint64_t key = std::uint64_t{pool.Key()} << 8 | static_cast<std::uint64_t>(seat.exchanged + 1) << 5 |
                              static_cast<std::uint64_t>(seat.discard) << 1 | (seat.followsRule ? 1u : 0u);
    return Remembered(kept, 50000, key, [&] { return CountSeatValues(pool, seat); });
}

Odds DealerAgainst(const ValueChances& seat, int dealerValue, int units) {
    Odds o;
    for (int p = 0; p < 10; ++p) {
        if (seat[p] <= 0) continue;
        const int r = dealerValue >= p ? 1 : -1;
        o.Add(Odds::OfSettlement(true, r, r * StakePoints(units)), seat[p]);
    }
    return o;
}

// What each waiting seat brings the dealer: on this hand, or after giving up
// card i (the new card and the seats' hands counted from the same unseen
// cards).
struct Plans {
    std::vector<Odds> keep;                   // per seat
    std::array<std::vector<Odds>, 3> after;   // per card given up, per seat
};

Plans PlansOf(const SashikomiDealerView& view) {
    CardPool pool = view.unseen;
    Plans plans;
    const int n = static_cast<int>(view.seats.size());
    plans.keep.resize(n);
    for (auto& a : plans.after) a.resize(n);
    const int sum = view.dealer[0] + view.dealer[1] + view.dealer[2];
    for (int s = 0; s < n; ++s) {
        if (!view.seats[s].awaits) continue;
        plans.keep[s] = DealerAgainst(SeatValues(pool, view.seats[s]), sum % 10, view.seats[s].units);
    }
    if (!view.mayExchange) return plans;
    ForEachUnseen(pool, [&](int card, double w) {
        for (int s = 0; s < n; ++s) {
            if (!view.seats[s].awaits) continue;
            const ValueChances& seat = SeatValues(pool, view.seats[s]);
            for (int i = 0; i < 3; ++i)
                plans.after[i][s].Add(DealerAgainst(seat, (sum - view.dealer[i] + card) % 10, view.seats[s].units), w);
        }
    });
    return plans;
}

Odds SumOf(const std::vector<Odds>& seats, int except = -1) {
    Odds o;
    for (int s = 0; s < static_cast<int>(seats.size()); ++s)
        if (s != except) o.Add(seats[s], 1);
    return o;
}

Odds BetterOf(const Odds& a, const Odds& b) { return b.points > a.points + 1e-9 ? b : a; }

}  // namespace

DecisionOdds SashikomiDealerExchangeOdds(const SashikomiDealerView& view) {
    SashikomiDealerView offered = view;
    offered.mayExchange = true;
    const Plans plans = PlansOf(offered);
    DecisionOdds odds;
    for (int i = 0; i < 3; ++i) odds.answers.push_back({i, SumOf(plans.after[i]).Shares()});
    odds.answers.push_back({kAnswerKeep, SumOf(plans.keep).Shares()});
    return odds;
}

DecisionOdds SashikomiDealerMenuOdds(const SashikomiDealerView& view) {
    const Plans plans = PlansOf(view);
    DecisionOdds odds;
    for (int s = 0; s < static_cast<int>(view.seats.size()); ++s) {
        if (!view.seats[s].awaits) continue;
        Odds rest = SumOf(plans.keep, s);
        if (view.mayExchange)
            for (int i = 0; i < 3; ++i) rest = BetterOf(rest, SumOf(plans.after[i], s));
        Odds o = plans.keep[s];
        o.Add(rest, 1);
        odds.answers.push_back({kAnswerSettleFirst + view.seats[s].player, o.Shares()});
    }
    if (view.mayExchange) {
        Odds best = SumOf(plans.keep);
        for (int i = 0; i < 3; ++i) best = BetterOf(best, SumOf(plans.after[i]));
        odds.answers.push_back({kAnswerExchange, best.Shares()});
    }
    return odds;
}

}  // namespace tsukimado
