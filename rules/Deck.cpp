/*
 * Keeps the deck as a permutation plus a deal position. The Take functions for an opening read
 * fixed indices, whatever the position was, and then set it just past the cards read, so that
 * TakeNext carries on from there. The three Oicho-Kabu steps have to run in deal order, because
 * each one overwrites the position.
 */
#include "rules/Deck.h"

#include <utility>

#include "util/GameRandom.h"

namespace tsukimado {

void Deck::Fill() {
    for (int j = 0; j < kSize; ++j) cards_[j] = j / 4 + 1;
}

void Deck::Shuffle(GameRandom& random) {
    for (int n = 0; n < kShuffleSwaps; ++n) {
        // Two separate statements fix which draw goes to i and which to j. When both are equal the
        // swap changes nothing but still counts.
        const int i = random.Next() % kSize;
        const int j = random.Next() % kSize;
        const int held = cards_[i];
        cards_[i] = cards_[j];
        cards_[j] = held;
    }
}

void Deck::MoveToFront(std::span<const int> ranks) {
    int front = 0;
    for (int rank : ranks) {
        if (front >= kSize) return;
        // Searching from front onwards leaves the cards already placed alone, so a repeated rank
        // finds another copy.
        int at = front;
        while (at < kSize && cards_[at] != rank) ++at;
        if (at == kSize) return;
        std::swap(cards_[front], cards_[at]);
        ++front;
    }
}

int Deck::TakeNext() {
    if (position_ < 0 || position_ >= kSize) return kNoCard;
    return cards_[position_++];
}

std::array<int, 4> TakeOichoKabuBoxFirstCards(Deck& deck) {
    std::array<int, 4> cards{};
    for (int box = 0; box < 4; ++box) cards[box] = deck[OichoKabuBoxFirstIndex(box)];
    deck.SetPosition(4);
    return cards;
}

int TakeOichoKabuDealerFirstCard(Deck& deck) {
    deck.SetPosition(kOichoKabuDealerFirstIndex + 1);
    return deck[kOichoKabuDealerFirstIndex];
}

std::array<int, 4> TakeOichoKabuBoxSecondCards(Deck& deck) {
    std::array<int, 4> cards{};
    for (int box = 0; box < 4; ++box) cards[box] = deck[OichoKabuBoxSecondIndex(box)];
    deck.SetPosition(9);
    return cards;
}

KingoOpening TakeKingoFirstCards(Deck& deck) {
    KingoOpening opening;
    for (int s = 0; s < 3; ++s) opening.seatFirst[s] = deck[s];
    opening.dealerFirst = deck[3];
    deck.SetPosition(4);
    return opening;
}

SashikomiOpening TakeSashikomiCards(Deck& deck) {
    SashikomiOpening opening;
    for (int s = 0; s < 3; ++s)
        for (int k = 0; k < 3; ++k) opening.seats[s][k] = deck[3 * s + k];
    for (int k = 0; k < 3; ++k) opening.dealer[k] = deck[9 + k];
    deck.SetPosition(12);
    return opening;
}

}  // namespace tsukimado
