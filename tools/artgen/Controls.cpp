// Small pieces on magenta that the Board cuts out: the lettered buttons and
// gold coins (182), the dealer marker (183), chip bars (184), arrows (185)
// and call labels (186); and the guide's pictures of the same controls.
// Outer edges are hard (no blending into the key colour), so no pink fringe
// shows when a piece is drawn on the cloth.
#include <cmath>
#include <string>

#include "tools/artgen/Art.h"
#include "tools/artgen/Text.h"

namespace tsukimado::art {

namespace {

Canvas OnKey(int w, int h, Color key = kMagenta) { return Canvas(w, h, key); }

// Paints a piece through a hard-edged silhouette: pixels outside stay key.
void Silhouette(Canvas& c, Mask shape, const std::function<Color(int, int)>& f) {
    shape.Threshold(0.5f);
    for (int y = 0; y < c.H(); ++y)
        for (int x = 0; x < c.W(); ++x)
            if (shape.At(x, y) > 0) c.Set(x, y, f(x, y));
}

Canvas Coin(const char* ch) {
    const int n = 32;
    Canvas c = OnKey(n, n);
    const float cx = 15.5f, cy = 15.5f;
    Canvas body(n, n);
    body.Shade([&](int x, int y) {
        float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d = std::hypot(dx, dy);
        float light = std::clamp(0.5f - (dx + dy) / 40.0f, 0.0f, 1.0f);
        Color col = Mix(Rgb(150, 104, 24), Rgb(252, 222, 120), light);
        if (d > 13.2f) col = Mix(Rgb(110, 70, 14), Rgb(236, 196, 90), light);  // raised rim
        if (d > 12.2f && d < 13.2f) col = Rgb(120, 80, 20);
        return col;
    });
    Mask glyph = CentredText(n, n, cx, cy, ch, {17, kMincho});
    Mask bold = Emboldened(glyph, 0.8f);
    body.Paint(bold.Shifted(1, 1), Rgb(255, 240, 170), 0, 0, 0.7f);  // embossed highlight
    body.Paint(bold, Rgb(74, 38, 4));
    Mask disc = CircleMask(n, n, cx, cy, 15.4f);
    Silhouette(c, disc, [&](int x, int y) {
        float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        return d > 14.6f ? Rgb(84, 50, 8) : body.At(x, y);
    });
    return c;
}

// A pointing hand, 47x16, facing right.
Canvas SmallHand() {
    const int w = 47, h = 16;
    Canvas c = OnKey(w, h);
    auto sd = [](float x, float y) {
        float finger = SdSegment(x, y, 26, 5.5f, 43, 5.5f, 2.6f);
        float palm = SdBox(x, y, 18, 9, 9, 5.5f, 3);
        float thumb = SdSegment(x, y, 20, 13.5f, 27, 13.5f, 1.8f);
        float cuff = SdBox(x, y, 6, 9, 3.5f, 6, 1);
        return std::min({finger, palm, thumb, cuff});
    };
    Mask outline = Mask::FromSdf(w, h, sd);
    Mask inner = Mask::FromSdf(w, h, [&](float x, float y) { return sd(x, y) + 1.0f; });
    Silhouette(c, outline, [](int, int) { return Rgb(20, 20, 20); });
    inner.Threshold(0.5f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (inner.At(x, y) > 0) c.Set(x, y, x < 10 ? Rgb(60, 90, 170) : Mix(Rgb(255, 255, 255), Rgb(200, 200, 200), y / 16.0f));
    return c;
}

Canvas Marker() {
    const int n = 13;
    Canvas c = OnKey(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            bool corner = (x == 0 || x == n - 1) && (y == 0 || y == n - 1);
            if (corner) continue;
            bool edge = x == 0 || y == 0 || x == n - 1 || y == n - 1;
            c.Set(x, y, edge ? Rgb(120, 10, 10) : Rgb(214, 28, 24));
        }
    Mask t = CentredText(n, n, 6.5f, 6.5f, "親", {11, kGothic});
    for (int y = 1; y < n - 1; ++y)
        for (int x = 1; x < n - 1; ++x) c.Blend(x, y, Rgb(255, 236, 40), std::min(1.0f, t.At(x, y) * 1.3f));
    return c;
}

// A chip seen from the side: an elliptic top over a short rim.
Canvas Chip(int which) {
    const int w = 32, h = 11;
    Canvas c = OnKey(w, h);
    auto sd = [](float x, float y) {
        float top = std::hypot((x - 16) / 15.5f, (y - 3.5f) / 3.4f) - 1.0f;
        float side = SdBox(x, y, 16, 5.8f, 15.5f, 2.6f);
        float bottom = std::hypot((x - 16) / 15.5f, (y - 7.2f) / 3.4f) - 1.0f;
        return std::min({top * 3.4f, side, bottom * 3.4f});
    };
    Mask shape = Mask::FromSdf(w, h, sd);
    Silhouette(c, shape, [&](int x, int y) {
        float top = std::hypot((x + 0.5f - 16) / 15.5f, (y + 0.5f - 3.5f) / 3.4f);
        if (top < 0.84f) {
            // Red top with a white inlay ring.
            bool ring = top > 0.45f && top < 0.62f;
            float light = std::clamp(1.0f - (y + 0.5f) / 7.0f, 0.0f, 1.0f);
            return ring ? Rgb(246, 240, 226) : Mix(Rgb(170, 20, 24), Rgb(230, 60, 50), light);
        }
        if (top < 1.0f) return Rgb(120, 12, 16);
        // Rim: red with white notches, darker lower down.
        bool notch = (x / 4) % 2 == 0;
        Color rim = notch ? Rgb(236, 228, 212) : Rgb(176, 24, 26);
        return Scale(rim, 0.95f - 0.07f * (y - 4));
    });
    // The upper chip of a stack casts a shadow line on the one below.
    if (which == 1)
        for (int x = 3; x < 29; ++x) c.Set(x, 10, Rgb(70, 8, 10));
    return c;
}

// A red pill bearing a call.
Canvas Pill(const char* text, Color body, Color dark) {
    const int w = 40, h = 22;
    Canvas c = OnKey(w, h);
    auto sd = [](float x, float y) { return SdBox(x, y, 20, 11, 19.5f, 10.5f, 10.5f); };
    Mask shape = Mask::FromSdf(w, h, sd);
    Canvas fill(w, h);
    fill.Shade([&](int x, int y) {
        float d = sd(x + 0.5f, y + 0.5f);
        if (d > -1.2f) return dark;
        float light = std::clamp(1.0f - y / 16.0f, 0.0f, 1.0f);
        return Mix(body, Rgb(255, 255, 255), 0.25f * light);
    });
    Mask t = CentredText(w, h, 20, 11, text, {14, ButtonFace()});
    fill.Paint(t.Shifted(1, 1), dark, 0, 0, 0.7f);
    fill.Paint(Emboldened(t, 0.3f), Rgb(255, 255, 255));
    Silhouette(c, shape, [&](int x, int y) { return fill.At(x, y); });
    return c;
}

}  // namespace

Canvas RoundButton(bool red, char letter, int size) {
    Canvas c = OnKey(size, size);
    const float r = size / 2.0f - 0.6f, cx = size / 2.0f, cy = size / 2.0f;
    const Color deep = red ? Rgb(150, 14, 16) : Rgb(16, 40, 150);
    const Color mid = red ? Rgb(222, 40, 36) : Rgb(48, 96, 220);
    const Color rim = red ? Rgb(80, 6, 8) : Rgb(8, 18, 80);
    Canvas body(size, size);
    body.Shade([&](int x, int y) {
        float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d = std::hypot(dx, dy);
        if (d > r - 1.4f) return rim;
        // Lit from the upper left, a dome.
        float light = std::clamp(0.55f - (dx * 0.6f + dy) / (2.2f * r), 0.0f, 1.0f);
        Color col = Mix(deep, mid, light);
        // Glossy highlight band.
        float hx = dx / (r * 0.62f), hy = (dy + r * 0.42f) / (r * 0.36f);
        float hl = std::clamp(1.0f - (hx * hx + hy * hy), 0.0f, 1.0f);
        return Mix(col, Rgb(255, 255, 255), 0.55f * hl);
    });
    std::string s(1, letter);
    Mask t = CentredText(size, size, cx, cy + 0.5f, s, {static_cast<int>(size * 0.62f), kGothic});
    Mask bold = Emboldened(t, size * 0.03f);
    // A dark edge round the letter keeps it clear against the highlight.
    body.Paint(bold.Dilated(1.0f), rim, 0, 0, 0.85f);
    body.Paint(bold, Rgb(255, 255, 255));
    Silhouette(c, CircleMask(size, size, cx, cy, r), [&](int x, int y) { return body.At(x, y); });
    return c;
}

Canvas ChooseArrow(int which, Color key) {
    const int w = 47, h = 35;
    Canvas c = OnKey(w, h, key);
    // Upward arrow: head over a box that carries the word.
    std::vector<float> shape = {23.5f, 0.5f, 46.0f, 13.5f, 40.0f, 13.5f, 40.0f, 34.5f, 7.0f, 34.5f, 7.0f, 13.5f, 1.0f, 13.5f};
    Mask outer = PolygonMask(w, h, shape);
    Canvas fill(w, h);
    fill.Shade([&](int, int y) {
        float light = std::clamp(1.0f - y / 34.0f, 0.0f, 1.0f);
        return Mix(Rgb(170, 18, 18), Rgb(240, 70, 50), light);
    });
    // Dark outline: everything within 1.3 px of the edge.
    Mask inside = Mask::FromSdf(w, h, [&](float x, float y) { return SdPolygon(x, y, shape) + 1.3f; });
    inside.Threshold(0.5f);
    Mask t = CentredText(w, h, 23.5f, 24.5f, which == 0 ? "選ぶ" : "+10", {which == 0 ? 12 : 13, ButtonFace()});
    fill.Paint(Emboldened(t, which == 0 ? 0.2f : 0.4f), Rgb(255, 250, 220));
    Silhouette(c, outer, [&](int x, int y) { return inside.At(x, y) > 0 ? fill.At(x, y) : Rgb(80, 6, 6); });
    return c;
}

void PaintControls(AssetSink& out) {
    // 182: the strip. Palette: adaptive, with magenta reserved for the key.
    Canvas strip = OnKey(540, 48);
    strip.Paste(SmallHand(), 0, 0);
    strip.Paste(SmallHand(), 47, 0);
    const struct {
        bool red;
        char letter;
    } buttons[] = {{true, 'A'}, {true, 'B'}, {false, 'A'}, {false, 'B'}, {true, 'C'}, {true, 'D'}};
    for (int k = 0; k < 6; ++k) strip.Paste(RoundButton(buttons[k].red, buttons[k].letter, 32), 96 + 32 * k, 0);
    const char* coins[] = {"貴", "銀", "京", "弥"};
    for (int k = 0; k < 4; ++k) strip.Paste(Coin(coins[k]), 288 + 32 * k, 0);
    QuantOptions key;
    key.reserved = {kMagenta};
    out.Reduce(182, 8, strip, key);

    QuantOptions marker;
    marker.reserved = {kMagenta};
    out.Reduce(183, 4, Marker(), marker);

    Canvas chips = OnKey(64, 11);
    chips.Paste(Chip(0), 0, 0);
    chips.Paste(Chip(1), 32, 0);
    out.Rgb(184, chips);

    Canvas arrows = OnKey(94, 35);
    arrows.Paste(ChooseArrow(0, kMagenta), 0, 0);
    arrows.Paste(ChooseArrow(1, kMagenta), 47, 0);
    out.Rgb(185, arrows);

    Canvas pills = OnKey(80, 22);
    pills.Paste(Pill("こい", Rgb(206, 34, 30), Rgb(96, 10, 10)), 0, 0);
    pills.Paste(Pill("シモ", Rgb(40, 70, 160), Rgb(10, 20, 70)), 40, 0);
    out.Rgb(186, pills);

    // The guide's pictures of the controls, on its key blue.
    QuantOptions blue;
    blue.reserved = {kPureBlue};
    out.Reduce(157, 4, ChooseArrow(0, kPureBlue), blue);
    for (int set = 0; set < 2; ++set) {
        Canvas pair = OnKey(64, 29, kPureBlue);
        for (int k = 0; k < 2; ++k) {
            Canvas b = RoundButton(set == 0, k == 0 ? 'A' : 'B', 29);
            for (int y = 0; y < 29; ++y)
                for (int x = 0; x < 29; ++x)
                    if (!SameColor(b.At(x, y), kMagenta)) pair.Set(x + 1 + 34 * k, y, b.At(x, y));
        }
        out.Reduce(set == 0 ? 158 : 159, 8, pair, blue);
    }
}

}  // namespace tsukimado::art
