// The five table cloths. Each is built from noise and weave patterns whose
// periods divide the tile, so the tiled table shows no seams.
#include <cmath>

#include "tools/artgen/Art.h"

namespace tsukimado::art {

namespace {

// Felt: soft clouds of fibre over fine grain.
Canvas Felt(int w, int h, Color base, std::uint32_t seed, float cloud, float grain) {
    Canvas c(w, h);
    c.Shade([&](int x, int y) {
        float n = TileFbm(seed, x, y, w, h, 5, h == w ? 5 : 4, 4) - 0.5f;
        float f = TileFbm(seed + 7, x, y, w, h, 20, h == w ? 20 : 14, 2) - 0.5f;
        float g = Hash01(seed + 13, x, y) - 0.5f;
        float k = 1.0f + cloud * n + 0.5f * cloud * f + grain * g;
        return Clamp(Scale(base, k));
    });
    return c;
}

// Plain weave of 2-pixel threads: warp and weft alternate over and under.
float Weave(int x, int y) {
    int cx = x / 2, cy = y / 2;
    bool warpOver = ((cx + cy) & 1) == 0;
    // Each thread is brightest along its middle.
    float along = warpOver ? (x % 2 == 0 ? 0.9f : 1.0f) : (y % 2 == 0 ? 0.9f : 1.0f);
    return (warpOver ? 1.04f : 0.95f) * along;
}

Canvas Indigo() {
    const int w = 100, h = 70;
    const Color base = Rgb(34, 52, 104), light = Rgb(140, 160, 196);
    Canvas c(w, h);
    c.Shade([&](int x, int y) {
        float n = TileFbm(31, x, y, w, h, 5, 4, 3) - 0.5f;
        float g = Hash01(37, x, y) - 0.5f;
        Color col = Scale(base, Weave(x, y) * (1.0f + 0.35f * n + 0.10f * g));
        // Kasuri: the blurred white crosses of resist-dyed thread, 4 by 2 per tile.
        float px = std::fmod(x + 0.5f, 25.0f) - 12.5f, py = std::fmod(y + 0.5f, 35.0f) - 17.5f;
        if ((x / 25) % 2) py = std::fmod(y + 17.5f + 0.5f, 35.0f) - 17.5f;  // staggered columns
        float bar = std::min(std::max(std::fabs(px) - 4.0f, std::fabs(py) - 1.0f),
                             std::max(std::fabs(px) - 1.0f, std::fabs(py) - 4.0f));
        float ragged = (Hash01(41, x / 2, y) - 0.5f) * 1.6f;
        float k = std::clamp(0.8f - (bar + ragged) * 0.6f, 0.0f, 1.0f) * 0.55f;
        return Clamp(Mix(col, light, k));
    });
    return c;
}

Canvas Twill() {
    const int w = 100, h = 70;
    const Color base = Rgb(92, 56, 30);
    Canvas c(w, h);
    c.Shade([&](int x, int y) {
        // A 5-step twill: diagonal ribs climbing to the right.
        int d = ((x + y) % 5 + 5) % 5;
        float rib = d == 0 ? 0.78f : d == 1 ? 1.08f : d == 2 ? 1.12f : d == 3 ? 1.0f : 0.92f;
        float n = TileFbm(51, x, y, w, h, 4, 4, 3) - 0.5f;
        float slub = TileNoise(53, x, y, w, h, 50, 7) - 0.5f;  // uneven thread along the weft
        float g = Hash01(57, x, y) - 0.5f;
        return Clamp(Scale(base, rib * (1.0f + 0.28f * n + 0.16f * slub + 0.08f * g)));
    });
    return c;
}

// Seigaiha: overlapping fans of rings, radius 10, rows every 5 pixels.
Canvas Waves() {
    const int w = 100, h = 70;
    const Color base = Rgb(62, 30, 84), line = Rgb(112, 74, 140);
    Canvas c(w, h);
    c.Shade([&](int x, int y) {
        float acc = 0.0f;
        for (int sy = 0; sy < 3; ++sy)
            for (int sx = 0; sx < 3; ++sx) {
                float px = x + (sx + 0.5f) / 3, py = y + (sy + 0.5f) / 3;
                // The topmost fan: the row with the largest centre still covering the point.
                float ring = -1;
                for (int j = static_cast<int>(std::floor(py / 5)) + 2; j >= static_cast<int>(std::floor(py / 5)) - 2; --j) {
                    float cy = 5.0f * j;
                    float off = (((j % 2) + 2) % 2) * 10.0f;
                    float cx = std::round((px - off) / 20.0f) * 20.0f + off;
                    float d = std::hypot(px - cx, py - cy);
                    if (d < 10.0f) {
                        ring = d;
                        break;
                    }
                }
                if (ring >= 0) {
                    float r = std::fmod(ring, 3.0f);
                    if (r > 2.2f || ring > 9.3f) acc += 1.0f;
                }
            }
        float a = acc / 9.0f;
        float n = TileFbm(61, x, y, w, h, 5, 7, 2) - 0.5f;
        float g = Hash01(67, x, y) - 0.5f;
        Color col = Scale(base, 1.0f + 0.22f * n + 0.08f * g);
        return Clamp(Mix(col, line, a * 0.75f));
    });
    return c;
}

}  // namespace

void PaintCloths(AssetSink& out) {
    // 200: the plain dark green felt the table shows first.
    QuantOptions o;
    o.dither = true;
    o.ditherStrength = 0.6f;
    out.Reduce(200, 8, Felt(100, 100, Rgb(30, 86, 46), 11, 0.30f, 0.12f), o);
    out.Rgb(201, Felt(100, 70, Rgb(150, 26, 30), 21, 0.26f, 0.12f));  // hi-mosen red felt
    out.Rgb(202, Indigo());
    out.Rgb(203, Twill());
    out.Rgb(204, Waves());
}

}  // namespace tsukimado::art
