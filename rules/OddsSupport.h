#pragma once
// Helpers the game engines share: walking the unseen ranks with their
// weights, and the points of a stake.
#include "rules/MatchState.h"
#include "rules/Odds.h"

namespace tsukimado {

// Calls f(rank, weight) for each rank left in the pool (the card taken out
// of the pool meanwhile); the weights sum to 1.
template <class F>
void ForEachUnseen(CardPool& pool, F f) {
    const double n = pool.Total();
    if (n <= 0) return;
    for (int r = 1; r <= CardPool::kRanks; ++r) {
        const int c = pool.Count(r);
        if (c == 0) continue;
        pool.Remove(r);
        f(r, c / n);
        pool.Add(r);
    }
}

inline int StakePoints(int units) { return units * kPointsPerUnit; }

}  // namespace tsukimado
