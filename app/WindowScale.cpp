#include "app/WindowScale.h"

#include <algorithm>
#include <cstdint>

#include "app/CommandLine.h"

namespace tsukimado {

namespace {

int LargestFit(int window, int usable) {
    // window * n <= 0.9 * usable, in whole numbers.
    return static_cast<int>((static_cast<std::int64_t>(usable) * 9) / (static_cast<std::int64_t>(window) * 10));
}

}  // namespace

ScaleChoice ChooseWindowScale(Size window, Size usable, int requested) {
    if (window.cx <= 0 || window.cy <= 0 || usable.cx <= 0 || usable.cy <= 0)
        return {std::max(requested, 1), false};
    const int fit =
        std::clamp(std::min(LargestFit(window.cx, usable.cx), LargestFit(window.cy, usable.cy)), 1, kMaxScale);
    if (requested <= 0) return {fit, false};
    if (requested > fit) return {fit, true};
    return {requested, false};
}

}  // namespace tsukimado
