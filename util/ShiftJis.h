#pragma once
// Text is UTF-8 everywhere, but some layouts are counted in Shift-JIS bytes
// ("%6s", the 20-byte hand names, the guide's text lengths). These helpers
// give those counts: ASCII and half-width katakana (U+FF61 to U+FF9F) take
// one byte, every other character two. A byte that is not valid UTF-8 counts
// as one character of one byte.
#include <cstddef>
#include <string>
#include <string_view>

namespace tsukimado {

int ShiftJisWidth(std::string_view utf8);

// Like "%*s": spaces in front until the text is width bytes wide. Text that
// is already as wide or wider comes back unchanged.
std::string AlignRightShiftJis(std::string_view utf8, int width);
// Like "%-*s": spaces after the text.
std::string AlignLeftShiftJis(std::string_view utf8, int width);
// The longest leading run of whole characters at most maxWidth bytes wide
// (like "%.*s" on Shift-JIS text, never splitting a character).
std::string_view ShiftJisPrefix(std::string_view utf8, int maxWidth);

}  // namespace tsukimado
