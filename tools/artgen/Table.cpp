// The game table (131): green cloth on the left, the black-lacquered side
// panel on the right with the brush logo, four name slots, the lattice panel
// that covers the message area, and the black box for the title line. 135 is
// the lattice panel beside its black slot, for the slide animation.
#include <cmath>

#include "tools/artgen/Art.h"
#include "tools/artgen/Text.h"

namespace tsukimado::art {

namespace {

constexpr int kPanelX = 471, kPanelY = 143, kPanelW = 158, kPanelH = 194;

// Name slots, black, 75x24 each.
constexpr int kSlots[4][2] = {{472, 85}, {554, 85}, {472, 112}, {554, 112}};
constexpr int kSlotW = 75, kSlotH = 24;

// The 5x6 lattice: dark lacquer bars with gold edges around vermilion panes,
// each pane with a gold four-petal flower.
Canvas LatticePanel() {
    Canvas c(kPanelW, kPanelH, ink::kLacquer);
    const float cw = (kPanelW - 3) / 5.0f, ch = (kPanelH - 2) / 6.0f;
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 5; ++col) {
            float x0 = 2 + col * cw + 1.5f, y0 = 1.5f + row * ch + 1.5f;
            float x1 = 2 + (col + 1) * cw - 1.5f, y1 = 1.5f + (row + 1) * ch - 1.5f;
            Mask pane = BoxMask(kPanelW, kPanelH, x0, y0, x1, y1);
            float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
            c.PaintWith(pane, [&](int x, int y) {
                // Lacquer sheen: lighter towards the upper left of each pane.
                float t = std::clamp(((x - x0) + (y - y0)) / ((x1 - x0) + (y1 - y0)), 0.0f, 1.0f);
                return Mix(Rgb(196, 50, 30), ink::kDarkRed, t * 0.8f);
            });
            Mask edge = BoxMask(kPanelW, kPanelH, x0 - 1, y0 - 1, x1 + 1, y1 + 1);
            edge.Subtract(BoxMask(kPanelW, kPanelH, x0, y0, x1, y1));
            c.Paint(edge, ink::kDarkGold);
            // Hanabishi: four lozenge petals round a dot.
            Mask flower(kPanelW, kPanelH);
            for (int p = 0; p < 4; ++p) {
                float a = p * 1.5707963f;
                float px = cx + std::cos(a) * 4.2f, py = cy + std::sin(a) * 4.2f;
                float ax = std::cos(a), ay = std::sin(a);
                flower.Union(Mask::FromSdf(kPanelW, kPanelH, [=](float x, float y) {
                    float u = (x - px) * ax + (y - py) * ay, v = -(x - px) * ay + (y - py) * ax;
                    return (std::fabs(u) / 3.6f + std::fabs(v) / 2.4f - 1.0f) * 1.9f;
                }));
            }
            c.Paint(flower, ink::kGold);
            c.Paint(CircleMask(kPanelW, kPanelH, cx, cy, 1.3f), ink::kLightGold);
        }
    // Outer rim of the lattice.
    Mask rim = BoxMask(kPanelW, kPanelH, 0, 0, kPanelW, kPanelH);
    rim.Subtract(BoxMask(kPanelW, kPanelH, 1, 1, kPanelW - 1, kPanelH - 1));
    c.Paint(rim, ink::kGold);
    return c;
}

void GoldFrame(Canvas& c, float x0, float y0, float x1, float y1, Color col) {
    Mask m = BoxMask(c.W(), c.H(), x0, y0, x1, y1);
    m.Subtract(BoxMask(c.W(), c.H(), x0 + 1, y0 + 1, x1 - 1, y1 - 1));
    c.Paint(m, col);
}

Canvas SidePanel(const Canvas& lattice) {
    const int x0 = 460;
    Canvas c(640, 400, ink::kBlack);
    // Black lacquer sprinkled with sparse gold dust (nashiji).
    c.FillRect(x0, 0, 640, 400, Rgb(28, 18, 16));
    Rng dust(71);
    for (int i = 0; i < 900; ++i) {
        int x = x0 + dust.Int(180), y = dust.Int(400);
        c.Set(x, y, dust.Unit() < 0.8f ? Rgb(52, 38, 32) : ink::kDarkGold);
    }
    // Vermilion border with gold rules, as on a lacquered box.
    c.FillRect(x0, 0, x0 + 3, 400, ink::kShu);
    c.FillRect(637, 0, 640, 400, ink::kShu);
    c.FillRect(x0, 0, 640, 3, ink::kShu);
    c.FillRect(x0, 397, 640, 400, ink::kShu);
    GoldFrame(c, x0 + 3, 3, 637, 397, ink::kGold);
    GoldFrame(c, x0 + 5, 5, 635, 395, ink::kDarkGold);

    // The brush logo 月窓 in gold with a vermilion seal.
    for (int i = 0; i < 2; ++i) {
        Mask g = BrushGlyph(i == 0 ? "月" : "窓", 64, 500 + i, 1.1f);
        int gx = 478 + i * 64, gy = 10 + i * 4;
        Mask shadow = g.Shifted(2, 2);
        c.Paint(shadow, Rgb(0, 0, 0), gx, gy, 0.9f);
        c.PaintWith(g, [&](int, int y) {
            float t = std::clamp((y - gy) / 64.0f, 0.0f, 1.0f);
            return Mix(ink::kLightGold, ink::kGold, t * 0.9f);
        }, gx, gy);
    }
    Mask seal = BoxMask(640, 400, 608, 52, 624, 72, 1.5f);
    c.Paint(seal, ink::kShu);
    Mask sealText = VerticalText(640, 400, 616, 53, 9.5f, "月窓", {8, kMincho});
    c.Paint(sealText, ink::kLightGold);

    // Name slots with gold frames.
    for (const auto& s : kSlots) {
        GoldFrame(c, s[0] - 1, s[1] - 1, s[0] + kSlotW + 1, s[1] + kSlotH + 1, ink::kDarkGold);
        c.FillRect(s[0], s[1], s[0] + kSlotW, s[1] + kSlotH, ink::kBlack);
    }
    // The lattice panel in its gold frame.
    GoldFrame(c, kPanelX - 2, kPanelY - 2, kPanelX + kPanelW + 2, kPanelY + kPanelH + 2, ink::kGold);
    c.Paste(lattice, kPanelX, kPanelY);
    // The black box for the game's title and the notice.
    GoldFrame(c, 467, 345, 633, 392, ink::kGold);
    c.FillRect(468, 346, 632, 391, ink::kBlack);
    return c;
}

QuantOptions TableColours() {
    QuantOptions o;
    o.fixed = {ink::kBlack,        ink::kGold,         ink::kDarkGold,    ink::kLightGold,
               ink::kShu,          ink::kDarkRed,      Rgb(196, 50, 30),  Rgb(30, 20, 18),
               Rgb(52, 38, 32)};
    o.dither = true;
    o.ditherStrength = 0.6f;
    o.ditherAt = [](int x, int) { return x < 460; };
    return o;
}

}  // namespace

void PaintTable(AssetSink& out) {
    Canvas lattice = LatticePanel();
    Canvas table = SidePanel(lattice);
    // The cloth: the same felt as texture 200, tiled from the origin.
    const Asset* felt = nullptr;
    for (const Asset& a : out.Written())
        if (a.id == 200) felt = &a;
    for (int y = 1; y < 400; ++y)
        for (int x = 1; x < 460; ++x)
            table.Set(x, y, felt ? felt->picture.At(x % 100, y % 100) : Rgb(30, 86, 46));
    // A soft shadow where the cloth meets the panel.
    for (int y = 1; y < 400; ++y)
        for (int x = 448; x < 460; ++x) table.Set(x, y, Scale(table.At(x, y), 0.55f + 0.45f * (459 - x) / 11.0f));

    Canvas written = out.Reduce(131, 4, table, TableColours());

    // 135: black slot of 165 columns, then the panel exactly as the table shows it.
    Canvas slide(325, 194, ink::kBlack);
    slide.Paste(written.Crop(kPanelX, kPanelY, kPanelW, kPanelH), 165, 0);
    out.Rgb(135, slide);
}

}  // namespace tsukimado::art
