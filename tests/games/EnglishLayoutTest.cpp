// The English edition's own layout: the score boxes (every name and number
// of points whole inside its box, descenders too, on a line of its own, no
// ink on the frame) and the title (the menu's names evenly spaced, centred
// and under their hit rectangles; the copyright centred as the Japanese).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "board/testing/BoardHarness.h"
#include "games/TableLayout.h"
#include "games/TitleLayout.h"
#include "res/EmbeddedResources.h"
#include "res/ResourceIds.h"
#include "tests/games/TitleSetup.h"
#include "gfx/DibImage.h"
#include "gfx/Screen.h"
#include "po/EnglishCatalogue.h"
#include "tests/games/FrameTestGame.h"
#include "util/Language.h"

using namespace tsukimado;
using namespace tsukimado::testing;

namespace {

// Ink pixels of a text set alone, unclipped, in the score boxes' font.
int InkOf(const std::string& text) {
    DibImage image;
    EXPECT_TRUE(image.Create(24, 200, 40, -1));
    image.FillSolidRect(0, 0, 200, 40, Rgb(0, 0, 0));
    Rect r{10, 10, 190, 30};
    image.DrawTextBoxWithFont(text, &r, DT_SINGLELINE | DT_TOP | DT_LEFT | DT_NOPREFIX | DT_NOCLIP,
                              static_cast<int>(Rgb(255, 255, 255)), MulDiv(90, 96, kScreenDpi), "ＭＳ 明朝");
    int ink = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) ink += image.GetPixel(x, y) != Rgb(0, 0, 0);
    return ink;
}

TEST(EnglishScoreBox, NamesAndPointsStandWholeOnTwoLinesInsideTheFrame) {
    ScopedEdition english(Language::English, &EnglishCatalogue());
    const char* names[kPlayerCount] = {"You", "Ginji", "Okyō", "Yahei"};
    for (const std::array<int, kPlayerCount>& points :
         {std::array<int, kPlayerCount>{100, 100, 100, 100}, {400, 0, 5, -30}, {-100, 399, 88, 1}}) {
        SCOPED_TRACE(points[0]);
        BoardHarness h({.seed = 3});
        FrameTestGame::Log log;
        h.player().SetPolicy(&ScriptedPlayer::FirstAccepted);
        h.Start([&](BoardCommands& board) {
            auto game = std::make_unique<FrameTestGame>(board, log);
            game->setUp = [points](MatchState& s) { s.points = points; };
            return game;
        });
        ASSERT_TRUE(h.RunUntilWaits(2));
        const COLORREF cream = h.board().Colour(kCream);
        for (int p = 0; p < kPlayerCount; ++p) {
            SCOPED_TRACE(names[p]);
            const Rect inside = kScoreBoxInside[p];
            const Rect frame{inside.left - 1, inside.top - 1, inside.right + 1, inside.bottom + 1};
            const std::vector<COLORREF> picture = h.SurfacePicture(frame);
            std::vector<int> inkRows(frame.Height());
            int ink = 0;
            for (int y = 0; y < frame.Height(); ++y)
                for (int x = 0; x < frame.Width(); ++x) {
                    if (picture[y * frame.Width() + x] != cream) continue;
                    const bool onFrame = x == 0 || y == 0 || x == frame.Width() - 1 || y == frame.Height() - 1;
                    EXPECT_FALSE(onFrame) << "ink on the frame at " << x << "," << y;
                    ++inkRows[y];
                    ++ink;
                }
            const std::string number = std::to_string(points[p]);
            EXPECT_EQ(ink, InkOf(names[p]) + InkOf(number)) << "clipped";
            // Two runs of inked rows with a blank row between them.
            int runs = 0;
            for (int y = 0; y < frame.Height(); ++y) runs += inkRows[y] && (y == 0 || !inkRows[y - 1]);
            EXPECT_EQ(runs, 2) << "the name's line and the points' line touch";
        }
        if (const char* dir = std::getenv("TSUKIMADO_PICTURES"))
            h.SaveWindowPng(std::string(dir) + "/score-boxes-" + std::to_string(points[0]) + ".png");
        h.ShutDown();
    }
}

