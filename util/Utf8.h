#pragma once
// The one UTF-8 decoder: every text of the program is UTF-8, and each reader
// of it (text drawing, line breaking, Shift-JIS widths) steps through it here.
#include <cstddef>
#include <string_view>

namespace tsukimado {

// Decodes the code point at pos and moves pos past it. A byte that does not
// begin a well-formed sequence (a stray continuation byte, a cut-off or
// overlong sequence, a surrogate, a value above U+10FFFF) gives U+FFFD and
// moves pos by one byte, so the bytes after it are read afresh.
char32_t DecodeUtf8(std::string_view s, std::size_t& pos);

}  // namespace tsukimado
