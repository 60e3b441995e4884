#pragma once
// Row-oriented pixel work shared by the device context: fills, block copies
// with ternary raster operations, stretching. Rectangles are already clipped
// to the target; sources are in range.
#include <cstdint>
#include <vector>

#include "gfx/Bitmap.h"
#include "gfx/GdiTypes.h"

namespace tsukimado::raster {

// Whether a raster operation reads the source or the pattern.
bool UsesSource(std::uint32_t rop);
bool UsesPattern(std::uint32_t rop);
bool UsesDestination(std::uint32_t rop);

// Result of a ternary operation on raw pixel values.
std::uint32_t Rop3(unsigned code, std::uint32_t p, std::uint32_t s, std::uint32_t d);

void FillSolid(Bitmap& dst, const Rect& r, COLORREF colour);
void FillRop(Bitmap& dst, const Rect& r, COLORREF pattern, std::uint32_t rop);
// One horizontal run [x0, x1) of row y, already clipped.
void FillSpan(Bitmap& dst, int y, int x0, int x1, std::uint32_t raw);

// Copies the rectangle d of dst from src at (sx, sy) (d's size, in src's
// bounds). src may be dst itself; overlapping copies come out right.
void Blit(Bitmap& dst, const Rect& d, const Bitmap& src, int sx, int sy, std::uint32_t rop, COLORREF pattern);

// Blit of mask with SRCAND, then of src with SRCPAINT; mask is a 1-bit
// image of src's size, read at (sx, sy) too.
void MaskedBlit(Bitmap& dst, const Rect& d, const Bitmap& src, const Bitmap& mask, int sx, int sy);

// Maps the whole source rectangle s onto the whole destination rectangle d
// (both non-empty) and writes the part of d inside visible. Halftone
// averages the covered source area; otherwise the nearest pixel is taken.
void Stretch(Bitmap& dst, const Rect& d, const Rect& visible, const Bitmap& src, const Rect& s, std::uint32_t rop,
             COLORREF pattern, bool halftone);

// 24-bit pixels of a row widened to 32 bits, the fourth byte zero; source
// and destination never overlap. Every form this processor runs, the
// plainest first; Blit uses the last.
using RowConversion = void (*)(std::uint8_t* dst, const std::uint8_t* src, int pixels);
struct NamedRowConversion {
    const char* name;
    RowConversion convert;
};
std::vector<NamedRowConversion> Row24To32Variants();

}  // namespace tsukimado::raster
