#include "tools/artgen/Text.h"

#include <algorithm>
#include <cmath>

#include "gfx/DeviceContext.h"
#include "gfx/FontEngine.h"
#include "gfx/GdiObjects.h"
#include "util/Language.h"
#include "util/Utf8.h"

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

const char* ButtonFace() { return EnglishEdition() ? kMincho : kGothic; }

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

Mask SpineText(int w, int h, float cx, float cy, std::string_view utf8, const FontSpec& font) {
    const Mask t = TextMask(utf8, font);
    int x0, y0, x1, y1;
    t.Bounds(x0, y0, x1, y1);
    const float midX = (x0 + x1 - 1) / 2.0f, midY = (y0 + y1 - 1) / 2.0f;
    Mask out(w, h);
    for (int y = 0; y < t.H(); ++y)
        for (int x = 0; x < t.W(); ++x) {
            // The line's right goes down, its foot to the left.
            const int nx = static_cast<int>(std::lround(cx - 0.5f - (y - midY)));
            const int ny = static_cast<int>(std::lround(cy - 0.5f + (x - midX)));
            if (nx >= 0 && ny >= 0 && nx < w && ny < h) out.Ref(nx, ny) = std::max(out.At(nx, ny), t.At(x, y));
        }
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

bool BrushFaceInstalled() {
    // fontconfig answers with some other Japanese face when the brush face
    // is missing; only the face's own file will do.
    return FontInstance::ResolveFaceFile(kBrush).find("kouzan") != std::string::npos;
}

Mask BrushGlyph(std::string_view ch, int size, std::uint32_t seed, float weight) {
    const int k = 4, big = size * k;
    Mask glyph = CentredText(big, big, big / 2.0f, big / 2.0f, ch, {static_cast<int>(big * 0.9f), kBrush});
    glyph = glyph.Dilated(big * 0.008f * weight);
    // Dry brush (kasure): where the ink runs thin near the stroke edges, a
    // few hair-lines along the strokes. The blurred coverage has level lines
    // parallel to the edges, so noise taken across those levels follows
    // every stroke.
    Mask density = glyph.Blurred(std::max(1, big / 24));
    Mask out(big, big);
    for (int y = 0; y < big; ++y)
        for (int x = 0; x < big; ++x) {
            float d = density.At(x, y);
            float drift = TileNoise(seed + 5, x, y, big, big, 6, 6) * 2.0f;
            float hair = TileNoise(seed + 9, (d * 9.0f + drift) * 16.0f, 0.5f, 1 << 20, 1, 1 << 20, 1);
            float dry = std::clamp((TileNoise(seed + 13, x, y, big, big, 5, 5) - 0.5f) * 2.5f, 0.0f, 1.0f);
            float edge = 1.0f - std::clamp((d - 0.5f) * 2.2f, 0.0f, 1.0f);
            float ink = glyph.At(x, y) - 0.8f * dry * edge * std::max(0.0f, hair - 0.45f) * 1.8f;
            out.Ref(x, y) = std::clamp(ink, 0.0f, 1.0f);
        }
    return out.Reduced(k);
}

}  // namespace tsukimado::art
