#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "TestArt.h"
#include "board/testing/BoardHarness.h"

using namespace tsukimado;
using namespace tsukimado::testing;
using testart::ArtPixel;

namespace {

// The same colour as index 8 of the board's table, so DrawShape(0, 0, 640, 400, 8, 2) gives the
// white backdrop that many tests start from.
constexpr COLORREF kWhite = Rgb(255, 255, 255);
// Also what an undrawn board shows, so black where a command should do nothing means untouched.
constexpr COLORREF kBlack = 0;

class DrawingTest : public ::testing::Test {
protected:
    // Runs before the first fixture object is built, so the art is registered by the time harness_
    // is constructed.
    static void SetUpTestSuite() { testart::Register(); }

    // Runs body on GameThread to its end.
    void Run(const std::function<void(Board&)>& body) {
        // A failed ASSERT leaves only Run, not the test that called it; the checks after the call
        // still run.
        ASSERT_TRUE(h().RunScript(body));
        ASSERT_EQ(h().ScriptFailure(), "");
    }

    // The picture that a tiled texture gives over r.
    static std::vector<COLORREF> Texture(const Rect& r, int id, int tw, int th) {
        // The tile is anchored at the board's origin, not at r's corner: with 32 by 32 tiles,
        // board pixel (37, 53) takes tile pixel (5, 21).
        std::vector<COLORREF> out;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) out.push_back(ArtPixel(id, x % tw, y % th));
        return out;
    }
    // Part (sx, sy) of bitmap id over r.
    static std::vector<COLORREF> Art(const Rect& r, int id, int sx, int sy) {
        // Only r's size counts here, so a caller may pass {0, 0, 47, 79} for a card drawn
        // elsewhere.
        std::vector<COLORREF> out;
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x) out.push_back(ArtPixel(id, sx + x, sy + y));
        return out;
    }
    static std::vector<COLORREF> Solid(const Rect& r, COLORREF c) {
        // Only the size of r is used. It must not be negative, as the cast would turn a negative
        // product into a huge count.
        return std::vector<COLORREF>(static_cast<std::size_t>(r.Width() * r.Height()), c);
    }
    // Right and bottom are exclusive, so this rectangle holds exactly one pixel.
    COLORREF SurfaceAt(int x, int y) { return h().SurfacePicture({x, y, x + 1, y + 1})[0]; }
    COLORREF WindowAt(int x, int y) { return h().WindowPicture({x, y, x + 1, y + 1})[0]; }
    void ExpectBoth(const Rect& r, const std::vector<COLORREF>& expected) {
        EXPECT_EQ(h().SurfacePicture(r), expected);
        EXPECT_EQ(h().WindowPicture(r), expected);
    }

    // On white: card 6 turns at (100, 100), then inverted card 2 at (200, 100) over the background.
    void StartTwoTurns() {
        h().Start([](BoardCommands& board) {
            struct S : GameScript {
                using GameScript::GameScript;
                void Run() override {
                    Commands().DrawShape(0, 0, 640, 400, 8, 2);
                    Commands().FlipCard(100, 100, 6, 0);
                    Commands().FlipCardInverted(200, 100, 2, 1);
                }
            };
            return std::make_unique<S>(board);
        });
    }

    BoardHarness& h() { return *harness_; }
    // A new harness in place of the current one (one exists at a time).
    void Fresh() {
        // The old harness must go first: a plain assignment would build the new one while the old
        // one still exists.
        harness_.reset();
        harness_ = std::make_unique<BoardHarness>();
    }

    std::unique_ptr<BoardHarness> harness_ = std::make_unique<BoardHarness>();
};

constexpr Rect kWhole{0, 0, kBoardWidth, kBoardHeight};

}  // namespace

