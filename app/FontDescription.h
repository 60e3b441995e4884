#pragma once
// Fonts given by a short description: a face name, a size in tenths of a
// point and free style text in which words such as "太字" or "BOLD" switch on
// an effect ("標準|下線" is regular and underlined).
#include <string_view>

#include "gfx/GdiObjects.h"

namespace tsukimado {

// The face name is cut to 31 bytes (counted as the desktop's Shift-JIS
// bytes, never splitting a character); height holds the negated size in
// tenths, for CFont::CreatePointFontIndirect.
LogFont DescribeFont(std::string_view face, int tenthsOfPoint, std::string_view style);

// Replaces font's contents with the described font. False (and no font) on
// failure.
bool CreateDescribedFont(CFont& font, std::string_view face, int tenthsOfPoint, std::string_view style);

}  // namespace tsukimado
