// The rules guide: its page background (144), page-turn labels (145, 146,
// 167, 168), history buttons (151 to 154), the picture of the chapter tabs
// (156) and two illustrations (148, 278). The guide loads all of them with
// pure blue as its colour key: blue is in every colour table, and painted
// only where the page must show through.
#include <cmath>

#include "tools/artgen/Art.h"
#include "tools/artgen/Text.h"
#include "util/Language.h"
#include "util/Utf8.h"

namespace tsukimado::art {

namespace {

constexpr int kW = 640, kH = 400;

// Chapter tabs: page rectangles (the window's minus (2, 24)), colours, labels.
struct Tab {
    int x;
    Color body;
    const char* label;
};
const Tab kTabs[] = {{559, Rgb(196, 40, 30), "月窓"},
                     {575, Rgb(40, 120, 70), "きんご"},
                     {591, Rgb(120, 60, 150), "おいちょ"},
                     {607, Rgb(170, 110, 30), "指込"}};
constexpr int kTabTop = 3, kTabW = 11, kTabH = 48;

// The English twins set the tags' words along the tag, in the serif face of
// the guide's texts.
constexpr FontSpec kSpineFont{9, kMincho};
bool SpineWord(const char* label) { return EnglishEdition() && Tr(label) != label; }

// Paints the four tabs and returns their silhouette.
Mask PaintTabs(Canvas& c) {
    Mask all(c.W(), c.H());
    for (const Tab& t : kTabs) {
        float x0 = t.x, x1 = t.x + kTabW + 0.0f, y0 = kTabTop, y1 = kTabTop + kTabH + 0.0f;
        // A ribbon with a notched tail.
        std::vector<float> shape = {x0, y0, x1, y0, x1, y1, (x0 + x1) / 2, y1 - 4, x0, y1};
        Mask m = PolygonMask(c.W(), c.H(), shape);
        m.Threshold(0.5f);
        c.PaintWith(m, [&](int x, int) {
            float k = 0.8f + 0.35f * std::sin((x - x0) / kTabW * 3.14159f);
            return Clamp(Scale(t.body, k));
        });
        Mask edge = PolygonMask(c.W(), c.H(), shape);
        edge.Threshold(0.5f);
        Mask inner = Mask::FromSdf(c.W(), c.H(), [&](float x, float y) { return SdPolygon(x, y, shape) + 1.0f; });
        inner.Threshold(0.5f);
        edge.Subtract(inner);
        c.Paint(edge, ink::kGold);
        if (SpineWord(t.label)) {
            c.Paint(SpineText(c.W(), c.H(), x0 + kTabW / 2.0f, y0 + (kTabH - 4) / 2.0f, t.label, kSpineFont),
                    Rgb(255, 250, 230));
            all.Union(m);
            continue;
        }
        int n = 0;
        const std::string label = StackedWord(t.label);
        for (std::size_t p = 0; p < label.size();) {
            DecodeUtf8(label, p);
            ++n;
        }
        float step = n <= 2 ? 13.0f : n == 3 ? 11.5f : 10.0f;
        float top = y0 + 3 + (kTabH - 8 - step * n) / 2;
        c.Paint(VerticalText(c.W(), c.H(), x0 + kTabW / 2.0f, top, step, t.label, {n <= 3 ? 10 : 9, kGothic}),
                Rgb(255, 250, 230));
        all.Union(m);
    }
    return all;
}

Canvas Background(Mask* tabs) {
    Canvas c(kW, kH, ink::kGuidePage);
    // The top band: indigo with a fine gold rule under it.
    c.Shade([&](int x, int y) {
        if (y >= 56) return ink::kGuidePage;
        float g = TileFbm(601, x, y, kW, 56, 16, 2, 3) - 0.5f;
        return Clamp(Scale(Rgb(20, 26, 70), 1.0f + 0.3f * g));
    });
    c.FillRect(0, 56, kW, 57, ink::kGold);
    c.FillRect(0, 58, kW, 59, ink::kDarkGold);
    // Title word box at the left: the brush logo in gold.
    Mask box = BoxMask(kW, kH, 6, 5, 96, 52, 2);
    c.Paint(box, ink::kGold);
    c.Paint(BoxMask(kW, kH, 7.5f, 6.5f, 94.5f, 50.5f, 1.5f), ink::kLacquer);
    for (int i = 0; i < 2; ++i) {
        Mask g = BrushGlyph(i == 0 ? "月" : "窓", 40, 700 + i, 1.1f);
        c.Paint(g, ink::kLightGold, 11 + i * 40, 7);
    }
    // Black heading box, framed.
    Mask hb = BoxMask(kW, kH, 100, 4, 349, 52);
    hb.Subtract(BoxMask(kW, kH, 101, 5, 348, 51));
    c.Paint(hb, ink::kGold);
    c.FillRect(102, 6, 347, 50, ink::kBlack);
    // The scroll: paper between two rollers; the page-turn labels sit on the rollers.
    c.PaintWith(BoxMask(kW, kH, 383, 11, 529, 47), [&](int x, int y) {
        float g = TileFbm(611, x, y, kW, kH, 40, 40, 2) - 0.5f;
        float edge = std::min(y - 11, 46 - y) < 2 ? 0.88f : 1.0f;
        return Clamp(Scale(Rgb(240, 228, 196), (1.0f + 0.08f * g) * edge));
    });
    for (int rx : {372, 530}) {
        c.PaintWith(BoxMask(kW, kH, rx, 8, rx + 12, 50, 2), [&](int x, int) {
            float k = 0.7f + 0.5f * std::sin((x - rx + 0.5f) / 12.0f * 3.14159f);
            return Clamp(Scale(Rgb(120, 60, 30), k));
        });
        c.FillRect(rx, 10, rx + 12, 11, ink::kGold);
        c.FillRect(rx, 47, rx + 12, 48, ink::kGold);
    }
    Mask tabMask = PaintTabs(c);
    if (tabs) *tabs = tabMask;
    // The page: plain dark blue inside a thin double rule.
    Mask rule = BoxMask(kW, kH, 3, 62, kW - 3, kH - 3);
    rule.Subtract(BoxMask(kW, kH, 4, 63, kW - 4, kH - 4));
    c.Paint(rule, Rgb(70, 80, 200));
    return c;
}

// 12x35: 次頁 or 前頁 on a paper tag, with or without the red arrow.
Canvas PageLabel(bool next, bool arrow) {
    const int w = 12, h = 35;
    Canvas c(w, h, Rgb(240, 228, 196));
    Mask rim = BoxMask(w, h, 0, 0, w, h);
    rim.Subtract(BoxMask(w, h, 1, 1, w - 1, h - 1));
    c.Paint(rim, Rgb(120, 60, 30));
    const char* word = next ? "次頁" : "前頁";
    if (SpineWord(word)) {
        c.Paint(SpineText(w, h, 6, next ? 12.0f : 23.0f, word, kSpineFont), Rgb(20, 16, 16));
    } else {
        float textTop = next ? 1.5f : 12.0f;
        c.Paint(VerticalText(w, h, 6, textTop, 11, word, {10, kGothic}), Rgb(20, 16, 16));
    }
    if (arrow) {
        float y0 = next ? 25.5f : 2.5f;
        std::vector<float> tri = next ? std::vector<float>{2.5f, y0, 10.0f, y0 + 3.5f, 2.5f, y0 + 7.0f}
                                      : std::vector<float>{9.5f, y0, 2.0f, y0 + 3.5f, 9.5f, y0 + 7.0f};
        c.Paint(PolygonMask(w, h, tri), Rgb(220, 30, 24));
    }
    return c;
}

// 29x25 rounded button, lacquer red with gold text, or greyed.
Canvas HistoryButton(const char* text, bool enabled, bool back) {
    const int w = 29, h = 25;
    Canvas c(w, h, kPureBlue);
    auto sd = [](float x, float y) { return SdBox(x, y, 14.5f, 12.5f, 14.3f, 12.3f, 4.5f); };
    Mask shape = Mask::FromSdf(w, h, sd);
    shape.Threshold(0.5f);
    const Color body = enabled ? Rgb(176, 36, 24) : Rgb(120, 120, 128);
    const Color hi = enabled ? Rgb(230, 90, 60) : Rgb(168, 168, 176);
    const Color rimC = enabled ? Rgb(70, 14, 8) : Rgb(70, 70, 78);
    const Color textC = enabled ? ink::kLightGold : Rgb(190, 190, 196);
    Canvas fill(w, h);
    fill.Shade([&](int x, int y) {
        float d = sd(x + 0.5f, y + 0.5f);
        if (d > -1.2f) return rimC;
        return Mix(hi, body, std::clamp(y / 14.0f, 0.0f, 1.0f));
    });
    Mask t = CentredText(w, h, 14.5f, 9.5f, text, {11, ButtonFace()});
    fill.Paint(t, textC);
    // A small arrowhead under the word, pointing the way the button goes.
    std::vector<float> tri = back ? std::vector<float>{9, 19, 14, 16, 14, 22} : std::vector<float>{20, 19, 15, 16, 15, 22};
    fill.Paint(PolygonMask(w, h, tri), textC);
    fill.FillRect(back ? 14 : 10, 18, back ? 20 : 15, 20, textC);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (shape.At(x, y) > 0) c.Set(x, y, fill.At(x, y));
    return c;
}

// Illustrations on the key blue: a fan of cards held from below. Painted at
// twice the size and reduced; an edge pixel takes the average of its opaque
// samples, or stays key blue when most of it is background, so no blend
// with the key colour is left for the guide's key to half-miss.
Canvas FanOfCards(int w, int h, const std::vector<int>& ranks, float spread, float scale) {
    const int k = 2;
    Canvas big(w * k, h * k, kPureBlue);
    const float px = w * k / 2.0f, py = (18 + 79 * scale) * k;  // pivot: the holding hand
    const float cw = 47 * scale * k, ch = 79 * scale * k, rise = 8.0f * k;
    int n = static_cast<int>(ranks.size());
    for (int i = 0; i < n; ++i) {
        Canvas face = CardFace(ranks[i]);
        float a = (i - (n - 1) / 2.0f) * spread, ca = std::cos(a), sa = std::sin(a);
        for (int y = 0; y < big.H(); ++y)
            for (int x = 0; x < big.W(); ++x) {
                float dx = x + 0.5f - px, dy = y + 0.5f - py;
                float u = dx * ca + dy * sa, v = -dx * sa + dy * ca;
                float fx = u + cw / 2, fy = v + ch + rise;
                if (fx < 0 || fy < 0 || fx >= cw || fy >= ch) continue;
                big.Set(x, y, face.At(static_cast<int>(fx / (scale * k)), static_cast<int>(fy / (scale * k))));
            }
    }
    Canvas out(w, h, kPureBlue);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color sum{};
            int m = 0;
            for (int j = 0; j < k; ++j)
                for (int i = 0; i < k; ++i) {
                    Color v = big.At(x * k + i, y * k + j);
                    if (SameColor(v, kPureBlue)) continue;
                    sum.r += v.r, sum.g += v.g, sum.b += v.b, ++m;
                }
            if (m * 2 >= k * k) out.Set(x, y, Scale(sum, 1.0f / m));
        }
    return out;
}

}  // namespace

