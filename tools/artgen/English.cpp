// The English twins of the bitmaps that carry words: the same painters, run
// under the English edition, where the font engine sets Latin letters in a
// Latin face and every text of the painters (Text.h) is looked up in the
// words below. Only the bitmaps with words are written, under res/en/, at
// the sizes, depths and colour keys of their Japanese twins. The brush-written
// 月窓 mark and 謹賀新年 have no entry and stay as they are.
#include "tools/artgen/English.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/artgen/Art.h"
#include "tools/artgen/Text.h"
#include "util/Catalogue.h"
#include "util/Language.h"

namespace tsukimado::art {

namespace {

// The narrow tags' words (the chapter tabs, the page arrows) are set along
// the tag, as on a book's spine.
const Catalogue& Words() {
    static const Catalogue words = Catalogue::FromPairs({
        {"選ぶ", "Pick"},
        {"こい", "More"},
        {"シモ", "Stay"},
        {"戻る", "Back"},
        {"進む", "Fwd"},
        {"上位入賞", "Top Ranks"},
        {"最高得点獲得", "High Score!"},
        {"初春のお慶びを申し上げます", "Happy New Year and best wishes"},
        {"きんご", "Kingo"},
        {"おいちょ", "Oicho"},
        {"指込", "Sashikomi"},
        {"次頁", "Next"},
        {"前頁", "Prev"},
    });
    return words;
}

// The title's game menu in English: the names are longer than the Japanese,
// so they are set on one baseline with even gaps, a lozenge in the middle of
// each, and the row centred on the strip. The title's English hit rectangles
// (games/TitleLayout.h) lie over the names as they fall here; artgen prints
// the names' inked columns so that they can be checked.
Canvas EnglishMenuStrip() {
    const int w = 280, h = 36;
    constexpr int kGap = 26;  // between the names' ink, the lozenge centred in it
    Canvas c(w, h, kBlack);
    const FontSpec font{15, kMincho};
    const char* names[] = {"Kingo", "Oicho-Kabu", "Sashikomi"};
    Mask words[3];
    int inkLeft[3], inkWidth[3], top = h, bottom = 0, row = 0;
    for (int i = 0; i < 3; ++i) {
        words[i] = Emboldened(TextMask(names[i], font), 0.6f);
        int x0, y0, x1, y1;
        words[i].Bounds(x0, y0, x1, y1);
        inkLeft[i] = x0;
        inkWidth[i] = x1 - x0;
        top = std::min(top, y0);
        bottom = std::max(bottom, y1);
        row += inkWidth[i];
    }
    row += 2 * kGap;
    // The same vertical shift for every name keeps one baseline.
    const int dy = static_cast<int>(std::lround(19.5f - (top + bottom) / 2.0f));
    Mask text(w, h);
    int x = (w - row) / 2;
    for (int i = 0; i < 3; ++i) {
        text.Union(words[i], x - inkLeft[i], dy);
        std::printf("menu strip: %s ink from %d to %d\n", names[i], x, x + inkWidth[i]);
        if (i < 2) {
            const float cx = x + inkWidth[i] + kGap / 2.0f;
            text.Union(Mask::FromSdf(w, h, [=](float px, float py) {
                return (std::fabs(px - cx) / 4.0f + std::fabs(py - 20.0f) / 5.0f - 1.0f) * 3.0f;
            }));
        }
        x += inkWidth[i] + kGap;
    }
    // The brown rim keeps every opaque pixel clear of the black colour key.
    Mask rim = text.Dilated(1.6f);
    rim.Threshold(0.25f);
    c.Paint(rim, Rgb(74, 40, 6));
    text.Multiply(1.7f);
    c.PaintWith(text, [&](int, int y) {
        float t = std::clamp((y - 11) / 18.0f, 0.0f, 1.0f);
        return Mix(Rgb(255, 244, 110), Rgb(250, 214, 30), t);
    });
    return c;
}

}  // namespace

const std::vector<int>& EnglishTwinIds() {
    static const std::vector<int> ids = {144, 145, 146, 151, 152, 153, 154, 156, 157,
                                         167, 168, 171, 178, 179, 180, 185, 186};
    return ids;
}

bool PaintEnglishTwins(const std::string& resRoot) {
    ScopedEdition english(Language::English, &Words());
    std::vector<int> painted = EnglishTwinIds();
    std::erase(painted, 171);
    AssetSink out(resRoot, painted);
    PaintTitle(out);
    PaintControls(out);
    PaintRanking(out);
    PaintGuide(out);
    AssetSink menu(resRoot, {171});
    menu.Rgb(171, EnglishMenuStrip());
    return out.Ok() && menu.Ok();
}

}  // namespace tsukimado::art
