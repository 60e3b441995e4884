/*
 * Turns a face name, a size and style words into a font. DescribeFont looks for each effect on its
 * own, so the order of the words and what separates them do not matter, and words it does not
 * know, such as "標準", change nothing. CreateDescribedFont builds the font from that result.
 */
#include "app/FontDescription.h"

#include <array>
#include <string>

#include "util/ShiftJis.h"

namespace tsukimado {

namespace {

constexpr int kFaceNameBytes = 31;

// ASCII letters only: bytes of multi-byte characters keep their values, so
// Japanese words are found as written.
std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// A plain substring search: a word also counts inside a longer one.
bool ContainsAny(const std::string& text, std::initializer_list<std::string_view> words) {
    for (std::string_view w : words) {
        if (text.find(w) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

LogFont DescribeFont(std::string_view face, int tenthsOfPoint, std::string_view style) {
    LogFont lf;
    // 90 tenths, nine points, is stored as -90.
    lf.height = -tenthsOfPoint;
    lf.charSet = 1;  // the default character set
    lf.faceName = std::string(ShiftJisPrefix(face, kFaceNameBytes));
    // The style is compared in capitals, so "Bold" and "bold" both match; ASCII words in the lists
    // below must be written in capitals.
    const std::string upper = UpperCase(style);
    if (ContainsAny(upper, {"太字", "ボールド", "BOLD"})) lf.weight = 700;
    if (ContainsAny(upper, {"イタリック", "斜体", "ITALIC"})) lf.italic = true;
    if (ContainsAny(upper, {"下線", "アンダーライン", "UNDERLINE"})) lf.underline = true;
    if (ContainsAny(upper, {"取り消し線", "取消線", "取消し線", "STRIKEOUT"})) lf.strikeOut = true;
    return lf;
}

bool CreateDescribedFont(CFont& font, std::string_view face, int tenthsOfPoint, std::string_view style) {
    // The old font goes first, so a failure cannot leave it in use.
    font.DeleteObject();
    return font.CreatePointFontIndirect(DescribeFont(face, tenthsOfPoint, style)) != 0;
}

}  // namespace tsukimado
