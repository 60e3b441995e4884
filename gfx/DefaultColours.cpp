/*
 * Supplies the standard colour tables for bitmaps of 1, 4 and 8 bits and a separate halftone table
 * of 256 colours. The standard ones are parsed from text and the halftone one is calculated, each
 * on first use. The results live in function-level statics, so the returned pointers stay valid
 * while the program runs normally, and callers share the same data. Bitmap::Create copies 4 <<
 * bits bytes from a standard table, so the tables must keep 2, 16 and 256 entries.
 */
#include "gfx/DefaultColours.h"

#include <array>
#include <cstdlib>

namespace tsukimado {
namespace {

// Stored bytes of each entry: blue, green, red.
constexpr const char* kTable1 = "000000 FFFFFF";
constexpr const char* kTable4 =
    "000000 000080 008000 008080 800000 800080 808000 C0C0C0 808080 0000FF 00FF00 00FFFF FF0000 FF00FF FFFF00 FFFFFF";
// The number of words must match the N given to Parse. If words were missing, strtoul would find
// no digits and return 0, leaving the remaining entries black.
constexpr const char* kTable8 =
    "000000 800000 008000 808000 000080 800080 008080 C0C0C0 C0DCC0 A6CAF0 040404 080808 0C0C0C 111111 161616 1C1C1C "
    "222222 292929 555555 4D4D4D 424242 393939 FF7C80 FF5050 D60093 CCECFF EFD6C6 E7E7D6 ADA990 330000 660000 990000 "
    "CC0000 003300 333300 663300 993300 CC3300 FF3300 006600 336600 666600 996600 CC6600 FF6600 009900 339900 669900 "
    "999900 CC9900 FF9900 00CC00 33CC00 66CC00 99CC00 CCCC00 FFCC00 66FF00 99FF00 CCFF00 000033 330033 660033 990033 "
    "CC0033 FF0033 003333 333333 663333 993333 CC3333 FF3333 006633 336633 666633 996633 CC6633 FF6633 009933 339933 "
    "669933 999933 CC9933 FF9933 00CC33 33CC33 66CC33 99CC33 CCCC33 FFCC33 33FF33 66FF33 99FF33 CCFF33 FFFF33 000066 "
    "330066 660066 990066 CC0066 FF0066 003366 333366 663366 993366 CC3366 FF3366 006666 336666 666666 996666 CC6666 "
    "009966 339966 669966 999966 CC9966 FF9966 00CC66 33CC66 99CC66 CCCC66 FFCC66 00FF66 33FF66 99FF66 CCFF66 FF00CC "
    "CC00FF 009999 993399 990099 CC0099 000099 333399 660099 CC3399 FF0099 006699 336699 663399 996699 CC6699 FF3399 "
    "339999 669999 999999 CC9999 FF9999 00CC99 33CC99 66CC66 99CC99 CCCC99 FFCC99 00FF99 33FF99 66CC99 99FF99 CCFF99 "
    "FFFF99 0000CC 330099 6600CC 9900CC CC00CC 003399 3333CC 6633CC 9933CC CC33CC FF33CC 0066CC 3366CC 666699 9966CC "
    "CC66CC FF6699 0099CC 3399CC 6699CC 9999CC CC99CC FF99CC 00CCCC 33CCCC 66CCCC 99CCCC CCCCCC FFCCCC 00FFCC 33FFCC "
    "66FF99 99FFCC CCFFCC FFFFCC 3300CC 6600FF 9900FF 0033CC 3333FF 6633FF 9933FF CC33FF FF33FF 0066FF 3366FF 6666CC "
    "9966FF CC66FF FF66CC 0099FF 3399FF 6699FF 9999FF CC99FF FF99FF 00CCFF 33CCFF 66CCFF 99CCFF CCCCFF FFCCFF 33FFFF "
    "66FFCC 99FFFF CCFFFF FF6666 66FF66 FFFF66 6666FF FF66FF 66FFFF A50021 5F5F5F 777777 868686 969696 CBCBCB B2B2B2 "
    "D7D7D7 DDDDDD E3E3E3 EAEAEA F1F1F1 F8F8F8 FFFBF0 A0A0A4 808080 FF0000 00FF00 FFFF00 0000FF FF00FF 00FFFF FFFFFF";

template <int N>
std::array<RgbQuad, N> Parse(const char* text) {
    std::array<RgbQuad, N> out{};
    const char* p = text;
    for (int i = 0; i < N; ++i) {
        char* end = nullptr;
        unsigned long v = std::strtoul(p, &end, 16);
        // strtoul skips leading blanks and leaves end just behind the digits, so the next round
        // starts at the following word.
        p = end;
        // The first pair of digits is blue and the last red: 000080 becomes blue 0, green 0, red
        // 128.
        out[i] = RgbQuad{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                         static_cast<std::uint8_t>(v), 0};
    }
    return out;
}

std::array<RgbQuad, 256> MakeHalftone() {
    std::array<RgbQuad, 256> out{};
    // Counts through a cube of six levels per channel, blue fastest, so a colour lies at 36 * r +
    // 6 * g + b. Levels r = 1, g = 2, b = 3 give entry 51 with red 51, green 102 and blue 153. The
    // cube fills 216 entries.
    int i = 0;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                out[i++] = RgbQuad{static_cast<std::uint8_t>(b * 51), static_cast<std::uint8_t>(g * 51),
                                   static_cast<std::uint8_t>(r * 51), 0};
    // the remaining 40 entries: a grey ramp between the cube's greys
    for (int k = 0; i < 256; ++i, ++k) {
        // k runs from 0 to 39, so the greys climb from 6 through 12 up to exactly 255, rounded
        // down in between.
        auto v = static_cast<std::uint8_t>(6 + k * 249 / 39);
        out[i] = RgbQuad{v, v, v, 0};
    }
    return out;
}

}  // namespace

const RgbQuad* DefaultColourTable(int bits) {
    // The first call builds all three tables whichever depth is asked for, and the language
    // guarantees that this happens once even with several threads.
    static const auto t1 = Parse<2>(kTable1);
    static const auto t4 = Parse<16>(kTable4);
    static const auto t8 = Parse<256>(kTable8);
    switch (bits) {
        case 1: return t1.data();
        case 4: return t4.data();
        case 8: return t8.data();
        // Null means that the depth has no colour table, and Bitmap::Create takes it as the sign
        // to go on without one.
        default: return nullptr;
    }
}

const RgbQuad* HalftoneColourTable() {
    static const auto table = MakeHalftone();
    return table.data();
}

}  // namespace tsukimado