TEST_F(DrawingTest, CardsShowTheirCellAndIndexZeroTheBackground) {
    Run([](Board& s) {
        s.DrawCard(100, 100, 3);
        s.DrawCardInverted(200, 100, 11);
        s.DrawCard(300, 100, 7);
        // Index 0 paints the background over card 7. Here x and y are multiples of the tile size
        // 100, so the alignment of tiles is left to the next test.
        s.DrawCard(300, 100, 0);
        s.DrawCard(400, 100, 12);  // no such card: nothing
    });
    // The harness records calls, not results: index 0 and the refused card 12 are counted too.
    EXPECT_EQ(h().Cards().size(), 5u);
    EXPECT_EQ(h().Cards()[1], (BoardHarness::CardCall{200, 100, 11, true, false}));
    // A cell is 47 by 79 and starts at column index * 47 of bitmap 181, upright cells in row 0 and
    // inverted ones in row 79. Card 11 inverted thus starts at (517, 79).
    ExpectBoth({100, 100, 147, 179}, Art({100, 100, 147, 179}, 181, 3 * 47, 0));
    ExpectBoth({200, 100, 247, 179}, Art({200, 100, 247, 179}, 181, 11 * 47, 79));
    ExpectBoth({300, 100, 347, 179}, Texture({300, 100, 347, 179}, 200, 100, 100));
    ExpectBoth({400, 100, 447, 179}, Solid({400, 100, 447, 179}, kBlack));
}

TEST_F(DrawingTest, BackgroundTilesLineUpWithTheOriginAndSkipTheFrame) {
    Run([](Board& s) {
        s.DrawShape(0, 0, 640, 400, 8, 2);
        // One pixel short of the board on each side, so the white underneath stays as a frame.
        s.RestoreBackground(1, 1, 639, 399);
        // Changes later fills only; what is already filled with texture 200 keeps it.
        s.SetBackground(176);
        s.RestoreBackgroundWH(37, 53, 50, 30);
    });
    for (Point p : {Point{0, 0}, Point{639, 399}, Point{0, 200}, Point{320, 0}, Point{639, 5}}) {
        EXPECT_EQ(SurfaceAt(p.x, p.y), kWhite) << p.x << "," << p.y;
        EXPECT_EQ(WindowAt(p.x, p.y), kWhite) << p.x << "," << p.y;
    }
    ExpectBoth({1, 1, 37, 53}, Texture({1, 1, 37, 53}, 200, 100, 100));
    // The corner (37, 53) is no multiple of 32, so a tile started at the rectangle's own corner
    // would fail here.
    ExpectBoth({37, 53, 87, 83}, Texture({37, 53, 87, 83}, 176, 32, 32));
}

TEST_F(DrawingTest, HoldKeepsTheWindowForBackgroundsAndCardsOnly) {
    Run([&](Board& s) {
        s.DrawShape(0, 0, 640, 400, 8, 2);
        s.HoldScreen();
        s.RestoreBackground(10, 10, 110, 110);
        s.DrawCard(200, 100, 4);
        s.RestoreBackgroundWH(400, 250, 100, 100);
        // Checked inside the script, because ReleaseScreen later copies this part to the window
        // and the difference is gone.
        EXPECT_EQ(h().WindowPicture({10, 10, 110, 110}), Solid({10, 10, 110, 110}, kWhite));
        EXPECT_EQ(h().WindowPicture({200, 100, 247, 179}), Solid({200, 100, 247, 179}, kWhite));
        // Images and text still appear at once.
        s.DrawPlayerMark(300, 20, 1);
        // Mark 1 starts at column 288 + 1 * 32 = 320 of bitmap 182. Drawn at (300, 20), its pixel
        // (10, 10) lands on (310, 30).
        EXPECT_EQ(h().WindowPicture({310, 30, 311, 31})[0], ArtPixel(182, 288 + 32 + 10, 10));
        s.DrawText(300, 300, "手本", 0);
        auto text = h().WindowPicture({300, 300, 330, 316});
        // Counts the pixels that are no longer white. The exact shapes depend on the font, so a
        // small minimum out of 480 pixels is enough.
        EXPECT_GT(text.size() - std::count(text.begin(), text.end(), kWhite), 20u);
        // Ends the hold but copies only this rectangle, which contains the first background and
        // the card, not the area at (400, 250).
        s.ReleaseScreen(0, 0, 320, 200);
    });
    EXPECT_FALSE(h().board().IsHeld());
    ExpectBoth({10, 10, 110, 110}, Texture({10, 10, 110, 110}, 200, 100, 100));
    ExpectBoth({200, 100, 247, 179}, Art({200, 100, 247, 179}, 181, 4 * 47, 0));
    // Outside the released rectangle the window still shows the old picture.
    EXPECT_EQ(h().WindowPicture({400, 250, 500, 350}), Solid({400, 250, 500, 350}, kWhite));
    EXPECT_EQ(h().SurfacePicture({400, 250, 500, 350}), Texture({400, 250, 500, 350}, 200, 100, 100));
}

