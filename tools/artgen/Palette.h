#pragma once
// Reduction of a painted canvas to the 16 or 256 colours of a 4- or 8-bit
// bitmap. Transparent colours are reserved entries: only pixels painted in
// exactly that colour get them, and no opaque pixel is ever mapped to one,
// so a colour key finds exactly the intended pixels.
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/artgen/Canvas.h"

namespace tsukimado::art {

struct Indexed {
    int w = 0, h = 0;
    std::vector<Color> palette;
    std::vector<std::uint8_t> index;  // top-down, w * h
    Canvas ToCanvas() const;
};

struct QuantOptions {
    int colours = 256;               // 16 or 256
    std::vector<Color> fixed;        // entries that come first, chosen by hand
    std::vector<Color> reserved;     // key colours, used only by exactly matching pixels
    bool adaptive = true;            // fill the remaining entries by median cut
    bool dither = false;             // Floyd-Steinberg error diffusion
    float ditherStrength = 0.85f;
    std::function<bool(int, int)> ditherAt;  // when set, dither only where it is true
};

Indexed Quantise(const Canvas& c, const QuantOptions& o);

// Standard key colours.
constexpr Color kMagenta = Rgb(255, 0, 255);
constexpr Color kPureBlue = Rgb(0, 0, 255);
constexpr Color kBlack = Rgb(0, 0, 0);

inline bool SameColor(Color a, Color b) {
    return static_cast<int>(a.r + 0.5f) == static_cast<int>(b.r + 0.5f) &&
           static_cast<int>(a.g + 0.5f) == static_cast<int>(b.g + 0.5f) &&
           static_cast<int>(a.b + 0.5f) == static_cast<int>(b.b + 0.5f);
}

}  // namespace tsukimado::art
