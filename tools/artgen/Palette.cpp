/*
 * Turns a canvas into a palette and one palette index per pixel. Quantise lays the palette out in
 * a fixed order: hand-picked colours, colours derived from the picture, reserved keys, black
 * filler. The derived part comes from a coarse colour histogram, which MedianCut shrinks when it
 * has more cells than there are free entries. The pixels are then matched row by row against that
 * palette, optionally spreading the error of a match to its neighbours, while key pixels bypass
 * both the histogram and the matching.
 */
#include "tools/artgen/Palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace tsukimado::art {

Canvas Indexed::ToCanvas() const {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) c.Set(x, y, palette[index[static_cast<std::size_t>(y) * w + x]]);
    return c;
}

namespace {

// One occupied histogram cell: the colour at its middle and the number of pixels in it.
struct Bucket {
    std::array<int, 3> rgb;
    int count;
};

int Channel(const Bucket& b, int axis) { return b.rgb[axis]; }

// Median cut over 5-bit-per-channel buckets, weighted by pixel count.
std::vector<Color> MedianCut(std::vector<Bucket> buckets, int n) {
    struct Box {
        std::size_t begin, end;
    };
    // Boxes are half-open ranges of buckets that never overlap, so sorting within one leaves the
    // others intact.
    std::vector<Box> boxes{{0, buckets.size()}};
    if (buckets.empty() || n <= 0) return {};
    auto range = [&](const Box& b, int& axis) {
        int best = -1;
        for (int a = 0; a < 3; ++a) {
            int lo = 255, hi = 0;
            for (std::size_t i = b.begin; i < b.end; ++i) {
                lo = std::min(lo, Channel(buckets[i], a));
                hi = std::max(hi, Channel(buckets[i], a));
            }
            if (hi - lo > best) best = hi - lo, axis = a;
        }
        return best;
    };
    while (static_cast<int>(boxes.size()) < n) {
        // Split the box with the largest range times population.
        int pick = -1, pickAxis = 0;
        double pickScore = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin < 2) continue;
            int axis = 0;
            int r = range(boxes[i], axis);
            long pop = 0;
            for (std::size_t k = boxes[i].begin; k < boxes[i].end; ++k) pop += buckets[k].count;
            // The root damps the pixel count so that a large, nearly flat area doesn't win on size
            // alone: range 40 with 100 pixels scores 400, range 10 with 900 scores 300.
            double score = static_cast<double>(r) * std::sqrt(static_cast<double>(pop));
            if (score > pickScore) pickScore = score, pick = static_cast<int>(i), pickAxis = axis;
        }
        if (pick < 0) break;
        Box b = boxes[pick];
        std::sort(buckets.begin() + b.begin, buckets.begin() + b.end,
                  [&](const Bucket& p, const Bucket& q) { return p.rgb[pickAxis] < q.rgb[pickAxis]; });
        long total = 0;
        for (std::size_t k = b.begin; k < b.end; ++k) total += buckets[k].count;
        long acc = 0;
        std::size_t mid = b.begin + 1;
        // Cuts where half the pixels are reached, not half the buckets: counts 10, 1, 1 split
        // after the first. Stopping short of the last bucket leaves something on both sides, so
        // the weight w below is never zero.
        for (std::size_t k = b.begin; k < b.end - 1; ++k) {
            acc += buckets[k].count;
            mid = k + 1;
            if (acc * 2 >= total) break;
        }
        boxes[pick] = {b.begin, mid};
        boxes.push_back({mid, b.end});
    }
    std::vector<Color> out;
    for (const Box& b : boxes) {
        double r = 0, g = 0, bl = 0, w = 0;
        for (std::size_t k = b.begin; k < b.end; ++k) {
            r += buckets[k].rgb[0] * static_cast<double>(buckets[k].count);
            g += buckets[k].rgb[1] * static_cast<double>(buckets[k].count);
            bl += buckets[k].rgb[2] * static_cast<double>(buckets[k].count);
            w += buckets[k].count;
        }
        out.push_back({static_cast<float>(r / w), static_cast<float>(g / w), static_cast<float>(bl / w)});
    }
    return out;
}

float Dist2(Color a, Color b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    // Eyes are most sensitive to green, least to blue.
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

Color Rounded(Color c) {
    return {std::round(std::clamp(c.r, 0.0f, 255.0f)), std::round(std::clamp(c.g, 0.0f, 255.0f)),
            std::round(std::clamp(c.b, 0.0f, 255.0f))};
}

}  // namespace