TEST_F(DrawingTest, AMissingBitmapDrawsNothingButShowsItsRectangle) {
    Run([](Board& s) {
        s.DrawShape(0, 0, 640, 400, 8, 2);
        s.HoldScreen();
        s.RestoreBackground(0, 0, 640, 400);
        // The window is held and still white, so background appearing there can only come from the
        // copy that DrawBitmap makes of its rectangle, even with no bitmap to draw.
        s.DrawBitmap(9999, 100, 100, 50, 40, 0, 0, -1);
        s.DrawBitmap(9999, 600, 380, 0, 0, 0, 0, -1);  // zero sizes: to the edges
    });
    ExpectBoth({100, 100, 150, 140}, Texture({100, 100, 150, 140}, 200, 100, 100));
    ExpectBoth({600, 380, 640, 400}, Texture({600, 380, 640, 400}, 200, 100, 100));
    // The first pixel right of 100 + 50, and below it the one left of 600: the copies must not
    // reach past their rectangles.
    EXPECT_EQ(WindowAt(150, 100), kWhite);
    EXPECT_EQ(WindowAt(599, 399), kWhite);
}

TEST_F(DrawingTest, BitmapsWholePartAndTransparent) {
    Run([](Board& s) {
        s.DrawShape(0, 0, 640, 400, 8, 2);
        s.DrawBitmap(133, 220, 40, 0, 0, 0, 0, -1);
        // Takes 30 by 20 pixels from (100, 50) of the bitmap. The last argument is the transparent
        // colour, with -1 for none.
        s.DrawBitmap(180, 10, 300, 30, 20, 100, 50, -1);
        s.DrawBitmap(171, 182, 149, 0, 0, 0, 0, 0);  // black transparent
    });
    // Sizes of zero drew the whole bitmap, 185 by 85.
    ExpectBoth({220, 40, 405, 125}, Art({220, 40, 405, 125}, 133, 0, 0));
    ExpectBoth({10, 300, 40, 320}, Art({10, 300, 40, 320}, 180, 100, 50));
    EXPECT_EQ(SurfaceAt(40, 300), kWhite);
    EXPECT_EQ(SurfaceAt(182 + 2, 149 + 10), Rgb(240, 240, 0));
    EXPECT_EQ(SurfaceAt(182 + 7, 149 + 10), kWhite);  // black of the strip
    EXPECT_EQ(WindowAt(182 + 7, 149 + 10), kWhite);
}

