// The 40-card deck: ten faces in the black, white and red geometric style of
// the old counting cards, with the kanji numeral at both ends (the lower one
// turned, so that a card reads from either side) and the rank as red
// lozenges in a framed field between them, and a lattice-patterned back
// whose crest keeps its 月 upright when the card is turned.
#include <cmath>
#include <string>

#include "tools/artgen/Art.h"
#include "tools/artgen/Text.h"

namespace tsukimado::art {

namespace {

constexpr int kW = 47, kH = 79;
// The numeral panel, its red rule in the last row: rows 0 to kPanel - 1 at
// the top, the same turned at the bottom. The black field of lozenges lies
// between the two, its red inner rule 1.5 pixels inside.
constexpr int kPanel = 20;
constexpr float kRuleTop = kPanel + 1.5f, kRuleBottom = kH - kPanel - 1.5f;

const char* const kNumerals[] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};

struct Pip {
    float x, y;
};

// Lozenge positions inside the field (card coordinates) and their half sizes.
void Layout(int rank, std::vector<Pip>& pips, float& hw, float& hh) {
    const float l = 15.5f, c = 23.5f, r = 31.5f;
    switch (rank) {
        case 1: pips = {{c, 50}}; hw = 13, hh = 20; break;
        case 2: pips = {{c, 37.5f}, {c, 62.5f}}; hw = 9, hh = 10.5f; break;
        case 3: pips = {{c, 33}, {c, 50}, {c, 67}}; hw = 8, hh = 7.6f; break;
        case 4: pips = {{l, 38}, {r, 38}, {l, 62}, {r, 62}}; hw = 7, hh = 9; break;
        case 5: pips = {{l, 35}, {r, 35}, {c, 50}, {l, 65}, {r, 65}}; hw = 6.5f, hh = 7; break;
        case 6: pips = {{l, 33}, {r, 33}, {l, 50}, {r, 50}, {l, 67}, {r, 67}}; hw = 6.5f, hh = 7; break;
        case 7: pips = {{l, 33}, {r, 33}, {c, 41.5f}, {l, 50}, {r, 50}, {l, 67}, {r, 67}}; hw = 6.2f, hh = 6.6f; break;
        case 8: pips = {{l, 31}, {r, 31}, {l, 44}, {r, 44}, {l, 57}, {r, 57}, {l, 70}, {r, 70}}; hw = 6.2f, hh = 5.8f; break;
        case 9:
            pips = {{l, 31}, {r, 31}, {l, 44}, {r, 44}, {c, 50.5f}, {l, 57}, {r, 57}, {l, 70}, {r, 70}};
            hw = 6, hh = 5.8f;
            break;
        default:
            pips = {{l, 31}, {r, 31}, {c, 37.5f}, {l, 44}, {r, 44}, {l, 57}, {r, 57}, {c, 63.5f}, {l, 70}, {r, 70}};
            hw = 5.8f, hh = 5.6f;
            break;
    }
}

// The lozenges are laid out for a rule from 26.5 to 73.5; fit them to the
// field between the two panels.
void FitToField(std::vector<Pip>& pips, float& hh) {
    const float scale = (kRuleBottom - kRuleTop) / 47.0f, mid = (kRuleTop + kRuleBottom) / 2;
    for (Pip& p : pips) p.y = mid + (p.y - 50) * scale;
    hh *= scale;
}

float SdLozenge(float x, float y, float cx, float cy, float hw, float hh) {
    // Distance-like measure, scaled so the edge has unit slope.
    float k = (std::fabs(x - cx) / hw + std::fabs(y - cy) / hh - 1.0f);
    return k * (hw * hh) / std::hypot(hw, hh);
}

Canvas Face(int rank) {
    Canvas c(kW, kH, ink::kBlack);
    // Paper inside a two-pixel black edge, with a faint warm shading.
    c.FillRect(2, 2, kW - 2, kH - 2, ink::kPaper);
    // Numeral panel and the red rule under it.
    Mask numeral = CentredText(kW, kH, 23.5f, 10.0f, kNumerals[rank], {15, kMincho});
    c.Paint(Emboldened(numeral, 1.0f), ink::kBlack);
    c.FillRect(4, kPanel - 1, kW - 4, kPanel, ink::kRed);
    // The black field, with a red inner rule, that carries the lozenges.
    c.FillRect(4, kPanel, kW - 4, kH - kPanel, ink::kBlack);
    Mask rule = BoxMask(kW, kH, 5.5f, kRuleTop, kW - 5.5f, kRuleBottom);
    rule.Subtract(BoxMask(kW, kH, 6.5f, kRuleTop + 1, kW - 6.5f, kRuleBottom - 1));
    c.Paint(rule, ink::kDarkRed);
    std::vector<Pip> pips;
    float hw, hh;
    Layout(rank, pips, hw, hh);
    FitToField(pips, hh);
    for (std::size_t i = 0; i < pips.size(); ++i) {
        Pip p = pips[i];
        Mask outer = Mask::FromSdf(kW, kH, [=](float x, float y) { return SdLozenge(x, y, p.x, p.y, hw, hh); });
        Mask inner = Mask::FromSdf(kW, kH,
                                   [=](float x, float y) { return SdLozenge(x, y, p.x, p.y, hw - 1.6f, hh - 1.6f); });
        c.Paint(outer, ink::kPaper);
        // Ten has two black-cored lozenges in the middle so they stand out.
        bool dark = rank == 10 && (i == 2 || i == 7);
        c.Paint(inner, ink::kRed);
        float core = rank == 1 ? 0.42f : 0.34f;
        Mask dot = Mask::FromSdf(kW, kH, [=](float x, float y) {
            return SdLozenge(x, y, p.x, p.y, hw * core, hh * core);
        });
        c.Paint(dot, rank == 1 || dark ? ink::kBlack : ink::kPaper);
        if (rank == 1) {
            Mask ring = Mask::FromSdf(kW, kH, [=](float x, float y) {
                return std::fabs(SdLozenge(x, y, p.x, p.y, hw * 0.68f, hh * 0.68f)) - 0.55f;
            });
            c.Paint(ring, ink::kPaper);
            Mask eye = Mask::FromSdf(kW, kH, [=](float x, float y) { return SdCircle(x, y, p.x, p.y, 2.0f); });
            c.Paint(eye, ink::kRed);
        }
    }
    // The panel again at the bottom, turned: pixel for pixel the top one.
    for (int y = 0; y < kPanel; ++y)
        for (int x = 0; x < kW; ++x) c.Set(kW - 1 - x, kH - 1 - y, c.At(x, y));
    return c;
}

// The back's round crest, centred on the card: the point a turn keeps in
// place. Inside kCrestKept the turned back shows the upright crest.
constexpr float kCrestX = 23.5f, kCrestY = 39.5f, kCrestRadius = 14.0f;
constexpr float kCrestKept = kCrestRadius - 0.5f;

Canvas Back() {
    Canvas c(kW, kH, ink::kBlack);
    const Color field = Rgb(150, 22, 30), deep = Rgb(92, 10, 18);
    c.Shade([&](int x, int y) {
        if (x < 2 || y < 2 || x >= kW - 2 || y >= kH - 2) return ink::kBlack;
        // Diamond lattice: bands along both diagonals.
        int u = ((x + y) % 8 + 8) % 8, v = ((x - y) % 8 + 8) % 8;
        if (u == 0 || v == 0) return ink::kBlack;
        if (u == 4 && v == 4) return ink::kGold;
        return (((x + y) / 8 + (x - y + 80) / 8) % 2) ? field : deep;
    });
    // Inner gold rule.
    Mask rule = BoxMask(kW, kH, 4, 4, kW - 4, kH - 4);
    rule.Subtract(BoxMask(kW, kH, 5, 5, kW - 5, kH - 5));
    c.Paint(rule, ink::kGold);
    // Central round crest with the moon character.
    c.Paint(CircleMask(kW, kH, kCrestX, kCrestY, kCrestRadius), ink::kBlack);
    c.Paint(RingMask(kW, kH, kCrestX, kCrestY, 12.2f, 0.8f), ink::kGold);
    Mask moon = CentredText(kW, kH, kCrestX, kCrestY, "月", {16, kMincho});
    c.Paint(Emboldened(moon, 1.0f), ink::kLightGold);
    return c;
}

// The sheet's 16 colours; pure blue is kept in the table, unused, so that
// the rules guide (which loads the sheet with blue as its colour key) finds
// blue itself and no card colour turns transparent.
QuantOptions SheetColours() {
    QuantOptions o;
    o.adaptive = false;
    o.fixed = {ink::kBlack,     ink::kPaper,    Rgb(205, 194, 170), Rgb(64, 58, 52),  Rgb(128, 120, 108),
               Rgb(178, 168, 150), ink::kRed,   ink::kDarkRed,      Rgb(226, 140, 126), Rgb(92, 10, 18),
               Rgb(150, 22, 30), ink::kGold,    ink::kDarkGold,     ink::kLightGold,    Rgb(44, 6, 10)};
    o.reserved = {kPureBlue};
    return o;
}

// A cell of the sheet's lower row: the upper one turned, but for the back's
// crest, which stays upright (a turned 月 reads as 目). The crest's
// anti-aliased rim turns with the lattice around it.
Canvas TurnedCell(const Canvas& upright, int index) {
    Canvas turned = upright.Rotated180();
    if (index != 11) return turned;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (std::hypot(x + 0.5f - kCrestX, y + 0.5f - kCrestY) < kCrestKept) turned.Set(x, y, upright.At(x, y));
    return turned;
}

}  // namespace

