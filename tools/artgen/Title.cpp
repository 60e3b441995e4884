// The title screen: the seigaiha tile (176), the brush logo plaque (133), the
// game menu strip (171) and the New Year greeting (180).
#include <cmath>

#include "tools/artgen/Art.h"
#include "tools/artgen/Text.h"

namespace tsukimado::art {

namespace {

// Seigaiha over one period: fans of radius 8, 16 apart, rows every 4 pixels.
Canvas WaveTile() {
    // The pattern repeats every 16 pixels across and every 8 down (two staggered rows), and 32 is
    // a multiple of both, so the tile joins itself without a seam.
    const int n = 32;
    const Color sea = Rgb(12, 24, 66), crest = Rgb(36, 62, 124), foam = Rgb(60, 92, 156);
    Canvas c(n, n);
    c.Shade([&](int x, int y) {
        Color acc{};
        for (int sy = 0; sy < 4; ++sy)
            for (int sx = 0; sx < 4; ++sx) {
                float px = x + (sx + 0.5f) / 4, py = y + (sy + 0.5f) / 4;
                Color col = sea;
                // Fans further down lie over those above them, so the search goes from the lowest
                // row that can reach the sample upwards, and the first hit wins. With a row every
                // 4 pixels and a radius of 8, two rows either way are enough.
                for (int j = static_cast<int>(std::floor(py / 4)) + 2; j >= static_cast<int>(std::floor(py / 4)) - 2; --j) {
                    // Near the top edge j falls to -2, and -1 % 2 is -1 in C++; adding 2 first
                    // still gives odd rows their shift of 8.
                    float cy = 4.0f * j, off = (((j % 2) + 2) % 2) * 8.0f;
                    float cx = std::round((px - off) / 16.0f) * 16.0f + off;
                    float d = std::hypot(px - cx, py - cy);
                    if (d < 8.0f) {
                        // Rings repeat every 2.5 pixels, the outer 0.8 of each in crest, until the
                        // foam rim takes over at 7.3. The first sample of pixel (0, 0) is (0.125,
                        // 0.125): row 2 has a centre at (0, 8), d is 7.88, so it is foam.
                        float r = std::fmod(d, 2.5f);
                        col = d > 7.3f ? foam : r > 1.7f ? crest : Mix(sea, crest, 0.15f * (d / 8.0f));
                        break;
                    }
                }
                acc.r += col.r, acc.g += col.g, acc.b += col.b;
            }
        return Scale(acc, 1.0f / 16);
    });
    return c;
}

}  // namespace

Canvas TitleLogo() {
    const int w = 185, h = 85;
    Canvas c(w, h, ink::kLacquer);
    c.Shade([&](int x, int y) {
        float g = TileFbm(81, x, y, w, h, 6, 3, 2) - 0.5f;
        return Clamp(Scale(Rgb(26, 16, 14), 1.0f + 0.3f * g));
    });
    Mask border = BoxMask(w, h, 1, 1, w - 1, h - 1);
    border.Subtract(BoxMask(w, h, 2, 2, w - 2, h - 2));
    c.Paint(border, ink::kGold);
    const char* chars[] = {"月", "窓"};
    for (int i = 0; i < 2; ++i) {
        float x0 = 12 + i * 87.0f, y0 = 5, x1 = x0 + 74, y1 = y0 + 75;
        Mask box = BoxMask(w, h, x0, y0, x1, y1);
        c.PaintWith(box, [&](int x, int y) {
            // The far corner gives 74 * 0.4 + 75 = 104.6, so the darkest red is reached just
            // before it.
            float t = std::clamp(((x - x0) * 0.4f + (y - y0)) / 100.0f, 0.0f, 1.0f);
            return Mix(Rgb(214, 62, 36), Rgb(140, 24, 16), t);
        });
        Mask frame = BoxMask(w, h, x0, y0, x1, y1);
        frame.Subtract(BoxMask(w, h, x0 + 2, y0 + 2, x1 - 2, y1 - 2));
        c.Paint(frame, ink::kGold);
        Mask inner = BoxMask(w, h, x0 + 3, y0 + 3, x1 - 3, y1 - 3);
        inner.Subtract(BoxMask(w, h, x0 + 4, y0 + 4, x1 - 4, y1 - 4));
        c.Paint(inner, ink::kDarkGold);
        // A 68-pixel glyph set 3 pixels in fits the 74 x 75 box. The weight scales the dilation in
        // BrushGlyph: 1.2 gives a radius of about 2.6 at its fourfold size, 0.75 about 1.6. The
        // seed differs so that the two characters do not share their dry-brush pattern.
        Mask g = BrushGlyph(chars[i], 68, 900 + i, i == 0 ? 1.2f : 0.75f);
        c.Paint(g, Rgb(16, 8, 8), static_cast<int>(x0) + 3, static_cast<int>(y0) + 3);
    }
    return c;
}

namespace {

// The strip that lies over the title's three invisible buttons.
Canvas MenuStrip() {
    const int w = 280, h = 36;
    Canvas c(w, h, kBlack);
    struct Item {
        const char* text;
        int x, wd;
    } items[] = {{"きんご", 14, 42}, {"おいちょかぶ", 91, 90}, {"指込", 219, 30}};
    Mask text(w, h);
    for (const Item& it : items) {
        // The slot only supplies the centre, 14 + 42 / 2 = 35 for the first name; nothing clips a
        // name to wd, so a wider translation from Tr can run towards the lozenges.
        Mask t = CentredText(w, h, it.x + it.wd / 2.0f, 11 + 8.5f, it.text, {16, kMincho});
        text.Union(Emboldened(t, 0.8f));
    }
    // Gold lozenges between the names.
    for (float cx : {74.0f, 200.0f}) {
        text.Union(Mask::FromSdf(w, h, [=](float x, float y) {
            // The factor 3 makes the value grow by about one per pixel across an edge, since
            // hypot(1/4, 1/5) is 0.32.
            return (std::fabs(x - cx) / 4.0f + std::fabs(y - 20.0f) / 5.0f - 1.0f) * 3.0f;
        }));
    }
    // A brown rim keeps every opaque pixel clearly non-black, so that the
    // black colour key leaves nothing of it behind.
    Mask rim = text.Dilated(1.6f);
    rim.Threshold(0.25f);
    // Painted before the text, so that the soft edges of the strokes blend into brown and not into
    // the black ground.
    c.Paint(rim, Rgb(74, 40, 6));
    text.Multiply(1.7f);  // solid strokes: the kana of the Mincho face are thin
    c.PaintWith(text, [&](int, int y) {
        float t = std::clamp((y - 11) / 18.0f, 0.0f, 1.0f);
        return Mix(Rgb(255, 244, 110), Rgb(250, 214, 30), t);
    });
    return c;
}

// 謹賀新年 on a cream card: rising sun, Fuji, a pine bough and plum blossom.
Canvas NewYear() {
    const int w = 424, h = 292;
    Canvas c(w, h);
    c.Shade([&](int x, int y) {
        float g = TileFbm(91, x, y, w, h, 8, 6, 3) - 0.5f;
        float fib = Hash01(93, x / 2, y) - 0.5f;
        // In a corner v * v is 0.5, which darkens the paper by 9 per cent.
        float v = std::hypot((x - w / 2.0f) / w, (y - h / 2.0f) / h);
        return Clamp(Scale(Rgb(246, 236, 212), 1.0f + 0.06f * g + 0.03f * fib - 0.18f * v * v));
    });
    // Gold-flecked border and a red rule.
    Mask outer = BoxMask(w, h, 0, 0, w, h);
    outer.Subtract(BoxMask(w, h, 8, 8, w - 8, h - 8));
    c.Paint(outer, ink::kShu);
    Mask rule = BoxMask(w, h, 11, 11, w - 11, h - 11);
    rule.Subtract(BoxMask(w, h, 12.5f, 12.5f, w - 12.5f, h - 12.5f));
    c.Paint(rule, ink::kGold);
    Rng rng(95);
    for (int i = 0; i < 160; ++i) {
        float x = rng.Range(14, w - 14), y = rng.Range(14, h - 14);
        float r = rng.Range(0.4f, 1.3f);
        // A skipped fleck has already drawn its three numbers but not the fourth, for the colour,
        // so moving this gap also changes the flecks that follow.
        if (x > 150 && x < 300 && y > 40 && y < 230) continue;
        c.Paint(CircleMask(w, h, x, y, r), Mix(ink::kGold, ink::kLightGold, rng.Unit()), 0, 0, 0.7f);
    }
    // Rising sun with rays behind the mountain.
    const float sx = 300, sy = 150;
    c.PaintWith(Mask::FromSdf(w, h, [&](float x, float y) {
                    float a = std::atan2(y - sy, x - sx);
                    // |sin(8a)| peaks 16 times in a turn, which gives 16 rays about 8 degrees
                    // wide, with no seam where atan2 jumps from pi to -pi.
                    float ray = std::fabs(std::sin(a * 8));
                    float d = std::hypot(x - sx, y - sy);
                    return ray > 0.85f && d < 190 && d > 60 ? -1.0f : 1.0f;
                }).Multiply(0.25f),
                [](int, int) { return Rgb(236, 160, 120); });
    c.Paint(CircleMask(w, h, sx, sy, 58), Rgb(214, 40, 32));
    // Fuji: a snow-capped cone.
    std::vector<float> fuji = {60, 250, 190, 128, 214, 124, 236, 128, 380, 250};
    c.PaintWith(PolygonMask(w, h, fuji), [&](int, int y) {
        return Mix(Rgb(70, 96, 150), Rgb(30, 50, 100), std::clamp((y - 125) / 125.0f, 0.0f, 1.0f));
    });
    // Shares the three summit points with the cone, and the next points out lie close to its
    // slopes, so changes to one outline must be made in the other.
    std::vector<float> snow = {172, 145, 190, 128, 214, 124, 236, 128, 256, 146, 244, 152, 232, 144, 220, 156,
                               208, 145, 196, 157, 186, 148};
    c.Paint(PolygonMask(w, h, snow), Rgb(250, 250, 246));
    // Sea of clouds at the foot.
    for (int i = 0; i < 9; ++i) {
        float cx = 40 + i * 44.0f, cy = 246 + (i % 2) * 6.0f;
        c.Paint(CircleMask(w, h, cx, cy, 26), Rgb(250, 246, 236));
        // Each ring is drawn before the next disc, which covers part of it, so the clouds overlap
        // from left to right.
        c.Paint(RingMask(w, h, cx, cy, 26, 0.7f), ink::kGold);
    }
    c.FillRect(14, 256, w - 14, h - 14, Rgb(250, 246, 236));
    // Pine bough from the upper left.
    c.Paint(LineMask(w, h, 14, 60, 120, 92, 5), Rgb(70, 44, 24));
    c.Paint(LineMask(w, h, 70, 76, 110, 56, 3), Rgb(70, 44, 24));
    for (int i = 0; i < 6; ++i) {
        float cx = 30 + i * 18.0f, cy = 62 + i * 5.0f + (i % 2 ? -12 : 8);
        Mask tuft(w, h);
        for (int k = -5; k <= 5; ++k) {
            float a = -1.5707963f + k * 0.26f;
            // The 12 added to the tip bends the fan down: the middle needle ends 4 pixels above
            // its root, the outermost about 8 below.
            tuft.Union(LineMask(w, h, cx, cy, cx + std::cos(a) * 16, cy + std::sin(a) * 16 + 12, 1.3f));
        }
        c.Paint(tuft, Rgb(30, 96, 54));
    }
    // Plum blossoms, five round petals each.
    for (auto [bx, by] : {std::pair{100.0f, 110.0f}, {128.0f, 98.0f}, {90.0f, 140.0f}, {42.0f, 196.0f}, {64.0f, 210.0f}}) {
        for (int p = 0; p < 5; ++p) {
            float a = p * 1.2566f - 1.5707963f;
            c.Paint(CircleMask(w, h, bx + std::cos(a) * 4.5f, by + std::sin(a) * 4.5f, 4.2f), Rgb(236, 96, 120));
        }
        c.Paint(CircleMask(w, h, bx, by, 2), ink::kGold);
    }
    // The greeting, brush written in two columns read right to left: 謹賀 / 新年.
    const char* words[] = {"謹", "賀", "新", "年"};
    for (int i = 0; i < 4; ++i) {
        Mask g = BrushGlyph(words[i], 52, 1200 + i, 1.2f);
        // Integer division picks the column and the remainder the row: i = 1 goes to (344, 76), i
        // = 2 to (288, 22).
        int gx = w - 80 - (i / 2) * 56, gy = 22 + (i % 2) * 54;
        c.Paint(g.Shifted(1, 1), Rgb(120, 80, 60), gx, gy, 0.4f);
        c.Paint(g, Rgb(20, 14, 12), gx, gy);
    }
    Mask sub = TextMask("初春のお慶びを申し上げます", {14, kMincho});
    c.Paint(sub, Rgb(120, 24, 20), 24, 262);
    Mask year = TextMask("月窓", {14, kMincho});
    c.Paint(BoxMask(w, h, w - 62, 258, w - 24, 280, 2), ink::kShu);
    c.Paint(year, Rgb(252, 236, 200), w - 57, 260);
    return c;
}

}  // namespace

void PaintTitle(AssetSink& out) {
    out.Rgb(176, WaveTile());
    QuantOptions logo;
    // The last two colours repeat literals from TitleLogo, the glyph ink and the base of the
    // ground, and have to change with them.
    logo.fixed = {ink::kBlack, ink::kGold, ink::kDarkGold, Rgb(16, 8, 8), Rgb(26, 16, 14)};
    out.Reduce(133, 4, TitleLogo(), logo);
    out.Rgb(171, MenuStrip());
    QuantOptions ny;
    ny.dither = true;
    ny.ditherStrength = 0.5f;
    out.Reduce(180, 8, NewYear(), ny);
}

}  // namespace tsukimado::art