TEST_F(DrawingTest, SavedAreasComeBackExactlyLastFirst) {
    std::vector<COLORREF> surface, window;
    Run([&](Board& s) {
        s.DrawCard(60, 60, 2);
        s.DrawText(100, 100, "保存", 3);
        // The text can't be computed in advance, so both pictures are kept from just before the
        // saves and serve as the expected result.
        surface = h().SurfacePicture(kWhole);
        window = h().WindowPicture(kWhole);
        // SaveArea returns the new depth. Its last two arguments are sizes, so this area ends
        // before (150, 130).
        EXPECT_EQ(s.SaveArea(50, 50, 100, 80), 1);
        EXPECT_EQ(s.SaveArea(90, 90, 30, 30), 2);
        s.DrawShape(0, 0, 640, 400, 2, 2);
        s.RestoreArea();
        EXPECT_EQ(s.SavedDepth(), 1);
        s.RestoreArea();
        s.RestoreArea();  // empty: nothing
    });
    // Inside the saved rectangle: the picture before; outside: the red fill.
    std::vector<COLORREF> before, now = h().SurfacePicture({50, 50, 150, 130});
    // The snapshot covers the whole board, so a row is kBoardWidth long: (50, 50) is element 50 *
    // 640 + 50 = 32050.
    for (int y = 50; y < 130; ++y)
        for (int x = 50; x < 150; ++x) before.push_back(surface[static_cast<std::size_t>(y) * kBoardWidth + x]);
    EXPECT_EQ(now, before);
    before.clear();
    for (int y = 50; y < 130; ++y)
        for (int x = 50; x < 150; ++x) before.push_back(window[static_cast<std::size_t>(y) * kBoardWidth + x]);
    EXPECT_EQ(h().WindowPicture({50, 50, 150, 130}), before);
    EXPECT_EQ(SurfaceAt(150, 130), Rgb(240, 0, 0));
}

TEST_F(DrawingTest, ASixthSaveIsIgnoredAndDropDrawsNothing) {
    Run([](Board& s) {
        for (int i = 1; i <= 5; ++i) EXPECT_EQ(s.SaveArea(i, i, 10, 10), i);
        // Five areas are the limit; a further save leaves the depth at 5 and returns it.
        EXPECT_EQ(s.SaveArea(0, 0, 10, 10), 5);
        s.DrawShape(0, 0, 640, 400, 8, 2);
        // Had this restored the areas, their black squares would be back over the white, and the
        // check of the first 20 by 20 pixels would fail.
        s.DropSavedAreas();
        EXPECT_EQ(s.SavedDepth(), 0);
        s.RestoreArea();
        // It still takes a place in the stack, so saves and restores stay paired.
        EXPECT_EQ(s.SaveArea(0, 0, 0, 0), 1);  // an empty area is saved and restored without effect
        s.RestoreArea();
    });
    ExpectBoth({0, 0, 20, 20}, Solid({0, 0, 20, 20}, kWhite));
}

TEST_F(DrawingTest, PositionMarkerAndBlackSquares) {
    // Top left corners of the four 13 by 13 places, in the order of ShowPositionMarker's index.
    // With -1 all four turn black.
    const Point spots[4] = {{472, 85}, {554, 85}, {472, 112}, {554, 112}};
    Run([](Board& s) {
        s.DrawShape(0, 0, 640, 400, 8, 2);
        s.ShowPositionMarker(-1);
    });
    for (Point p : spots) ExpectBoth({p.x, p.y, p.x + 13, p.y + 13}, Solid({p.x, p.y, p.x + 13, p.y + 13}, kBlack));

    Fresh();
    // Taken after Fresh, which destroys the harness that an earlier reference would point to.
    BoardHarness& other = h();
    ASSERT_TRUE(other.RunScript([](Board& s) {
        s.DrawShape(0, 0, 640, 400, 8, 2);
        s.ShowPositionMarker(2);
    }));
    const Point m = spots[2];
    // The outer ring of pixels is transparent, so only the inner 11 by 11 is compared, from (1, 1)
    // of the image.
    EXPECT_EQ(other.SurfacePicture({m.x + 1, m.y + 1, m.x + 12, m.y + 12}), Art({1, 1, 12, 12}, 183, 1, 1));
    EXPECT_EQ(other.WindowPicture({m.x, m.y, m.x + 1, m.y + 1})[0], kWhite);  // magenta border
    EXPECT_EQ(other.SurfacePicture({spots[0].x, spots[0].y, spots[0].x + 1, spots[0].y + 1})[0], kBlack);
}

