#pragma once
// Bitmaps for the Board's tests, registered over the embedded ones: every
// picture the Board uses, at its catalogue size, filled with a pattern whose
// colours the tests can compute (ArtPixel), with magenta where the real art
// is transparent.
#include "gfx/GdiTypes.h"

namespace tsukimado::testart {

// Registers the pictures (once per process).
void Register();
// The colour of pixel (x, y) of a registered bitmap.
COLORREF ArtPixel(int id, int x, int y);
constexpr COLORREF kMagenta = 0xFF00FF;

}  // namespace tsukimado::testart
