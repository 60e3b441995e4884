/*
 * Keeps the accounts of one match: settlements move points between a player and the dealer and
 * count toward whether the deal passes. StartDeal must come before the settlements, because
 * CountRunAndCheckPass reads the dealerNonLosses they add up. Nothing here sets a bankrupt flag;
 * NextNewBankrupt only finds the player, and the caller marks it.
 */
#include "rules/MatchState.h"

#include <cstdlib>

namespace tsukimado {

int FirstDealerOf(const std::array<int, kPlayerCount>& drawn) {
    int dealer = 0;
    for (int p = 1; p < kPlayerCount; ++p) {
        if (drawn[p] < drawn[dealer]) dealer = p;
    }
    return dealer;
}

void MatchState::StartMatch() {
    deal = 0;
    deck.Fill();
    deck.SetPosition(0);
    runLength = 0;
    dealerNonLosses = 0;
    points.fill(kStartingPoints);
    bankrupt.fill(0);
    settled.fill(0);
    stakeUnits.fill(0);
    lots.fill(0);
}

void MatchState::StartDeal() {
    settled.fill(0);
    stakeUnits.fill(0);
    dealerNonLosses = 0;
}

int MatchState::AmountOf(int player, int result) const {
    // A result of -2 on a stake of 3 units gives 2 * 3 * 10 = 60; Settle takes the direction from
    // the sign.
    return std::abs(result) * stakeUnits[player] * kPointsPerUnit;
}

int MatchState::Settle(int player, int result) {
    settled[player] = 1;
    const int amount = AmountOf(player, result);
    if (result > 0) {
        points[dealer] += amount;
        points[player] -= amount;
    } else if (result < 0) {
        points[dealer] -= amount;
        points[player] += amount;
    }
    // A draw moves no points but still counts as a non-loss.
    if (result >= 0) ++dealerNonLosses;
    return amount;
}

int MatchState::NextNewBankrupt(int from) const {
    for (int p = from < 0 ? 0 : from; p < kPlayerCount; ++p) {
        if (!bankrupt[p] && points[p] <= 0) return p;
    }
    return -1;
}

bool MatchState::CountRunAndCheckPass() {
    ++runLength;
    return bankrupt[dealer] || dealerNonLosses == 0 || runLength >= kMaxDealerRun;
}

int MatchState::PassDeal() {
    runLength = 0;
    int steps = 0;
    // Steps before testing, so dealer 3 tries player 0 first; the step limit ends the loop when
    // all four are bankrupt.
    do {
        dealer = (dealer + 1) % kPlayerCount;
        ++steps;
    } while (bankrupt[dealer] && steps < kPlayerCount);
    return dealer;
}

int MatchState::Leader() const {
    int leader = 0;
    for (int p = 1; p < kPlayerCount; ++p) {
        if (points[p] > points[leader]) leader = p;
    }
    return leader;
}

}  // namespace tsukimado
