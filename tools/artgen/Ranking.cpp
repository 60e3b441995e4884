// The end of a match: a daytime landscape after a win (136), a moonlit night
// otherwise (137), the lacquered ranking frame (177) and its two banners.
#include <cmath>

#include "tools/artgen/Art.h"
#include "tools/artgen/Text.h"
#include "util/Language.h"

namespace tsukimado::art {

namespace {

// Size of both landscapes. Ridge and PineTree are tied to it, so they fit Day and Night but not
// the smaller canvases of Frame and Banner.
constexpr int kW = 640, kH = 400;

// Layered mountain ridge height at x.
float Ridge(std::uint32_t seed, float x, float base, float amp, int cells) {
    // Rows count downwards, so more noise lifts the ridge: base 262, amp 40 and noise 0.5 give row
    // 242.
    return base - amp * TileFbm(seed, x, 0, kW, 1, cells, 1, 4);
}

// The foot of the trunk is at (x, y) and s scales the whole tree, so at 1.6 the trunk's tip is 96
// pixels up. The pads are painted last, over the wood. Day's pines run past both side edges, where
// the canvas-sized masks cut them off.
void PineTree(Canvas& c, float x, float y, float s, Color trunk, Color needles) {
    c.Paint(LineMask(kW, kH, x, y, x + 6 * s, y - 60 * s, 5 * s), trunk);
    c.Paint(LineMask(kW, kH, x + 4 * s, y - 40 * s, x + 40 * s, y - 52 * s, 3 * s), trunk);
    c.Paint(LineMask(kW, kH, x + 5 * s, y - 52 * s, x - 30 * s, y - 66 * s, 3 * s), trunk);
    struct Pad {
        float dx, dy, rx, ry;
    } pads[] = {{44, -56, 26, 8}, {-32, -70, 24, 8}, {8, -72, 22, 9}, {22, -44, 16, 6}};
    for (const Pad& p : pads) {
        float cx = x + p.dx * s, cy = y + p.dy * s, rx = p.rx * s, ry = p.ry * s;
        // Scaling the ellipse distance by ry brings it roughly to pixels, and the larger of the
        // two distances keeps only what lies inside both shapes. With ry 12.8 the pad ends 3.84
        // pixels under its centre.
        c.Paint(Mask::FromSdf(kW, kH, [=](float px, float py) {
                    float d = std::hypot((px - cx) / rx, (py - cy) / ry) - 1.0f;
                    // Flat underside of the pine's cloud-like pads.
                    return std::max(d * ry, py - cy - ry * 0.3f);
                }),
                needles);
    }
}

Canvas Day() {
    Canvas c(kW, kH);
    c.Shade([&](int x, int y) {
        float t = y / 230.0f;
        Color sky = Mix(Rgb(70, 130, 210), Rgb(200, 226, 246), std::clamp(t, 0.0f, 1.0f));
        // Sampling y 2.2 times as fast squashes the clouds into flat banks. They show where the
        // noise passes 0.55, undimmed down to row 46 and fading to nothing at row 276.
        float cloud = TileFbm(201, x, y * 2.2f, kW, kH * 3, 6, 6, 4);
        cloud = std::clamp((cloud - 0.55f) * 3.0f, 0.0f, 1.0f) * std::clamp(1.2f - t, 0.0f, 1.0f);
        return Mix(sky, Rgb(252, 252, 250), cloud);
    });
    c.Paint(CircleMask(kW, kH, 585, 48, 28), Rgb(255, 244, 200));
    c.Paint(CircleMask(kW, kH, 585, 48, 46), Rgb(255, 250, 220), 0, 0, 0.25f);
    // Fuji in the distance.
    std::vector<float> fuji = {60, 260, 290, 46, 318, 40, 346, 46, 580, 260};
    c.PaintWith(PolygonMask(kW, kH, fuji), [](int, int y) {
        return Mix(Rgb(110, 130, 180), Rgb(80, 110, 150), std::clamp((y - 40) / 220.0f, 0.0f, 1.0f));
    });
    // The cap reuses the summit's three points, and its outer ends at rows 80 and 82 lie just
    // inside the slopes, so no snow hangs off the outline. If one polygon moves, the other must
    // follow.
    std::vector<float> snow = {254, 80, 290, 46, 318, 40, 346, 46, 384, 82, 364, 88, 348, 76, 332, 92, 318, 78,
                               304, 94, 288, 80, 272, 90};
    c.Paint(PolygonMask(kW, kH, snow), Rgb(250, 250, 252));
    // Green hills, then the sea and a sandy shore.
    for (int x = 0; x < kW; ++x) {
        float h1 = Ridge(211, x, 262, 40, 5);
        for (int y = static_cast<int>(h1); y < 300; ++y) c.Set(x, y, Mix(Rgb(70, 130, 80), Rgb(40, 96, 60), (y - h1) / 40.0f));
    }
    for (int y = 280; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // The waterline swings between rows 320 and 360. Crests show only where the sine
            // passes 0.93, about an eighth of each period, and climb one row for every six
            // columns.
            float shore = 340 + 20 * std::sin(x / 90.0f);
            if (y < 300) continue;
            if (y < shore) {
                float wave = std::sin(x * 0.15f + y * 0.9f) > 0.93f ? 0.35f : 0.0f;
                c.Set(x, y, Mix(Mix(Rgb(40, 110, 170), Rgb(70, 150, 200), (y - 300) / 40.0f), Rgb(240, 250, 255), wave));
            } else {
                c.Set(x, y, Mix(Rgb(226, 206, 160), Rgb(200, 176, 126), (y - shore) / 60.0f));
            }
        }
    // A red torii on the shore and pines to the left.
    const Color vermilion = Rgb(210, 50, 30);
    // Drawn after the sea and sand, which set their pixels outright and would erase it.
    c.FillRect(560, 300, 566, 372, vermilion);
    c.FillRect(600, 300, 606, 372, vermilion);
    c.Paint(PolygonMask(kW, kH, {546, 292, 620, 292, 626, 284, 540, 284}), Rgb(40, 30, 30));
    c.FillRect(550, 304, 616, 309, vermilion);
    PineTree(c, 48, 392, 1.6f, Rgb(64, 40, 28), Rgb(18, 52, 32));
    PineTree(c, 622, 396, 0.9f, Rgb(64, 40, 28), Rgb(22, 60, 36));
    return c;
}

Canvas Night() {
    Canvas c(kW, kH);
    c.Shade([&](int x, int y) {
        float t = y / 300.0f;
        Color sky = Mix(Rgb(6, 10, 36), Rgb(30, 40, 90), std::clamp(t, 0.0f, 1.0f));
        // The glow is a bell curve around the moon's centre: its weight is 0.5 there and about
        // 0.18 at 140 pixels.
        float glow = std::exp(-std::pow(std::hypot(x - 572.0f, y - 56.0f) / 140.0f, 2.0f));
        return Mix(sky, Rgb(90, 100, 150), 0.5f * glow);
    });
    Rng rng(301);
    for (int i = 0; i < 220; ++i) {
        float x = rng.Range(0, kW), y = rng.Range(0, 240);
        // Keeps stars off the moon and its brightest glow. A skipped star draws no brightness or
        // size from rng, so changing this distance also changes the stars after it.
        if (std::hypot(x - 572, y - 56) < 70) continue;
        float b = rng.Range(0.4f, 1.0f);
        c.Paint(CircleMask(kW, kH, x, y, rng.Range(0.4f, 1.1f)), Rgb(255, 250, 220), 0, 0, b);
    }
    // The full moon with faint maria.
    c.PaintWith(CircleMask(kW, kH, 572, 56, 36), [&](int x, int y) {
        float m = TileFbm(303, x, y, kW, kH, 40, 25, 3);
        return Mix(Rgb(255, 248, 214), Rgb(220, 210, 170), std::clamp((m - 0.5f) * 2.5f, 0.0f, 1.0f));
    });
    // Thin clouds across the moon.
    for (int y = 30; y < 100; ++y)
        for (int x = 470; x < 640; ++x) {
            // The clouds go over the finished moon; the cap of 0.6, reached at noise 0.8, lets it
            // show through.
            float n = TileFbm(305, x * 0.5f, y * 3.0f, kW, kH * 3, 8, 8, 3);
            float a = std::clamp((n - 0.6f) * 3.0f, 0.0f, 0.6f);
            c.Blend(x, y, Rgb(120, 120, 160), a);
        }
    // Two ridges of dark mountains and a still lake with the moon's path.
    for (int x = 0; x < kW; ++x) {
        // Both ridges stop at row 320, where the lake starts; the near one is set second and hides
        // the far one where they overlap.
        float far = Ridge(311, x, 270, 70, 4), nearH = Ridge(313, x, 300, 50, 6);
        for (int y = static_cast<int>(far); y < 320; ++y) c.Set(x, y, Rgb(22, 28, 60));
        for (int y = static_cast<int>(nearH); y < 320; ++y) c.Set(x, y, Rgb(12, 16, 36));
    }
    for (int y = 320; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Color water = Mix(Rgb(14, 20, 50), Rgb(6, 8, 24), (y - 320) / 80.0f);
            // The reflection is centred on the moon's column, and its fall-off widens towards the
            // viewer, from 14 pixels at row 320 to 53.5 at row 399.
            float path = std::exp(-std::pow((x - 572.0f) / (14.0f + (y - 320) * 0.5f), 2.0f));
            float ripple = std::sin(y * 1.7f + std::sin(x * 0.05f) * 2.0f) > 0.2f ? 1.0f : 0.3f;
            c.Set(x, y, Mix(water, Rgb(240, 230, 180), 0.7f * path * ripple));
        }
    // A pavilion with a round, lit window at the lake's edge, and a pine.
    const Color dark = Rgb(8, 8, 16);
    c.FillRect(0, 250, 100, 322, dark);
    // The points at x -10 lie outside the picture, so the roofs look cut by its left edge. Wall
    // and roofs share one colour, which hides their overlaps.
    c.Paint(PolygonMask(kW, kH, {-10, 254, 116, 254, 92, 224, -10, 224}), dark);
    c.Paint(PolygonMask(kW, kH, {-10, 226, 80, 226, 62, 206, -10, 206}), dark);
    const float wx = 50, wy = 284;
    Mask window = CircleMask(kW, kH, wx, wy, 22);
    c.Paint(window, Rgb(250, 200, 110));
    c.Paint(RingMask(kW, kH, wx, wy, 22, 1.5f), Rgb(40, 24, 10));
    for (int k = -1; k <= 1; ++k) {
        Mask bars = LineMask(kW, kH, wx + k * 11.0f, wy - 22, wx + k * 11.0f, wy + 22, 1.5f);
        bars.Union(LineMask(kW, kH, wx - 22, wy + k * 11.0f, wx + 22, wy + k * 11.0f, 1.5f));
        c.Paint(bars.Intersect(window), Rgb(60, 34, 14));
    }
    PineTree(c, 590, 400, 1.5f, dark, dark);
    return c;
}

Canvas Frame() {
    const int w = 420, h = 222;
    Canvas c(w, h);
    c.Shade([&](int x, int y) {
        float g = TileFbm(401, x, y, w, h, 10, 5, 3) - 0.5f;
        return Clamp(Scale(Rgb(150, 30, 22), 1.0f + 0.25f * g));
    });
    auto frame = [&](float x0, float y0, float x1, float y1, float t, Color col) {
        Mask m = BoxMask(w, h, x0, y0, x1, y1);
        m.Subtract(BoxMask(w, h, x0 + t, y0 + t, x1 - t, y1 - t));
        c.Paint(m, col);
    };
    frame(0, 0, w, h, 2, Rgb(60, 30, 10));
    frame(2, 2, w - 2, h - 2, 2, ink::kGold);
    frame(7, 7, w - 7, h - 7, 1, ink::kDarkGold);
    // Inner black field where the rows are written.
    c.FillRect(16, 40, w - 16, h - 14, Rgb(8, 6, 6));
    frame(14, 38, w - 14, h - 12, 2, ink::kGold);
    // Gold corner fittings with a small flower.
    for (int k = 0; k < 4; ++k) {
        // The low bit of k picks the right side and the next one the bottom: k = 2 gives (15,
        // 208), bottom left. Dividing by 1.41, about the root of two, makes the diamond's distance
        // a true one across its slanted edges.
        float cx = k % 2 ? w - 15.0f : 15.0f, cy = k / 2 ? h - 14.0f : 14.0f;
        c.Paint(Mask::FromSdf(w, h, [=](float x, float y) { return (std::fabs(x - cx) + std::fabs(y - cy)) / 1.41f - 8; }),
                ink::kGold);
        c.Paint(CircleMask(w, h, cx, cy, 3), Rgb(150, 30, 22));
        c.Paint(CircleMask(w, h, cx, cy, 1.4f), ink::kLightGold);
    }
    // Maki-e waves along the top band, leaving the headline's place free.
    for (int x = 20; x < w - 20; ++x) {
        if (x > 118 && x < 302) continue;
        for (int y = 12; y < 34; ++y) {
            // Two parallel lines, 6 rows apart, wave 3 rows either way with a period of about 25
            // pixels.
            float v = std::sin(x * 0.25f) * 3 + 23;
            float d = std::fabs(y - v);
            if (d < 0.8f || std::fabs(y - v + 6) < 0.6f) c.Blend(x, y, ink::kGold, 0.8f);
        }
    }
    return c;
}

Canvas Banner(const char* words) {
    const int w = 166, h = 21;
    Canvas c(w, h);
    c.Shade([&](int, int y) {
        float t = std::fabs(y - 10.0f) / 10.0f;
        return Mix(Rgb(200, 36, 28), Rgb(120, 14, 12), t * t);
    });
    Mask border = BoxMask(w, h, 0, 0, w, h);
    border.Subtract(BoxMask(w, h, 1, 1, w - 1, h - 1));
    c.Paint(border, ink::kGold);
    Mask inner = BoxMask(w, h, 2, 2, w - 2, h - 2);
    inner.Subtract(BoxMask(w, h, 3, 3, w - 3, h - 3));
    c.Paint(inner, ink::kDarkGold);
    // Brush-written; the English twins' Latin words keep the serif face.
    const bool english = EnglishEdition();
    Mask text = CentredText(w, h, w / 2.0f, 10.5f, words, english ? FontSpec{15, kMincho} : FontSpec{18, kBrush});
    Mask bold = Emboldened(text, english ? 0.5f : 0.6f);
    c.Paint(bold.Shifted(1, 1), Rgb(60, 6, 6));
    c.Paint(bold, ink::kLightGold);
    int x0, y0, x1, y1;
    text.Bounds(x0, y0, x1, y1);
    // The stars follow the ends of the words, so a longer text moves them outwards; on the left,
    // the outer radius of 6.5 leaves a gap of 7.5 pixels.
    for (float sx : {x0 - 14.0f, x1 + 13.0f}) {
        std::vector<float> star;
        for (int k = 0; k < 10; ++k) {
            // Ten points 36 degrees apart, alternating between radius 6.5 and 2.6, make five tips;
            // starting a quarter turn back puts one at the top.
            float a = -1.5707963f + k * 0.6283185f, r = k % 2 ? 2.6f : 6.5f;
            star.push_back(sx + std::cos(a) * r);
            star.push_back(10.5f + std::sin(a) * r);
        }
        c.Paint(PolygonMask(w, h, star), ink::kYellow);
    }
    return c;
}

}  // namespace

// The landscapes have 16 colours and so diffuse more of the error than the frame with its 256. The
// English run calls this too, with a sink whose list has 178 and 179 but not 136, 137 or 177.
void PaintRanking(AssetSink& out) {
    QuantOptions pic;
    pic.dither = true;
    pic.ditherStrength = 0.75f;
    out.Reduce(136, 4, Day(), pic);
    out.Reduce(137, 4, Night(), pic);
    QuantOptions frame;
    frame.dither = true;
    frame.ditherStrength = 0.4f;
    out.Reduce(177, 8, Frame(), frame);
    out.Rgb(178, Banner("上位入賞"));
    out.Rgb(179, Banner("最高得点獲得"));
}

}  // namespace tsukimado::art
