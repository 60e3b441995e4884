// The English edition's score boxes: every name and every number of points
// whole inside its box (descenders too), on a line of its own, and no ink
// on the box's frame, for the names and the widest numbers a match shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "board/testing/BoardHarness.h"
#include "games/TableLayout.h"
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

}  // namespace
