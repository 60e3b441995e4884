// The English dialogs' texts inside their controls, measured with the
// dialogs' font: the welcome text above the home-page link, the About box's
// lines within their widths. The suite runs again without the Condensed
// faces, whose wider letters need more room.
#include <gtest/gtest.h>

#include <string>

#include "app/AboutDialog.h"
#include "app/AppInfo.h"
#include "app/FontDescription.h"
#include "app/WelcomeText.h"
#include "gfx/DibImage.h"
#include "gfx/GdiObjects.h"
#include "po/EnglishCatalogue.h"
#include "util/Language.h"

namespace tsukimado {
namespace {

class EnglishDialogText : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateDescribedFont(font, "ＭＳ ゴシック", 90, "標準"));
        ASSERT_TRUE(image.Create(24, 8, 8, -1));
    }
    // The text's rectangle as a static control wraps it (or keeps it on one line).
    Rect Measure(const std::string& text, int width, bool wrap) {
        DibDC dc(image);
        dc.SelectObject(&font);
        Rect r{0, 0, width, 0};
        dc.DrawText(text, &r, DT_CALCRECT | DT_NOPREFIX | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
        return r;
    }
    ScopedEdition english{Language::English, &EnglishCatalogue()};
    CFont font;
    DibImage image;
};

TEST_F(EnglishDialogText, TheWelcomeTextEndsAboveTheHomePageLink) {
    // The sunken panel (58, 12, 428 x 334) draws its text 4 pixels inside
    // its edge; the link starts at y 322.
    std::string welcome(Tr(kWelcomeText));
    while (!welcome.empty() && welcome.back() == '\n') welcome.pop_back();  // draws nothing
    const Rect text = Measure(welcome, 428 - 8, true);
    EXPECT_LE(12 + 4 + text.Height(), 322) << "the last paragraph runs under the link";
}

TEST_F(EnglishDialogText, TheAboutBoxsLinesFitTheirControls) {
    const struct {
        std::string text;
        int width, height;
        bool wrap;
    } lines[] = {
        {AboutVersionTextFor({10, 0}), 164, 32, true},
        {std::string(Tr(kAboutCopyright)), 236, 16, false},
        {std::string(Tr("BRIGHT-OAKホームページ")), 150, 16, false},
        {FormatText(Tr("乱数の種 %1"), {"4294967295"}), 236, 14, false},
    };
    for (const auto& line : lines) {
        const Rect r = Measure(line.text, line.width, line.wrap);
        EXPECT_LE(r.Width(), line.width) << line.text;
        EXPECT_LE(r.Height(), line.height) << line.text;
    }
}

}  // namespace
}  // namespace tsukimado
