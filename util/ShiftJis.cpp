/*
 * Measures, pads and cuts UTF-8 text by its width in Shift-JIS bytes. Decode steps through the
 * text one sequence at a time and CharWidth turns each step into one or two columns; the public
 * functions add these up. An invalid sequence advances by a single byte, so the loops always make
 * progress and look at the following bytes afresh.
 */
#include "util/ShiftJis.h"

#include <cstdint>

namespace tsukimado {
namespace {

// Length of the UTF-8 sequence at text[i] and its code point; an invalid
// or cut-off sequence is one byte long with code point 0xFFFD.
std::size_t Decode(std::string_view text, std::size_t i, char32_t& code) {
    auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    std::uint8_t lead = byte(i);
    std::size_t length;
    char32_t min;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        min = 0x10000;
    } else {
        code = 0xFFFD;
        return 1;
    }
    // Checked before the continuation bytes are read, so a sequence cut off at the end never reads
    // past the text.
    if (i + length > text.size()) {
        code = 0xFFFD;
        return 1;
    }
    for (std::size_t k = 1; k < length; ++k) {
        std::uint8_t next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            code = 0xFFFD;
            return 1;
        }
        code = (code << 6) | (next & 0x3F);
    }
    // Rejects overlong forms, surrogates and values beyond Unicode: C1 81 decodes to 0x41, below
    // the two-byte minimum 0x80, and so counts as two stray bytes.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        code = 0xFFFD;
        return 1;
    }
    return length;
}

int CharWidth(char32_t code, std::size_t length) {
    // The length decides, not the code: a real U+FFFD in the text is three bytes long and takes
    // two columns, while a stray byte takes one.
    if (length == 1) return 1;  // ASCII or a stray byte
    if (code >= 0xFF61 && code <= 0xFF9F) return 1;
    return 2;
}

std::string Padded(std::string_view utf8, int width, bool spacesFirst) {
    // One kanji in a width of 6 gets 4 spaces; a zero or negative width adds none.
    int pad = width - ShiftJisWidth(utf8);
    if (pad <= 0) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size() + static_cast<std::size_t>(pad));
    if (!spacesFirst) out.append(utf8);
    out.append(static_cast<std::size_t>(pad), ' ');
    if (spacesFirst) out.append(utf8);
    return out;
}

}  // namespace

int ShiftJisWidth(std::string_view utf8) {
    int width = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t code;
        std::size_t length = Decode(utf8, i, code);
        width += CharWidth(code, length);
        i += length;
    }
    return width;
}

std::string AlignRightShiftJis(std::string_view utf8, int width) {
    return Padded(utf8, width, true);
}

std::string AlignLeftShiftJis(std::string_view utf8, int width) {
    return Padded(utf8, width, false);
}

std::string_view ShiftJisPrefix(std::string_view utf8, int maxWidth) {
    int width = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t code;
        std::size_t length = Decode(utf8, i, code);
        int w = CharWidth(code, length);
        // With maxWidth 2, "a" followed by a kanji stops at 1 + 2 = 3 and gives "a". The result is
        // a view into the caller's text.
        if (width + w > maxWidth) break;
        width += w;
        i += length;
    }
    return utf8.substr(0, i);
}

}  // namespace tsukimado