TEST_F(DrawingTest, TheSmallImagesKeepWhatIsUnderTheirMagenta) {
    // One row for each command. The member pointer lets a single loop call all four, since they
    // share the parameters x, y and index.
    struct Case {
        const char* name;
        void (Board::*draw)(int, int, int);
        // sx is the left column of the image in bitmap id: coin 3 starts at 288 + 3 * 32 = 384.
        int index, w, h, id, sx;
        Point opaque, clear;  // inside the image
    } cases[] = {
        {"coin", &Board::DrawPlayerMark, 3, 32, 32, 182, 288 + 96, {10, 10}, {0, 0}},
        {"chip", &Board::DrawChipBar, 1, 32, 11, 184, 32, {5, 5}, {31, 5}},
        {"arrow", &Board::DrawArrowButton, 1, 47, 35, 185, 47, {20, 20}, {2, 20}},
        {"label", &Board::DrawCallLabel, 0, 40, 22, 186, 0, {20, 10}, {20, 0}},
    };
    for (const Case& c : cases) {
        Fresh();
        BoardHarness& local = h();
        ASSERT_TRUE(local.RunScript([&](Board& s) {
            s.DrawShape(0, 0, 640, 400, 8, 2);
            (s.*c.draw)(100, 50, c.index);
            (s.*c.draw)(300, 50, 9);  // no such image: nothing
        }));
        // Board positions of the two sample points for an image drawn at (100, 50).
        const Point o{100 + c.opaque.x, 50 + c.opaque.y}, t{100 + c.clear.x, 50 + c.clear.y};
        EXPECT_EQ(local.SurfacePicture({o.x, o.y, o.x + 1, o.y + 1})[0], ArtPixel(c.id, c.sx + c.opaque.x, c.opaque.y))
            << c.name;
        EXPECT_EQ(local.WindowPicture({o.x, o.y, o.x + 1, o.y + 1})[0], ArtPixel(c.id, c.sx + c.opaque.x, c.opaque.y))
            << c.name;
        EXPECT_EQ(local.SurfacePicture({t.x, t.y, t.x + 1, t.y + 1})[0], kWhite) << c.name;
        EXPECT_EQ(local.SurfacePicture({300, 50, 300 + c.w, 50 + c.h}), Solid({0, 0, c.w, c.h}, kWhite)) << c.name;
    }
}

TEST_F(DrawingTest, ShapesLinesFramesAndFills) {
    Run([](Board& s) {
        s.DrawShape(0, 0, 640, 400, 8, 2);
        // The last argument picks the kind: 0 a line, 1 a frame, 2 a fill. This line covers x 10
        // to 19.
        s.DrawShape(10, 10, 20, 10, 0, 0);
        // Unlike the line, a frame includes its right and bottom edge, so (40, 40) is painted.
        s.DrawShape(30, 30, 40, 40, 2, 1);
        s.DrawShapeWH(50, 50, 10, 5, 9, 2);
        s.DrawShape(70, 70, 80, 80, 0, 3);   // no such shape
        s.DrawShape(90, 90, 100, 100, 16, 2);  // no such colour
        // The right edge lies left of the left one. The point (107, 115) checked below is between
        // them, so swapped edges would show.
        s.DrawShape(110, 110, 105, 120, 0, 2);  // empty rectangle
    });
    struct Case {
        int x, y;
        COLORREF c;
    } cases[] = {
        {10, 10, kBlack}, {19, 10, kBlack}, {20, 10, kWhite},                          // the end point stays unpainted
        {30, 30, Rgb(240, 0, 0)}, {40, 30, Rgb(240, 0, 0)}, {40, 40, Rgb(240, 0, 0)},  // all four corners
        {30, 40, Rgb(240, 0, 0)}, {35, 35, kWhite},
        {50, 50, Rgb(0, 128, 0)}, {59, 54, Rgb(0, 128, 0)}, {60, 54, kWhite}, {59, 55, kWhite},
        {75, 75, kWhite}, {95, 95, kWhite}, {107, 115, kWhite},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SurfaceAt(c.x, c.y), c.c) << c.x << "," << c.y;
        EXPECT_EQ(WindowAt(c.x, c.y), c.c) << c.x << "," << c.y;
    }
}

