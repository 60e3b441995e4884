// The caption bar's faces (314), its icon (315) and the guide's picture of
// the help button (155); the program icon (128) and the hand cursors (251,
// 250, 139). Cursors and the icon are 32x32, 24 bits, magenta where clear.
#include <cmath>

#include "tools/artgen/Art.h"
#include "tools/artgen/Text.h"

namespace tsukimado::art {

namespace {

// One 16x14 caption button. kind: 0 close (×), 1 inert maximise (greyed
// square), 2 minimise (_), 3 help (?).
Canvas CaptionFace(int kind, bool active) {
    const int w = 16, h = 14;
    const Color bar = active ? Rgb(0, 0, 0) : Rgb(128, 128, 128);
    const Color face = active ? Rgb(44, 44, 48) : Rgb(150, 150, 150);
    const Color light = active ? Rgb(120, 120, 128) : Rgb(196, 196, 196);
    const Color shade = active ? Rgb(16, 16, 16) : Rgb(100, 100, 100);
    const Color glyph = active ? Rgb(255, 255, 255) : Rgb(214, 214, 214);
    const Color grey = active ? Rgb(110, 110, 116) : Rgb(176, 176, 176);
    Canvas c(w, h, bar);
    c.FillRect(0, 0, w, h, face);
    c.FillRect(0, 0, w, 1, light);
    c.FillRect(0, 0, 1, h, light);
    c.FillRect(0, h - 1, w, h, shade);
    c.FillRect(w - 1, 0, w, h, shade);
    switch (kind) {
        case 0:
            c.Paint(LineMask(w, h, 4.5f, 3.5f, 11.5f, 10.5f, 1.7f), glyph);
            c.Paint(LineMask(w, h, 11.5f, 3.5f, 4.5f, 10.5f, 1.7f), glyph);
            break;
        case 1: {
            Mask sq = BoxMask(w, h, 4, 3, 12, 11);
            sq.Subtract(BoxMask(w, h, 5, 5, 11, 10));
            c.Paint(sq, grey);
            break;
        }
        case 2: c.FillRect(4, 9, 11, 11, glyph); break;
        default: {
            Mask q = CentredText(w, h, 8, 7, "?", {12, kGothic});
            c.Paint(Emboldened(q, 0.4f), glyph);
            break;
        }
    }
    return c;
}

// A pointing hand whose index fingertip is the top-left pixel. Drawn in
// hand coordinates (u across the finger, v along it from the tip) and
// turned by 45 degrees so that the hand rests down and to the right.
struct HandShape {
    static float Sd(float x, float y) {
        float u = (x - y) * 0.70710678f, v = (x + y) * 0.70710678f;
        float finger = SdSegment(u, v, 0, 2.6f, 0, 15, 2.7f);
        float palm = SdBox(u, v, 3.4f, 21, 6.6f, 6.2f, 3.2f);
        float middle = SdSegment(u, v, 4.0f, 15.6f, 4.0f, 18, 2.5f);
        float ring = SdSegment(u, v, 8.0f, 16.4f, 8.0f, 19, 2.3f);
        float little = SdSegment(u, v, 11.0f, 18.0f, 11.0f, 20.5f, 2.0f);
        float thumb = SdSegment(u, v, -2.8f, 23, -6.4f, 15.5f, 2.3f);
        return std::min({finger, palm, middle, ring, little, thumb});
    }
    static float Cuff(float x, float y) {
        float u = (x - y) * 0.70710678f, v = (x + y) * 0.70710678f;
        return SdBox(u, v, 3.4f, 29.5f, 6.8f, 2.6f, 1.0f);
    }
    // Creases between the curled fingers, in hand coordinates.
    static float Crease(float x, float y) {
        float u = (x - y) * 0.70710678f, v = (x + y) * 0.70710678f;
        float a = SdSegment(u, v, 2.0f, 15.5f, 2.0f, 19, 0.35f);
        float b = SdSegment(u, v, 6.0f, 16.5f, 6.0f, 19.5f, 0.35f);
        float c = SdSegment(u, v, 9.6f, 18.0f, 9.6f, 20.5f, 0.35f);
        return std::min({a, b, c});
    }
};

Canvas HandCursor(Color glove, Color gloveShade, Color cuff, bool monochrome) {
    const int n = 32;
    Canvas c(n, n, kMagenta);
    Mask body = Mask::FromSdf(n, n, [](float x, float y) { return std::min(HandShape::Sd(x, y), HandShape::Cuff(x, y)); });
    Mask outline = body.Dilated(1.0f);
    outline.Threshold(0.5f);
    body.Threshold(0.5f);
    Mask cuffMask = Mask::FromSdf(n, n, HandShape::Cuff);
    cuffMask.Threshold(0.5f);
    Mask crease = Mask::FromSdf(n, n, HandShape::Crease);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            if (outline.At(x, y) <= 0) continue;
            Color col = Rgb(0, 0, 0);
            if (body.At(x, y) > 0) {
                if (cuffMask.At(x, y) > 0 && HandShape::Sd(x + 0.5f, y + 0.5f) > 0) {
                    col = cuff;
                } else if (monochrome) {
                    col = crease.At(x, y) > 0.5f ? Rgb(0, 0, 0) : Rgb(255, 255, 255);
                } else {
                    float shade = std::clamp((HandShape::Sd(x + 0.5f, y + 0.5f) + 3.0f) / 3.0f, 0.0f, 1.0f);
                    col = Mix(glove, gloveShade, shade * 0.8f);
                    col = Mix(col, Rgb(0, 0, 0), crease.At(x, y) * 0.8f);
                }
            }
            c.Set(x, y, col);
        }
    // The fingertip is the hot spot: keep (0, 0) painted.
    if (SameColor(c.At(0, 0), kMagenta)) c.Set(0, 0, Rgb(0, 0, 0));
    return c;
}

}  // namespace

