#pragma once
// Where the deck lies for each dealer, the stack drawn there, and the fixed
// steps of moving one card from the deck to the table. The steps run on
// whatever drives the board (the game script): it needs SaveArea(x, y, w,
// h), RestoreArea(), Wait(ms) and PlaySound(slot, mode); what is shown at
// the deck and at the destination differs per use, so the caller passes
// both as callables.
#include <array>

#include "res/ResourceIds.h"
#include "rules/Deck.h"

namespace tsukimado {

struct CardPoint {
    int x = 0;
    int y = 0;
};

struct DeckPlace {
    CardPoint card;  // top left of the card shown at the deck
    // The three backs drawn at the start of each deal, in drawing order,
    // with DrawCardInverted when stackInverted, else DrawCard.
    std::array<CardPoint, 3> stack;
    bool stackInverted;
    // A face shown at this deck: FlipCardInverted when true, else FlipCard.
    // The players sit at the top of the table when the human deals.
    bool faceFlipInverted;
};

// The lower deck (128, 292) when the human deals, the upper deck (272, 28)
// when a computer player deals.
inline constexpr DeckPlace kLowerDeck{{128, 292}, {{{124, 304}, {122, 302}, {120, 300}}}, false, true};
inline constexpr DeckPlace kUpperDeck{{272, 28}, {{{284, 24}, {282, 22}, {280, 20}}}, true, false};

inline constexpr const DeckPlace& DeckPlaceFor(bool humanDeals) {
    return humanDeals ? kLowerDeck : kUpperDeck;
}

inline constexpr int kDeckAreaWidth = 47;
inline constexpr int kDeckAreaHeight = 79;
inline constexpr int kDealShowMs = 300;
inline constexpr int kDealSoundDelayMs = 100;
inline constexpr int kDealPlacedMs = 300;

// The three backs of the deck, drawn at the start of each deal.
template <class Board>
void DrawDeckStack(Board& board, const DeckPlace& deck) {
    for (const CardPoint& at : deck.stack) {
        if (deck.stackInverted) {
            board.DrawCardInverted(at.x, at.y, kCardBack);
        } else {
            board.DrawCard(at.x, at.y, kCardBack);
        }
    }
}

// A card dealt face up, turned over the deck picture at the deck.
template <class Board>
void FlipFaceAtDeck(Board& board, const DeckPlace& deck, int rank) {
    if (deck.faceFlipInverted) {
        board.FlipCardInverted(deck.card.x, deck.card.y, rank, 0);
    } else {
        board.FlipCard(deck.card.x, deck.card.y, rank, 0);
    }
}

// One card from the deck to its place: the deck area is saved, the card
// shown there (its back, or its face flipped over the deck picture), the
// deck picture restored, the deal sound played once, then the card drawn
// at its destination.
template <class Board, class ShowAtDeck, class DrawAtDestination>
void DealFromDeck(Board& board, const DeckPlace& deck, ShowAtDeck&& showAtDeck,
                  DrawAtDestination&& drawAtDestination) {
    board.SaveArea(deck.card.x, deck.card.y, kDeckAreaWidth, kDeckAreaHeight);
    showAtDeck();
    board.Wait(kDealShowMs);
    board.RestoreArea();
    board.PlaySound(kDealSound, 0);
    board.Wait(kDealSoundDelayMs);
    drawAtDestination();
    board.Wait(kDealPlacedMs);
}

}  // namespace tsukimado
