#include "tools/artgen/Text.h"

#include <algorithm>
#include <cmath>

#include "gfx/DeviceContext.h"
#include "gfx/GdiObjects.h"
#include "util/Language.h"

namespace tsukimado::art {

namespace {

struct Font {
    CFont font;
    explicit Font(const FontSpec& s) {
        LogFont lf;
        lf.height = -s.pixels;
        lf.weight = s.weight;
        lf.faceName = s.face;
        font.CreateFontIndirect(lf);
    }
};

}  // namespace

int TextWidth(std::string_view utf8, const FontSpec& style) {
    Font f(style);
    if (!f.font.IsValid()) return 0;
    return f.font.Instance()->MeasureLine(Tr(utf8));
}

Mask TextMask(std::string_view message, const FontSpec& style) {
    const std::string_view utf8 = Tr(message);  // the English twins' words
    Font f(style);
    if (!f.font.IsValid()) return {};
    const auto& inst = f.font.Instance();
    int w = std::max(1, inst->MeasureLine(utf8)) + style.pixels / 2;
    int h = std::max(1, inst->Metrics().height) + 2;
    CBitmap target;
    target.CreateBitmap(w, h, 24);
    CDC dc;
    dc.CreateForTarget(&target, {0, 0}, {0, 0, w, h});
    dc.SelectObject(&f.font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(0xFFFFFF);
    dc.TextOut(0, 1, utf8);
    Mask m(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) m.Ref(x, y) = (dc.GetPixel(x, y) & 0xFF) / 255.0f;
    return m;
}

Mask CentredText(int w, int h, float cx, float cy, std::string_view utf8, const FontSpec& font) {
    Mask t = TextMask(utf8, font);
    int x0, y0, x1, y1;
    t.Bounds(x0, y0, x1, y1);
    int dx = static_cast<int>(std::lround(cx - (x0 + x1) / 2.0f));
    int dy = static_cast<int>(std::lround(cy - (y0 + y1) / 2.0f));
    Mask out(w, h);
    out.Union(t, dx, dy);
    return out;
}

std::string StackedWord(std::string_view message) {
    // A stacked word has an entry of its own (context "縦"), as it has room
    // for fewer letters than a line.
    const std::string key = std::string(kVerticalContext) + "\x04" + std::string(message);
    const std::string_view stacked = Tr(key);
    return std::string(stacked == key ? message : stacked);
}

Mask VerticalText(int w, int h, float cx, float top, float step, std::string_view message, const FontSpec& font) {
    const std::string utf8 = StackedWord(message);
    Mask out(w, h);
    std::size_t pos = 0;
    int row = 0;
    while (pos < utf8.size()) {
        std::size_t start = pos;
        DecodeUtf8(utf8, pos);
        Mask ch = CentredText(w, h, cx, top + step * (row + 0.5f), std::string_view(utf8).substr(start, pos - start), font);
        out.Union(ch);
        ++row;
    }
    return out;
}

Mask Emboldened(const Mask& m, float radius) { return m.Dilated(radius); }

}  // namespace tsukimado::art

namespace tsukimado::art {

Mask BrushGlyph(std::string_view ch, int size, std::uint32_t seed, float weight) {
    const int k = 4, big = size * k;
    Mask glyph = CentredText(big, big, big / 2.0f, big / 2.0f, ch, {static_cast<int>(big * 0.86f), kMincho});
    Mask fat = glyph.Dilated(big * 0.024f * weight).Blurred(std::max(1, big / 45));
    // Warp: sample through a smooth displacement field, then vary the
    // stroke weight slowly, as a brush pressed harder and lighter.
    Mask warped(big, big);
    float amp = big * 0.028f;
    for (int y = 0; y < big; ++y)
        for (int x = 0; x < big; ++x) {
            float dx = (TileNoise(seed, x, y, big, big, 3, 3) - 0.5f) * 2 * amp;
            float dy = (TileNoise(seed + 3, x, y, big, big, 3, 3) - 0.5f) * 2 * amp;
            float rough = (TileNoise(seed + 4, x, y, big, big, 40, 40) - 0.5f) * big * 0.006f;
            float v = fat.At(static_cast<int>(x + dx + rough), static_cast<int>(y + dy - rough));
            float t = 0.45f - 0.32f * (TileNoise(seed + 6, x, y, big, big, 4, 4) - 0.5f);
            warped.Ref(x, y) = std::clamp((v - t) * 5.0f + 0.5f, 0.0f, 1.0f);
        }
    // Dry brush (kasure): streaks that run along the strokes. The blurred
    // coverage has level lines parallel to the stroke edges, so noise taken
    // across those levels gives hair-lines that follow every stroke.
    Mask density = warped.Blurred(std::max(1, big / 24));
    Mask out(big, big);
    for (int y = 0; y < big; ++y)
        for (int x = 0; x < big; ++x) {
            float d = density.At(x, y);
            float drift = TileNoise(seed + 5, x, y, big, big, 6, 6) * 2.0f;
            float hair = TileNoise(seed + 9, (d * 9.0f + drift) * 16.0f, 0.5f, 1 << 20, 1, 1 << 20, 1);
            // Where the brush runs dry: patches that come and go along the page.
            float dry = std::clamp((TileNoise(seed + 13, x, y, big, big, 5, 5) - 0.45f) * 2.5f, 0.0f, 1.0f);
            float edge = 1.0f - std::clamp((d - 0.5f) * 2.2f, 0.0f, 1.0f);
            float ink = warped.At(x, y) - (0.25f + 0.6f * dry) * (0.4f + 0.6f * edge) * std::max(0.0f, hair - 0.35f) * 1.8f;
            out.Ref(x, y) = std::clamp((ink - 0.3f) * 3.0f, 0.0f, 1.0f);
        }
    // A few droplets thrown off the strokes.
    Rng rng(seed * 31 + 7);
    for (int i = 0; i < 5; ++i) {
        float x = rng.Range(0.15f, 0.85f) * big, y = rng.Range(0.15f, 0.85f) * big;
        if (warped.At(static_cast<int>(x), static_cast<int>(y)) > 0.1f) continue;
        float r = rng.Range(0.006f, 0.014f) * big;
        Mask dot = CircleMask(big, big, x, y, r);
        if (density.At(static_cast<int>(x), static_cast<int>(y)) > 0.02f) out.Union(dot);
    }
    return out.Reduced(k);
}

}  // namespace tsukimado::art