Canvas MoonWindowPicture(int size, int k, bool active) {
    const int n = size * k;
    Canvas big(n, n, kMagenta);
    const float cx = n / 2.0f, cy = n / 2.0f, r = n / 2.0f - 0.5f * k;
    // Night sky inside the round window.
    Mask sky = CircleMask(n, n, cx, cy, r * 0.8f);
    big.PaintWith(sky, [&](int, int y) {
        return Mix(active ? Rgb(20, 30, 90) : Rgb(60, 64, 84), active ? Rgb(50, 70, 150) : Rgb(96, 100, 116),
                   static_cast<float>(y) / n);
    });
    // A crescent moon.
    Mask moon = CircleMask(n, n, cx + r * 0.12f, cy - r * 0.05f, r * 0.42f);
    moon.Subtract(CircleMask(n, n, cx + r * 0.32f, cy - r * 0.2f, r * 0.36f));
    big.Paint(moon, active ? Rgb(255, 226, 90) : Rgb(214, 206, 170));
    // Lattice bars of the window.
    Mask bars(n, n);
    for (float f : {-0.4f, 0.4f}) {
        bars.Union(LineMask(n, n, cx + f * r, cy - r, cx + f * r, cy + r, 0.09f * r));
        bars.Union(LineMask(n, n, cx - r, cy + f * r, cx + r, cy + f * r, 0.09f * r));
    }
    bars.Intersect(sky);
    big.Paint(bars, Rgb(70, 40, 20));
    // Wooden ring with a gold rim.
    big.Paint(RingMask(n, n, cx, cy, r * 0.9f, r * 0.11f), active ? Rgb(120, 66, 30) : Rgb(120, 100, 90));
    big.Paint(RingMask(n, n, cx, cy, r * 0.985f, r * 0.03f), active ? ink::kGold : Rgb(170, 160, 140));
    return big;
}

Canvas MoonWindowIcon(int size, bool active) {
    const int k = 4;
    const Canvas big = MoonWindowPicture(size, k, active);
    // Reduce, then snap the outer edge: inside the circle opaque, outside key.
    Canvas small(size, size, kMagenta);
    Mask inside = CircleMask(size, size, size / 2.0f, size / 2.0f, size / 2.0f - 0.4f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (inside.At(x, y) < 0.5f) continue;
            Color sum{};
            int m = 0;
            for (int j = 0; j < k; ++j)
                for (int i = 0; i < k; ++i) {
                    Color v = big.At(x * k + i, y * k + j);
                    if (SameColor(v, kMagenta)) continue;
                    sum.r += v.r, sum.g += v.g, sum.b += v.b, ++m;
                }
            small.Set(x, y, m ? Scale(sum, 1.0f / m) : Rgb(120, 66, 30));
        }
    return small;
}

void PaintCaption(AssetSink& out) {
    // 314: four faces side by side; rows 0 and 14 active, 28 and 42 inactive.
    Canvas faces(64, 56);
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k) faces.Paste(CaptionFace(k, row < 2), 16 * k, 14 * row);
    QuantOptions grey;
    grey.fixed = {Rgb(0, 0, 0), Rgb(128, 128, 128)};
    out.Reduce(314, 4, faces, grey);

    // 315: the moon window on the bar's two colours.
    Canvas icon(15, 28);
    for (int row = 0; row < 2; ++row) {
        Canvas m = MoonWindowIcon(14, row == 0);
        Color bar = row == 0 ? Rgb(0, 0, 0) : Rgb(128, 128, 128);
        icon.FillRect(0, 14 * row, 15, 14 * row + 14, bar);
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 14; ++x)
                if (!SameColor(m.At(x, y), kMagenta)) icon.Set(x + 1, 14 * row + y, m.At(x, y));
    }
    QuantOptions bars;
    bars.fixed = {Rgb(0, 0, 0), Rgb(128, 128, 128)};
    out.Reduce(315, 4, icon, bars);

    // 155: the guide's picture of the help button, as the bar shows it.
    out.Rgb(155, CaptionFace(3, true));

    out.Rgb(AssetKind::Icon, 128, MoonWindowIcon(32, true));

    // Cursors: a white glove (251), the plain black-and-white hand (250) and
    // a golden one (139); each on magenta, tip at (0, 0).
    // The colour hands keep to 16 colours, as colour cursors of that kind do.
    auto sixteen = [](const Canvas& c) {
        QuantOptions o;
        o.colours = 16;
        o.fixed = {Rgb(0, 0, 0)};
        o.reserved = {kMagenta};
        return Quantise(c, o).ToCanvas();
    };
    out.Rgb(AssetKind::Cursor, 251, sixteen(HandCursor(Rgb(255, 255, 255), Rgb(190, 196, 210), Rgb(40, 80, 180), false)));
    out.Rgb(AssetKind::Cursor, 250, HandCursor(Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(0, 0, 0), true));
    out.Rgb(AssetKind::Cursor, 139, sixteen(HandCursor(Rgb(255, 224, 120), Rgb(200, 150, 50), Rgb(170, 30, 30), false)));
}

}  // namespace tsukimado::art