TEST_F(DrawingTest, TheColourTableDefaults) {
    const COLORREF table[16] = {Rgb(0, 0, 0),       Rgb(128, 0, 255), Rgb(240, 0, 0),   Rgb(240, 192, 0),
                                Rgb(255, 204, 128), Rgb(128, 112, 0), Rgb(240, 224, 0), Rgb(64, 144, 240),
                                Rgb(255, 255, 255), Rgb(0, 128, 0),   Rgb(160, 0, 0),   Rgb(240, 160, 192),
                                Rgb(0, 160, 0),     Rgb(48, 80, 80),  Rgb(160, 128, 0), Rgb(128, 64, 0)};
    Run([](Board& s) {
        for (int i = 0; i < 16; ++i) {
            // Each index is used for a fill and for a line, as both must take their colour from
            // the table.
            s.DrawShapeWH(i * 10, 0, 10, 10, i, 2);
            s.DrawShape(i * 10, 20, i * 10 + 5, 20, i, 0);
        }
    });
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(SurfaceAt(i * 10 + 5, 5), table[i]) << i;
        EXPECT_EQ(SurfaceAt(i * 10 + 2, 20), table[i]) << i;
        EXPECT_EQ(h().board().Colour(i), table[i]) << i;
    }
}

TEST_F(DrawingTest, TextGoesIntoTheSurfaceAndOntoTheWindowAlike) {
    Run([](Board& s) {
        s.DrawShape(0, 0, 640, 400, 0, 2);
        s.DrawText(100, 100, "　どうぞ御選び下さい、　", 6);
        s.DrawSmallText(100, 200, "点", 4);
        s.DrawText(100, 300, "無", 16);  // no such colour: nothing
    });
    const Rect large{100, 100, 300, 118}, small{100, 200, 115, 214};
    auto a = h().SurfacePicture(large), b = h().SurfacePicture(small);
    EXPECT_EQ(h().WindowPicture(large), a);
    EXPECT_EQ(h().WindowPicture(small), b);
    // Anti-aliased: the strongest pixels are near the colour of the index.
    auto strongest = [](const std::vector<COLORREF>& p) {
        // On black, the brightest pixel is the one the glyph covers most, so its colour comes
        // closest to the full text colour.
        return *std::max_element(p.begin(), p.end(), [](COLORREF x, COLORREF y) {
            return GetRValue(x) + GetGValue(x) + GetBValue(x) < GetRValue(y) + GetGValue(y) + GetBValue(y);
        });
    };
    EXPECT_GT(a.size() - std::count(a.begin(), a.end(), kBlack), 100u);
    EXPECT_GT(b.size() - std::count(b.begin(), b.end(), kBlack), 10u);
    const COLORREF sa = strongest(a), sb = strongest(b);
    // Index 6 is (240, 224, 0) and index 4 is (255, 204, 128); the limits leave room for pixels
    // that are not fully covered.
    EXPECT_GE(GetRValue(sa), 200);
    EXPECT_GE(GetGValue(sa), 180);
    EXPECT_LE(GetBValue(sa), 10);
    EXPECT_GE(GetRValue(sb), 200);
    EXPECT_GE(GetGValue(sb), 160);
    EXPECT_GE(GetBValue(sb), 90);
    // Nothing outside one line of 14 (12) pixels.
    EXPECT_EQ(h().SurfacePicture({100, 118, 300, 130}), Solid({0, 0, 200, 12}, kBlack));
    EXPECT_EQ(h().SurfacePicture({100, 300, 120, 320}), Solid({0, 0, 20, 20}, kBlack));
    // A text refused for its colour is not recorded, unlike a card refused for its index.
    ASSERT_EQ(h().Texts().size(), 2u);
    EXPECT_EQ(h().Texts()[1], (BoardHarness::TextCall{100, 200, "点", 4, true}));
}

