#pragma once
// How many times larger the main window is shown: the largest whole number
// whose whole window fits in nine tenths of the display's usable area, at
// most kMaxScale.
#include "gfx/GdiTypes.h"

namespace tsukimado {

struct ScaleChoice {
    int scale = 1;
    bool reduced = false;  // the requested scale did not fit
};

// usable: the display's usable area in pixels (empty when unknown: the
// request stands); requested: 0 for the best fit. Never below 1.
ScaleChoice ChooseWindowScale(Size window, Size usable, int requested);

}  // namespace tsukimado
