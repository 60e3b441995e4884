#pragma once
// The seats of Kingo and Sashikomi placed on the table (games/SeatedLayout.h):
// by their count and by who deals, each with its fan of cards, its coin and
// its stack of chips.
#include <array>

#include "games/DealFromDeck.h"
#include "games/SeatedLayout.h"
#include "rules/SeatedHands.h"

namespace tsukimado {

struct SeatRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const SeatRect&, const SeatRect&) = default;
};

// Where seat `seat` of `seatCount` lies (the point its fan is laid from).
CardPoint SeatPosition(int seatCount, int seat, bool humanDeals);
// The rectangle a seat's cards stay in, whatever their number.
SeatRect SeatRectangle(CardPoint at, bool humanDeals);
// The fan: card i of a seat at `at` holding n cards. Rows of four; the
// newest row stays at the same height (80, 40 or 0 pixels of lift for up to
// 4, 8 or 12 cards).
int FanLift(int n);
CardPoint FanCardAt(CardPoint at, int n, int i, bool humanDeals);
// Whether the n-th card (1-based) moves the rows already laid.
inline constexpr bool StartsFanRow(int n) { return n > 1 && (n - 1) % seated::kSeatFanRow == 0; }

struct KingoSeats : SeatedHands {
    std::array<CardPoint, kMaxSeats> position{};
    std::array<SeatRect, kMaxSeats> rect{};

    // No cards, no seats.
    void Clear();
    // The seats of this deal, with their positions and rectangles.
    void Assign(const MatchState& state);

    CardPoint CardAt(int seat, int i) const { return FanCardAt(position[seat], count[seat], i, humanDeals); }
    CardPoint CoinAt(int seat) const;
    // The first chip; further ones lie 6 pixels higher each.
    CardPoint ChipAt(int seat) const;
    // What a settlement restores: where the chips lie.
    SeatRect MarkRect(int seat) const;

private:
    int MarksEdge(int seat) const;
};

}  // namespace tsukimado