TEST_F(DrawingTest, FlipFramesGoToTheWindowOnlyThenTheFaceIsDrawn) {
    StartTwoTurns();
    // After the first frame (width 46 from column 0): the last column is the backdrop.
    ASSERT_TRUE(h().RunUntil([&] { return h().GameSleeps().size() >= 1; }));
    EXPECT_EQ(h().SurfacePicture({100, 100, 147, 179}), Solid({0, 0, 47, 79}, kWhite));
    EXPECT_EQ(WindowAt(146, 120), kWhite);
    EXPECT_NE(WindowAt(100, 120), kWhite);
    // The ninth frame is 2 wide at column 22.
    ASSERT_TRUE(h().RunUntil([&] { return h().GameSleeps().size() >= 9; }));
    EXPECT_EQ(WindowAt(121, 120), kWhite);
    EXPECT_NE(WindowAt(122, 120), kWhite);
    EXPECT_EQ(WindowAt(124, 120), kWhite);
    EXPECT_EQ(h().SurfacePicture({100, 100, 147, 179}), Solid({0, 0, 47, 79}, kWhite));
    ASSERT_TRUE(h().RunToEnd());
    EXPECT_EQ(h().GameSleeps(), std::vector<int>(36, 20));
    EXPECT_EQ(h().Cards(), (std::vector<BoardHarness::CardCall>{{100, 100, 6, false, true}, {200, 100, 2, true, true}}));
    ExpectBoth({100, 100, 147, 179}, Art({0, 0, 47, 79}, 181, 6 * 47, 0));
    ExpectBoth({200, 100, 247, 179}, Art({0, 0, 47, 79}, 181, 2 * 47, 79));
}

TEST_F(DrawingTest, BoardsSharingOneCardSetShowTheTurnsOfCardsOfTheirOwn) {
    // Every step's window picture of an upright and an inverted turn.
    auto turns = [&](std::shared_ptr<CardSet> cards) {
        harness_.reset();
        HarnessOptions options;
        options.cards = std::move(cards);
        harness_ = std::make_unique<BoardHarness>(options);
        StartTwoTurns();
        std::vector<std::vector<COLORREF>> frames;
        EXPECT_TRUE(h().RunUntil([&] {
            frames.push_back(h().WindowPicture({100, 100, 247, 179}));
            return h().ThreadEnded();
        }));
        return frames;
    };
    const auto own = turns(nullptr);
    ASSERT_GE(own.size(), 36u);
    auto shared = std::make_shared<CardSet>();
    EXPECT_EQ(turns(shared), own);  // the turns' copies made
    EXPECT_EQ(turns(shared), own);  // and kept
}

// A window that keeps no pixels changes nothing but the window: the same
// Surface, sleeps and draws, and no picture to read.
TEST_F(DrawingTest, WithoutWindowPixelsOnlyTheWindowsPictureIsMissing) {
    auto run = [&](bool windowPixels) {
        harness_.reset();
        harness_ = std::make_unique<BoardHarness>(HarnessOptions{.windowPixels = windowPixels});
        StartTwoTurns();
        EXPECT_TRUE(h().RunToEnd());
        return std::make_tuple(h().SurfacePicture(kWhole), h().GameSleeps(), h().Cards());
    };
    const auto kept = run(true);
    EXPECT_EQ(run(false), kept);
    EXPECT_TRUE(h().WindowPicture(kWhole).empty());
    EXPECT_FALSE(h().SaveWindowBmp(::testing::TempDir() + "windowless.bmp"));
}

