// The English edition's fonts: Latin letters from a Latin face of the same
// class and size, everything else and the line metrics from the Japanese face.
#include <gtest/gtest.h>

#include "gfx/FontEngine.h"
#include "gfx/GdiObjects.h"
#include "util/Language.h"

namespace tsukimado {
namespace {

struct Measured {
    TextMetrics metrics;
    int latin = 0;
    int kanji = 0;
};

Measured Measure(Language language, const char* face, int tenths) {
    ScopedEdition edition(language, nullptr);
    CFont f;
    EXPECT_TRUE(f.CreatePointFont(tenths, face));
    return {f.Instance()->Metrics(), f.Instance()->MeasureLine("Kabu (9) and Oicho (8)"),
            f.Instance()->MeasureLine("月窓株札")};
}

TEST(EnglishFonts, LatinFaceOfTheSameClassWithTheJapaneseMetrics) {
    for (const char* face : {"ＭＳ 明朝", "ＭＳ ゴシック"}) {
        for (int tenths : {90, 105, 160}) {
            SCOPED_TRACE(std::string(face) + " " + std::to_string(tenths));
            const Measured japanese = Measure(Language::Japanese, face, tenths);
            const Measured english = Measure(Language::English, face, tenths);
            // The IPA faces set every Latin letter half an em wide; the Latin
            // face is proportional.
            EXPECT_NE(english.latin, japanese.latin);
            EXPECT_GT(english.latin, 0);
            EXPECT_EQ(english.kanji, japanese.kanji);
            EXPECT_EQ(english.metrics.height, japanese.metrics.height);
            EXPECT_EQ(english.metrics.ascent, japanese.metrics.ascent);
        }
    }
}

TEST(EnglishFonts, OtherFacesAreLeftAlone) {
    const Measured japanese = Measure(Language::Japanese, "No Such Face At All", 105);
    const Measured english = Measure(Language::English, "No Such Face At All", 105);
    EXPECT_EQ(english.latin, japanese.latin);
}

}  // namespace
}  // namespace tsukimado
