#pragma once
// The 40-card deck shared by the three games: four cards of each rank 1 to
// 10, filled once per match and only ever permuted afterwards, plus the
// index of the next card to deal.
#include <array>
#include <span>

namespace tsukimado {

class GameRandom;

// Card values in hands and image indices: 1 to 10 a face, 11 the back, 0 an
// empty slot (or the background as an image), -1 a card being exchanged.
inline constexpr int kCardBack = 11;
inline constexpr int kNoCard = 0;
inline constexpr int kCardBeingExchanged = -1;

inline constexpr bool IsCardRank(int card) { return card >= 1 && card <= 10; }

class Deck {
public:
    static constexpr int kSize = 40;
    static constexpr int kShuffleSwaps = 1001;

    // Filled in order: 1, 1, 1, 1, 2, ..., 10, 10, 10, 10.
    Deck() { Fill(); }

    // Back to the unshuffled order, at the start of a match only.
    void Fill();

    // 1001 exchanges of Deck[draw mod 40] and Deck[draw mod 40], the first
    // draw for i, the second for j. Starts from the current order, so
    // successive shuffles compose. Leaves the position alone.
    void Shuffle(GameRandom& random);

    // Brings the given ranks to the front, in this order, by exchanges only,
    // so the deck still holds four of each rank; a rank with no card left
    // behind the front stops the arranging there. For set pieces and tests.
    void MoveToFront(std::span<const int> ranks);

    int operator[](int index) const { return cards_[index]; }
    const std::array<int, kSize>& Cards() const { return cards_; }

    int Position() const { return position_; }
    void SetPosition(int position) { position_ = position; }

    // The card at the position, which then moves on by one. A deal never
    // uses more than 25 cards; past the end it answers an empty slot
    // rather than reading outside the deck.
    int TakeNext();

private:
    std::array<int, kSize> cards_{};
    int position_ = 0;
};

// Where each game takes the cards of the start of a deal. Each Take* reads
// the fixed indices and leaves the position where the next card is dealt.

// Oicho-Kabu, in three steps of the deal.
inline constexpr int OichoKabuBoxFirstIndex(int box) { return box; }     // 0..3
inline constexpr int kOichoKabuDealerFirstIndex = 4;
inline constexpr int OichoKabuBoxSecondIndex(int box) { return 5 + box; }  // 5..8

std::array<int, 4> TakeOichoKabuBoxFirstCards(Deck& deck);   // position 4
int TakeOichoKabuDealerFirstCard(Deck& deck);                // position 5
std::array<int, 4> TakeOichoKabuBoxSecondCards(Deck& deck);  // position 9

// Kingo: seat s gets Deck[s] for s = 0..2, the dealer Deck[3]; position 4.
struct KingoOpening {
    std::array<int, 3> seatFirst{};
    int dealerFirst = 0;
};
KingoOpening TakeKingoFirstCards(Deck& deck);

// Sashikomi: seat s gets Deck[3s..3s+2], the dealer Deck[9..11]; position 12.
struct SashikomiOpening {
    std::array<std::array<int, 3>, 3> seats{};
    std::array<int, 3> dealer{};
};
SashikomiOpening TakeSashikomiCards(Deck& deck);

}  // namespace tsukimado
