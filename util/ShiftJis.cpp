#include "util/ShiftJis.h"

#include "util/Utf8.h"

namespace tsukimado {
namespace {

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
        const std::size_t start = i;
        const char32_t code = DecodeUtf8(utf8, i);
        width += CharWidth(code, i - start);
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
        std::size_t next = i;
        const char32_t code = DecodeUtf8(utf8, next);
        const int w = CharWidth(code, next - i);
        if (width + w > maxWidth) break;
        width += w;
        i = next;
    }
    return utf8.substr(0, i);
}

}  // namespace tsukimado
