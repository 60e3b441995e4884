/*
 * Seats the players who are not dealing and collects cards in fixed-size hands. With dealer 1 and
 * nobody bankrupt, players 0, 2 and 3 get seats 0, 1 and 2, and seatOf and playerOf map both ways.
 */
#include "rules/SeatedHands.h"

#include "rules/Deck.h"

namespace tsukimado {

void SeatedHands::AssignSeats(const MatchState& state) {
    humanDeals = state.HumanDeals();
    seatCount = 0;
    seatOf.fill(-1);
    playerOf.fill(-1);
    for (int p = 0; p < kPlayerCount; ++p) {
        if (!state.Plays(p) || seatCount >= kMaxSeats) continue;
        seatOf[p] = seatCount;
        playerOf[seatCount] = p;
        ++seatCount;
    }
}

int SeatedHands::AddCard(int seat, int card) {
    if (count[seat] < kMaxSeatCards) cards[seat][count[seat]++] = card;
    return count[seat];
}

int SeatedHands::AddDealerCard(int card) {
    if (dealerCount < kMaxSeatCards) dealerCards[dealerCount++] = card;
    return dealerCount;
}

int SeatedHands::Total(int seat) const {
    int total = 0;
    for (int card : Hand(seat)) {
        // Entries that IsCardRank rejects stay in the hand and its count but add nothing.
        if (IsCardRank(card)) total += card;
    }
    return total;
}

}  // namespace tsukimado