void PaintGuide(AssetSink& out) {
    QuantOptions blue;
    blue.reserved = {kPureBlue};

    QuantOptions pageColours = blue;
    pageColours.fixed = {ink::kGuidePage, Rgb(0, 0, 0), Rgb(255, 255, 255)};
    Mask tabs;
    Canvas bg = Background(&tabs);
    Canvas page = out.Reduce(144, 8, bg, pageColours);

    // 156: the tabs as the page shows them, on the key blue.
    Canvas tabPic(81, 54, kPureBlue);
    for (int y = 0; y < 54; ++y)
        for (int x = 0; x < 81; ++x)
            if (tabs.At(555 + x, y) > 0) tabPic.Set(x, y, page.At(555 + x, y));
    out.Reduce(156, 8, tabPic, blue);

    // The labels with and without the arrow alternate while blinking: each
    // pair shares one colour table so that only the arrow changes.
    for (int next = 1; next >= 0; --next) {
        Indexed with = Quantise(PageLabel(next, true), [&] { QuantOptions o = blue; o.colours = 16; return o; }());
        out.Paletted(next ? 145 : 146, 4, with);
        QuantOptions same;
        same.colours = 16;
        same.adaptive = false;
        for (Color p : with.palette)
            if (!SameColor(p, kPureBlue)) same.fixed.push_back(p);
        same.reserved = {kPureBlue};
        out.Paletted(next ? 167 : 168, 4, Quantise(PageLabel(next, false), same));
    }

    out.Reduce(151, 4, HistoryButton("戻る", true, true), blue);
    out.Reduce(152, 4, HistoryButton("戻る", false, true), blue);
    out.Reduce(153, 4, HistoryButton("進む", true, false), blue);
    out.Reduce(154, 4, HistoryButton("進む", false, false), blue);

    out.Reduce(148, 8, FanOfCards(188, 167, {1, 2, 3, 4, 5}, 0.24f, 1.4f), blue);
    // 278: the best hand of the count, kabu (four and five make nine), with the deck's back.
    out.Reduce(278, 8, FanOfCards(200, 169, {11, 4, 5}, 0.34f, 1.45f), blue);
}

}  // namespace tsukimado::art
