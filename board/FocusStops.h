#pragma once
// The focus stops of a wait and the mark that shows the focused one.
//
// The mark frames only its stop. Round each stop of plain rectangles (a
// name of the title, a card, a box) it is a ring 3 pixels wide, 5 off the
// stop at its sides and 2 above and below, or 2 off all round, or 2 wide
// and 1 off where that is all the room; a round lettered
// button gets a round ring hugging it, and a text line an underline. Where
// a neighbour's face or the stop's own line leaves no gap, that part of the
// mark is left out rather than drawn over them. Each mark is light with a
// dark edge, so that it reads on the side panel's black and on every cloth.
// A stop that is the whole play area gets no ring but a caption saying what
// Return or a click does there.
#include <vector>

#include "board/ButtonTable.h"
#include "gfx/GdiTypes.h"

namespace tsukimado {

// One entry of a stop: a lettered button is round, anything else a
// rectangle.
struct FocusPart {
    Rect rect;
    bool round = false;
    friend bool operator==(const FocusPart&, const FocusPart&) = default;
};

struct FocusStop {
    int value = 0;
    ButtonRect hit;                // the first entry with the value: where a press lands
    Rect box;                      // round every entry with the value
    std::vector<FocusPart> parts;  // each entry with the value
};

// The live entries of the table that mask accepts, one stop per value, in
// reading order (rows from the top, each row from the left).
std::vector<FocusStop> FocusStops(const ButtonTable& table, int mask);

struct FocusMark {
    std::vector<Rect> light, dark;  // painted in this order
    bool caption = false;           // the whole play area: a caption instead

    bool IsEmpty() const { return light.empty() && dark.empty() && !caption; }
    Rect Bounds() const;
    friend bool operator==(const FocusMark&, const FocusMark&) = default;
};

inline constexpr COLORREF kFocusLight = Rgb(255, 214, 0);
inline constexpr COLORREF kFocusDark = Rgb(40, 16, 0);

// The mark of stops[focused], kept clear of the other stops.
FocusMark MarkAround(const std::vector<FocusStop>& stops, std::size_t focused);

}  // namespace tsukimado