// Runs of inked columns of the English menu strip, in strip coordinates.
std::vector<std::pair<int, int>> InkedColumnRuns(DibImage& strip) {
    std::vector<std::pair<int, int>> runs;
    bool inRun = false;
    for (int x = 0; x < strip.GetWidth(); ++x) {
        bool inked = false;
        for (int y = 0; y < strip.GetHeight(); ++y) inked = inked || strip.GetPixel(x, y) != Rgb(0, 0, 0);
        if (inked && !inRun) runs.push_back({x, x + 1});
        if (inked) runs.back().second = x + 1;
        inRun = inked;
    }
    return runs;
}

TEST(EnglishTitle, TheMenusNamesAreEvenlySpacedCentredAndUnderTheirButtons) {
    RegisterEmbeddedResources();
    ScopedEdition english(Language::English, nullptr);
    DibImage strip;
    ASSERT_TRUE(strip.LoadResourceBitmap(kTitleMenuBitmap, -1));
    const auto runs = InkedColumnRuns(strip);
    ASSERT_EQ(runs.size(), 5u) << "three names and two lozenges";
    using title_layout::kMenu;
    for (int i = 0; i < 3; ++i) {
        const auto [left, right] = runs[2 * i];
        const title_layout::MenuEntry& entry = title_layout::MenuEntries()[i];
        SCOPED_TRACE(entry.game);
        EXPECT_LE(entry.x, kMenu.x + left);
        EXPECT_GE(entry.x + entry.width, kMenu.x + right);
        EXPECT_LE(entry.x + entry.width - (kMenu.x + right), 3) << "the button reaches past its name";
        EXPECT_LE(kMenu.x + left - entry.x, 3) << "the button reaches past its name";
    }
    for (int gap = 0; gap < 2; ++gap) {
        const int before = runs[2 * gap + 1].first - runs[2 * gap].second;
        const int after = runs[2 * gap + 2].first - runs[2 * gap + 1].second;
        EXPECT_LE(std::abs(before - after), 1) << "the lozenge in the middle of gap " << gap;
    }
    EXPECT_LE(std::abs((runs[2].first - runs[0].second) - (runs[4].first - runs[2].second)), 1) << "even gaps";
    EXPECT_LE(std::abs(runs.front().first - (strip.GetWidth() - runs.back().second)), 1) << "centred";
}

class TitleCopyright : public ::testing::Test, protected TitleSetup {
protected:
    // The inked columns' middle of the copyright line, doubled.
    int InkMiddleTwice(Language language) {
        ScopedEdition edition(language, language == Language::English ? &EnglishCatalogue() : nullptr);
        BoardHarness h;
        h.Start(Title());
        EXPECT_TRUE(h.RunUntilWaits(1));
        const Rect line{1, title_layout::kCopyright.y - 2, 639, title_layout::kCopyright.y + 22};
        const std::vector<COLORREF> picture = h.SurfacePicture(line);
        const COLORREF ink = h.board().Colour(title_layout::kCopyrightColour);
        int left = line.Width(), right = -1;
        for (int y = 0; y < line.Height(); ++y)
            for (int x = 0; x < line.Width(); ++x)
                if (picture[y * line.Width() + x] == ink) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        h.ShutDown();
        EXPECT_GE(right, left) << "no copyright drawn";
        return left + right;
    }
};

TEST_F(TitleCopyright, TheEnglishLineIsCentredAsTheJapanese) {
    const int english = InkMiddleTwice(Language::English), japanese = InkMiddleTwice(Language::Japanese);
    EXPECT_LE(std::abs(english - japanese), 2 * 3) << english << " " << japanese;
}

}  // namespace
