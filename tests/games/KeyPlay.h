#pragma once
// What the suites that play whole matches by keys share: a wait's focus
// stops as the keys see them, and how often the title has invited a choice.
#include <string>
#include <vector>

#include "board/ButtonTable.h"
#include "board/FocusStops.h"
#include "board/testing/BoardHarness.h"

namespace tsukimado::testing {

inline std::vector<FocusStop> StopsOf(const WaitInfo& w) {
    ButtonTable table;
    for (const ButtonInfo& b : w.buttons)
        table.Add(b.rect.left, b.rect.top, b.rect.right - b.rect.left + 1, b.rect.bottom - b.rect.top + 1, b.value,
                  b.kind);
    return FocusStops(table, w.mask);
}

inline int TitleInvitations(const BoardHarness& h) {
    int n = 0;
    for (const auto& t : h.Texts()) n += t.text == "　どうぞ御選び下さい、　";
    return n;
}

}  // namespace tsukimado::testing
