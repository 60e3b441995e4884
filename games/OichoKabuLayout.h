#pragma once
// Where Oicho-Kabu draws on the table. Box k lies at x = 60 + 100k; the
// players sit at the top when the human deals and at the bottom when a
// computer player deals, so every item has a place for each side.
#include "games/DealFromDeck.h"

namespace tsukimado::oichokabu {

inline constexpr int BoxX(int box) { return 60 + 100 * box; }

struct SideLayout {
    CardPoint boxCard[3];  // box 0's first, second and third card; +100 per box
    bool cardsInverted;    // DrawCardInverted for the boxes' cards
    int markY;             // coin of stack position 0; the marks' rectangle starts here
    int markStep;          // per stack position (negative: upwards)
    int chipOffsetY;       // first chip below the coin's top
    int labelOffsetY;      // call label below the coin's top
    CardPoint dealerCard[3];
    bool dealerInverted;
};

// The human deals: players' coins upwards from y 85, the dealer's cards at
// the bottom.
inline constexpr SideLayout kHumanDeals{
    {{60, 160}, {40, 140}, {20, 120}}, true, 85, -40, 14, 6, {{190, 300}, {240, 300}, {290, 300}}, false};
// A computer player deals: coins downwards from y 284, the dealer's cards
// at the top, upside down.
inline constexpr SideLayout kComputerDeals{
    {{60, 160}, {80, 180}, {100, 200}}, false, 284, 40, 14, 4, {{210, 20}, {160, 20}, {110, 20}}, true};

inline constexpr const SideLayout& LayoutFor(bool humanDeals) { return humanDeals ? kHumanDeals : kComputerDeals; }

inline constexpr CardPoint BoxCardAt(const SideLayout& side, int box, int n) {
    return {side.boxCard[n].x + 100 * box, side.boxCard[n].y};
}
inline constexpr int CoinX(int box) { return 100 * box + 40; }
inline constexpr int ChipX(int box) { return 100 * box + 70; }
inline constexpr int LabelX(int box) { return 100 * box + 102; }
inline constexpr int MarkY(const SideLayout& side, int stack) { return side.markY + side.markStep * stack; }
// The coin, the chips and the call label of one player lie in this height
// from MarkY, across 100 pixels from CoinX.
inline constexpr int kMarkWidth = 100;
inline constexpr int kMarkHeight = 32;
inline constexpr int kCallLabelWidth = 40;

// The choose and plus-ten arrows under the boxes, and the strip they blink in.
inline constexpr int kArrowY = 244;
inline constexpr int kArrowStripLeft = 60, kArrowStripRight = 459, kArrowStripBottom = 280;
// Everything below the boxes when the human stakes, cleared after it.
inline constexpr int kStakeAreaBottom = 399;
// The human's box buttons cover the whole box.
inline constexpr int kBoxButtonY = 160, kBoxButtonWidth = 47, kBoxButtonHeight = 119;
inline constexpr int kBoxButtonValue = 100;  // + box

}  // namespace tsukimado::oichokabu