TEST_F(DrawingTest, PanelSlidesOutAndIn) {
    const Rect frame{471, 143, 629, 337};
    h().Start([](BoardCommands& board) {
        struct S : GameScript {
            using GameScript::GameScript;
            void Run() override {
                Commands().DrawShape(0, 0, 640, 400, 8, 2);
                Commands().SlidePanelOut();
                Commands().SlidePanelIn();
            }
        };
        return std::make_unique<S>(board);
    });
    // Out: the first frame shows the panel in place.
    ASSERT_TRUE(h().RunUntil([&] { return h().GameSleeps().size() >= 2; }));
    // Pixel (5, 5) of the frame. The panel starts at column 165 of bitmap 135, hence column 170,
    // row 5.
    EXPECT_EQ(WindowAt(476, 148), ArtPixel(135, 170, 5));
    EXPECT_EQ(h().SurfacePicture(frame), Solid(frame, kWhite));
    // The slide out takes 21 sleeps, so the 22nd is the first of the slide in, before it has
    // painted anything.
    ASSERT_TRUE(h().RunUntil([&] { return h().GameSleeps().size() >= 22; }));
    ExpectBoth(frame, Solid(frame, kBlack));
    ASSERT_TRUE(h().RunUntil([&] { return h().GameSleeps().size() >= 23; }));
    // In: the first frame is the panel's leftmost 8 columns at x 621.
    EXPECT_EQ(WindowAt(621, 150), ArtPixel(135, 165, 7));
    // The eighth column, 165 + 7 = 172, in row 150 - 143 = 7. Column 620 beside it is not reached
    // yet.
    EXPECT_EQ(WindowAt(628, 150), ArtPixel(135, 172, 7));
    EXPECT_EQ(WindowAt(620, 150), kBlack);
    ASSERT_TRUE(h().RunToEnd());
    EXPECT_EQ(h().GameSleeps(), std::vector<int>(21 + 19, 10));
    ExpectBoth(frame, Art(frame, 135, 165, 0));
}

TEST_F(DrawingTest, WipeCoversTheWindowOnlyAndARepaintBringsThePictureBack) {
    Run([](Board& s) {
        s.DrawShape(0, 0, 640, 400, 8, 2);
        // Gives the wipe a sound to silence; the last event must then be a Stop.
        s.PlaySound(2, -1);
        s.WipeScreen();
    });
    EXPECT_EQ(h().GameSleeps(), std::vector<int>(201, 5));
    EXPECT_EQ(h().WindowPicture({0, 0, 639, 400}), Texture({0, 0, 639, 400}, 176, 32, 32));
    // The wipe leaves the last column, x 639, as it was.
    EXPECT_EQ(h().WindowPicture({639, 0, 640, 400}), Solid({0, 0, 1, 400}, kWhite));
    EXPECT_EQ(h().SurfacePicture(kWhole), Solid(kWhole, kWhite));
    EXPECT_EQ(h().sounds().Events().back(), (SoundEvent{SoundEvent::Stop, 0, 0}));
    // Only marks the window for painting; Pump lets the repaint happen, which copies the untouched
    // surface back.
    h().window().Invalidate();
    h().Pump();
    EXPECT_EQ(h().WindowPicture(kWhole), Solid(kWhole, kWhite));
}

TEST_F(DrawingTest, RepaintCopiesTheWholeSurfaceOnlyWhileActive) {
    Run([](Board& s) {
        // Never released, so the background reaches only the surface until the repaint, which
        // copies it despite the hold.
        s.HoldScreen();
        s.RestoreBackground(0, 0, 640, 400);
    });
    EXPECT_EQ(WindowAt(5, 5), kBlack);
    h().window().Invalidate();
    h().Pump();
    EXPECT_EQ(h().WindowPicture(kWhole), Texture(kWhole, 200, 100, 100));
}
