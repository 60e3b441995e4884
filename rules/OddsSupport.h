#pragma once
// Helpers the game engines share: walking the unseen ranks with their
// weights, and the points of a stake.
#include <cstddef>
#include <unordered_map>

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

// The same pools come back again and again (a deal's cards less a few): a
// caller keeps, per thread, the last `limit` results it counted by key.
template <class Key, class Value, class Count>
const Value& Remembered(std::unordered_map<Key, Value>& kept, std::size_t limit, Key key, Count count) {
    if (auto it = kept.find(key); it != kept.end()) return it->second;
    if (kept.size() >= limit) kept.clear();
    return kept.emplace(key, count()).first->second;
}

}  // namespace tsukimado
