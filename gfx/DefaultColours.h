#pragma once
// The default colour tables of new 1-, 4- and 8-bit images.
#include "gfx/GdiTypes.h"

namespace tsukimado {

// Entries in storage order (blue, green, red, 0); count is 2, 16 or 256,
// null for other depths.
const RgbQuad* DefaultColourTable(int bits);
// The 256-entry halftone table used as the palette of images without a table.
const RgbQuad* HalftoneColourTable();

}  // namespace tsukimado