Indexed Quantise(const Canvas& c, const QuantOptions& o) {
    Indexed out;
    out.w = c.W(), out.h = c.H();
    auto isReserved = [&](Color p) -> int {
        for (std::size_t k = 0; k < o.reserved.size(); ++k)
            if (SameColor(p, o.reserved[k])) return static_cast<int>(k);
        return -1;
    };

    std::vector<Color> pal;
    for (Color f : o.fixed) pal.push_back(Rounded(f));
    // With 256 colours, three fixed and one reserved, 252 are left for the picture's own colours.
    int free = o.colours - static_cast<int>(pal.size()) - static_cast<int>(o.reserved.size());
    if (o.adaptive && free > 0) {
        std::map<int, int> hist;
        for (int y = 0; y < c.H(); ++y)
            for (int x = 0; x < c.W(); ++x) {
                Color p = Clamp(c.At(x, y));
                if (isReserved(p) >= 0) continue;
                // Six bits per channel are kept, and the bucket's colour is the middle of its
                // cell, so 200, 100, 50 comes back as 202, 102, 50.
                int key = (static_cast<int>(p.r) >> 2) << 12 | (static_cast<int>(p.g) >> 2) << 6 |
                          (static_cast<int>(p.b) >> 2);
                ++hist[key];
            }
        std::vector<Bucket> buckets;
        for (auto [k, n] : hist)
            buckets.push_back({{((k >> 12) & 63) * 4 + 2, ((k >> 6) & 63) * 4 + 2, (k & 63) * 4 + 2}, n});
        if (static_cast<int>(buckets.size()) <= free) {
            for (const Bucket& b : buckets) pal.push_back(Rgb(b.rgb[0], b.rgb[1], b.rgb[2]));
        } else {
            for (Color m : MedianCut(buckets, free)) pal.push_back(Rounded(m));
        }
    }
    // Must be taken before the reserved entries go in: nearest uses it to skip exactly that
    // stretch of the palette.
    std::size_t opaqueCount = pal.size();
    std::vector<int> reservedIndex;
    for (Color r : o.reserved) {
        reservedIndex.push_back(static_cast<int>(pal.size()));
        pal.push_back(Rounded(r));
    }
    while (static_cast<int>(pal.size()) < o.colours) pal.push_back(Rgb(0, 0, 0));
    out.palette = pal;

    // Every opaque pixel takes the nearest non-reserved entry; a black filler
    // entry is fine to use since it is an opaque colour too.
    auto nearest = [&](Color p) {
        int best = 0;
        float bd = 1e30f;
        for (std::size_t k = 0; k < pal.size(); ++k) {
            if (k >= opaqueCount && k < opaqueCount + o.reserved.size()) continue;
            float d = Dist2(p, pal[k]);
            if (d < bd) bd = d, best = static_cast<int>(k);
        }
        return best;
    };

    out.index.assign(static_cast<std::size_t>(out.w) * out.h, 0);
    // Column x is kept at x + 1; the spare cell at each end lets the row below take error pushed
    // past the edge without a bounds test.
    std::vector<Color> err(static_cast<std::size_t>(out.w + 2) * 2);
    for (int y = 0; y < out.h; ++y) {
        std::vector<Color> next(static_cast<std::size_t>(out.w + 2));
        // Odd rows run right to left, and dir mirrors the weights to match, so the error doesn't
        // drift to one side.
        bool rtl = (y & 1) != 0;
        for (int i = 0; i < out.w; ++i) {
            int x = rtl ? out.w - 1 - i : i;
            Color p = Clamp(c.At(x, y));
            int r = isReserved(p);
            std::size_t at = static_cast<std::size_t>(y) * out.w + x;
            // A key pixel takes its own entry and drops whatever error reached it, so its colour
            // never shifts and it passes nothing on.
            if (r >= 0) {
                out.index[at] = static_cast<std::uint8_t>(reservedIndex[r]);
                continue;
            }
            Color want = p;
            bool dither = o.dither && (!o.ditherAt || o.ditherAt(x, y));
            if (dither) {
                Color e = err[x + 1];
                want = Clamp({p.r + e.r, p.g + e.g, p.b + e.b});
            }
            int k = nearest(want);
            out.index[at] = static_cast<std::uint8_t>(k);
            if (dither) {
                Color q = pal[k];
                // The error is measured from the clamped target, and a strength below 1 loses part
                // of it: 10 off at 0.75 spreads 7.5, of which 7/16, about 3.3, goes to the next
                // pixel.
                Color d = Scale({want.r - q.r, want.g - q.g, want.b - q.b}, o.ditherStrength);
                int dir = rtl ? -1 : 1;
                auto add = [](Color& t, Color v, float w) { t.r += v.r * w, t.g += v.g * w, t.b += v.b * w; };
                int xn = x + dir;
                if (xn >= 0 && xn < out.w && isReserved(Clamp(c.At(xn, y))) < 0) add(err[xn + 1], d, 7 / 16.0f);
                add(next[x - dir + 1], d, 3 / 16.0f);
                add(next[x + 1], d, 5 / 16.0f);
                add(next[x + dir + 1], d, 1 / 16.0f);
            }
        }
        // The finished row's errors are replaced by those gathered for the row below.
        for (std::size_t k = 0; k < next.size() && k < err.size(); ++k) err[k] = next[k];
    }
    return out;
}

}  // namespace tsukimado::art