Canvas CardFace(int rank) {
    if (rank <= 0) return Canvas(kW, kH, ink::kBlack);
    return rank >= 11 ? Back() : Face(rank);
}

void PaintCards(AssetSink& out) {
    Canvas sheet(12 * kW, 2 * kH, ink::kBlack);
    for (int k = 0; k < 12; ++k) {
        Canvas cell = CardFace(k);
        sheet.Paste(cell, k * kW, 0);
    }
    QuantOptions o = SheetColours();
    // Reduce the top row once and turn the reduced cells, so that the lower
    // row is exactly the upper one rotated (the back's crest excepted).
    QuantOptions plain = o;
    plain.colours = 16;
    Indexed top = Quantise(sheet.Crop(0, 0, 12 * kW, kH), plain);
    Canvas reduced = top.ToCanvas();
    for (int k = 0; k < 12; ++k) {
        Canvas cell = reduced.Crop(k * kW, 0, kW, kH);
        sheet.Paste(cell, k * kW, 0);
        sheet.Paste(TurnedCell(cell, k), k * kW, kH);
    }
    o.colours = 16;
    Canvas written = out.Reduce(181, 4, sheet, o);

    // 150: the ten faces in a row with their numerals, on the guide's key blue.
    Canvas row(529, 133, kPureBlue);
    for (int k = 0; k < 10; ++k) {
        int x = static_cast<int>(std::lround(k * 482.0 / 9.0));
        row.Paste(written.Crop((k + 1) * kW, 0, kW, kH), x, 2);
        Mask n = CentredText(row.W(), row.H(), x + 23.5f, 108, kNumerals[k + 1], {26, kMincho});
        Mask bold = Emboldened(n, 0.7f);
        // A dark rim keeps the anti-aliased edge from blending into the key colour.
        Mask rim = bold.Dilated(1.5f);
        rim.Threshold(0.3f);
        row.Paint(rim, Rgb(0, 0, 60));
        row.Paint(bold, Rgb(255, 255, 255));
    }
    QuantOptions q;
    q.reserved = {kPureBlue};
    out.Reduce(150, 8, row, q);
}

}  // namespace tsukimado::art
