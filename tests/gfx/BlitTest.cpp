// Copying images onto device contexts and into each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gfx/DibImage.h"
#include "gfx/Raster.h"
#include "gfx/StretchedCopies.h"
#include "gfx/Screen.h"

namespace tsukimado {
namespace {

// Checks pixel by pixel what image copies leave on a destination: plain, keyed, tiled, stretched,
// fitted, rotated and masked ones, screen grabs, and drawing through a device context with an
// origin and a clip. The usual path is to paint a source with flat colours or Gradient, set its
// colour key once it is painted, paste it onto a destination of known colour, and read pixels
// inside and just outside the pasted area. The last tests compare whole buffers or fourth bytes
// instead. Screen size and screen image are shared between tests, so a test that changes them sets
// them again before it ends.
constexpr COLORREF kWhite = 0xFFFFFF;
// A COLORREF holds red in its lowest byte and blue in its third, so 0x0000FF is red and 0xFF0000
// is blue, the reverse of the usual RRGGBB notation.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kMagenta = 0xFF00FF;

// A picture whose every pixel tells its position.
void Gradient(DibImage& img) {
    // The constant blue of 77 keeps every pixel different from black and from the flat colours
    // above, so a 0 read back means "not painted". Positions wrap at 256: in a wider image columns
    // 0 and 256 look alike.
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x) img.SetPixel(x, y, Rgb(x & 0xFF, y & 0xFF, 77));
}

// A keyed card: a white body with a blue frame of key colour around it.
void Card(DibImage& img, COLORREF key) {
    // The whole area takes the key colour first and the body goes over it, which leaves a frame
    // two pixels wide on each side. A 12 x 16 card has its body at columns 2 to 9 and rows 2 to
    // 13.
    img.FillSolidRect(0, 0, img.GetWidth(), img.GetHeight(), key);
    img.FillSolidRect(2, 2, img.GetWidth() - 4, img.GetHeight() - 4, kWhite);
}

TEST(PaintTo, ZeroSizeCopiesTheWholeImage) {
    DibImage src(24, 30, 20, -1);
    Gradient(src);
    DibImage dst(32, 50, 50, -1);
    // Width and height 0 stand for the full 30 x 20 source. Placed at (5, 6) it ends at column 5 +
    // 29 = 34 and row 6 + 19 = 25, so (35, 25) and (34, 26) are the first pixels outside and keep
    // their initial black.
    dst.PasteImage(&src, 5, 6, 0, 0, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.GetPixel(5, 6), src.GetPixel(0, 0));
    EXPECT_EQ(dst.GetPixel(34, 25), src.GetPixel(29, 19));
    EXPECT_EQ(dst.GetPixel(35, 25), 0u);
    EXPECT_EQ(dst.GetPixel(34, 26), 0u);
}

TEST(PaintTo, KeyedImageShowsTheDestinationWhateverTheRop) {
    for (int bits : {4, 8, 24}) {
        SCOPED_TRACE(bits);
        DibImage card(bits, 12, 16, -1);
        Card(card, kBlue);
        card.SetColorKey(static_cast<int>(kBlue));
        DibImage dst(24, 20, 20, -1);
        dst.FillSolidRect(0, 0, 20, 20, kGreen);
        dst.PasteImage(&card, 4, 2, 0, 0, 0, 0, SRCCOPY);
        EXPECT_EQ(dst.GetPixel(4, 2), kGreen);    // key area
        EXPECT_EQ(dst.GetPixel(5, 3), kGreen);
        EXPECT_EQ(dst.GetPixel(6, 4), kWhite);    // body
        // The card's last pixel: 4 + 11 = 15 and 2 + 15 = 17.
        EXPECT_EQ(dst.GetPixel(15, 17), kGreen);  // frame
    }
}

TEST(PaintTo, MaskedCopyMatchesTheKeyPixelForPixel) {
    // Scattered and long runs of key pixels, copied from an unaligned column.
    DibImage src(24, 70, 6, -1);
    // A fixed seed with unsigned arithmetic, which wraps by definition, gives the same pattern on
    // every run.
    unsigned seed = 12345;
    std::vector<bool> keyed(70 * 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 70; ++x) {
            seed = seed * 1103515245u + 12345u;
            // Row 2 is one run of 49 key pixels (columns 11 to 59); elsewhere two bits of the
            // generator decide, so about one pixel in four is keyed, mostly in short runs.
            bool k = y == 2 ? (x > 10 && x < 60) : ((seed >> 16) & 3) == 0;
            keyed[static_cast<std::size_t>(y * 70 + x)] = k;
            // With blue at 99 no picture pixel can equal magenta by accident, so `keyed` alone
            // says what must be transparent.
            src.SetPixel(x, y, k ? kMagenta : Rgb(x, y * 10, 99));
        }
    src.SetColorKey(static_cast<int>(kMagenta));
    for (int dstBits : {24, 32}) {
        DibImage dst(dstBits, 80, 8, -1);
        dst.FillSolidRect(0, 0, 80, 8, kGreen);
        // Column 5 of a 24-bit row starts at byte 15, off any four-byte boundary. The copy takes
        // source columns 5 to 69, hence the + 5 in the expected values below.
        dst.PasteImage(&src, 3, 1, 65, 6, 5, 0, SRCCOPY);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 65; ++x) {
                COLORREF want = keyed[static_cast<std::size_t>(y * 70 + x + 5)] ? kGreen : Rgb(x + 5, y * 10, 99);
                ASSERT_EQ(dst.GetPixel(3 + x, 1 + y), want) << dstBits << ": " << x << "," << y;
            }
    }
}

TEST(PaintTo, ThroughAHeldGroupTheImageStaysDrawable) {
    DibImage src(24, 10, 10, -1);
    src.FillSolidRect(0, 0, 10, 10, kRed);
    DibImage dst(24, 10, 10, -1);
    // The source is pasted while its own drawing group is still open; the copy must neither close
    // that group nor reset the text colour chosen in it.
    src.BeginDraw();
    src.SetTextColor(kGreen);
    dst.PasteImage(&src, 0, 0, 0, 0, 0, 0, SRCCOPY);
    EXPECT_EQ(src.GetTextColor(), kGreen);  // the group's state survives the copy
    src.EndDraw();
    EXPECT_EQ(dst.GetPixel(9, 9), kRed);
}

TEST(Tiling, PlanOfAHundredSquareIntoTwoFiftyByOneFifty) {
    // Offset 30 into a 100-pixel tile leaves 70 columns for the first piece; then come a whole
    // tile and the remaining 250 - 170 = 80. The rows split into 100 and 50. Pieces come row by
    // row, as the index j * 3 + i expects.
    std::vector<TilePiece> plan = TilePlan(0, 0, 250, 150, 30, 0, 100, 100);
    ASSERT_EQ(plan.size(), 6u);
    const int widths[3] = {70, 100, 80}, fromX[3] = {30, 0, 0}, xs[3] = {0, 70, 170};
    const int heights[2] = {100, 50}, ys[2] = {0, 100};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i) {
            const TilePiece& t = plan[static_cast<std::size_t>(j * 3 + i)];
            EXPECT_EQ(t, (TilePiece{xs[i], ys[j], widths[i], heights[j], fromX[i], 0}));
        }
    EXPECT_TRUE(TilePlan(0, 0, 0, 10, 0, 0, 10, 10).empty());
    // An offset beyond the image still fills the area.
    int area = 0;
    // Offsets 37 and -3 both lie outside a tile of 10. The pieces must still add up to 25 x 25 =
    // 625 pixels.
    for (const TilePiece& t : TilePlan(0, 0, 25, 25, 37, -3, 10, 10)) area += t.w * t.h;
    EXPECT_EQ(area, 625);
}

TEST(Tiling, PaintTiledToPlacesTheColumns) {
    DibImage tile(24, 100, 100, -1);
    Gradient(tile);
    DibImage dst(24, 260, 160, -1);
    dst.PasteImageTiled(&tile, 0, 0, 250, 150, 30, 0, SRCCOPY);
    EXPECT_EQ(dst.GetPixel(0, 0), tile.GetPixel(30, 0));
    EXPECT_EQ(dst.GetPixel(69, 5), tile.GetPixel(99, 5));
    EXPECT_EQ(dst.GetPixel(70, 5), tile.GetPixel(0, 5));
    // Column 170 begins the third piece, so it shows tile column 0; row 120 lies 20 rows into the
    // second row of tiles.
    EXPECT_EQ(dst.GetPixel(170, 120), tile.GetPixel(0, 20));
    EXPECT_EQ(dst.GetPixel(249, 149), tile.GetPixel(79, 49));
    EXPECT_EQ(dst.GetPixel(250, 149), 0u);
}

TEST(Tiling, KeyedTilesKeepTheirTransparency) {
    DibImage tile(24, 8, 8, -1);
    Card(tile, kMagenta);
    tile.SetColorKey(static_cast<int>(kMagenta));
    DibImage dst(24, 16, 16, -1);
    dst.FillSolidRect(0, 0, 16, 16, kGreen);
    dst.PasteImageTiled(&tile, 0, 0, 16, 16, 0, 0, SRCCOPY);
    // (8, 8) is the corner of the second tile in both directions and so belongs to its key frame;
    // (11, 11) is that tile's pixel (3, 3), inside the body.
    EXPECT_EQ(dst.GetPixel(8, 8), kGreen);
    EXPECT_EQ(dst.GetPixel(11, 11), kWhite);
}

TEST(StretchInTiles, ThreeThousandPixelsOnAThousandTwentyFourPixelScreen) {
    // 3000 source columns against a screen of 1024 need three pieces. Each takes 3000 / 3 + 1 =
    // 1001 columns and the last the rest, 3000 - 2002 = 998. The target is cut the same way: 1500
    // / 3 + 1 = 501, with 1500 - 1002 = 498 left for the last.
    std::vector<StretchPiece> plan = StretchTilePlan(0, 0, 1500, 100, 0, 0, 3000, 100, 1024, 768);
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[0].sw, 1001);
    EXPECT_EQ(plan[1].sw, 1001);
    EXPECT_EQ(plan[2].sw, 998);
    EXPECT_EQ(plan[1].sx, 1001);
    EXPECT_EQ(plan[2].sx, 2002);
    EXPECT_EQ(plan[0].w, 501);
    EXPECT_EQ(plan[2].w, 1500 % 501);
    EXPECT_EQ(plan[2].x, 1002);
    EXPECT_EQ(plan[0].sh, 100);
    // Within the screen: one piece.
    EXPECT_EQ(StretchTilePlan(0, 0, 10, 10, 0, 0, 1024, 768, 1024, 768).size(), 1u);
    // A target without height gives no pieces at all.
    EXPECT_TRUE(StretchTilePlan(0, 0, 10, 0, 0, 0, 10, 10, 1024, 768).empty());
}

TEST(StretchInTiles, WideSourceIsCopiedWhole) {
    // A screen narrower than the source makes the stretch go through several pieces; the two
    // colours show that both ends of the source arrive at the right places.
    SetScreenSize(1024, 768);
    DibImage src(24, 3000, 4, -1);
    src.FillSolidRect(0, 0, 1500, 4, kRed);
    src.FillSolidRect(1500, 0, 1500, 4, kGreen);
    DibImage dst(24, 300, 4, -1);
    dst.PasteImageStretched(&src, 0, 0, 300, 4, 0, 0, 3000, 4, SRCCOPY);
    EXPECT_EQ(dst.GetPixel(10, 2), kRed);
    EXPECT_EQ(dst.GetPixel(290, 2), kGreen);
    // Set again so that the narrow screen does not carry over into later tests.
    SetScreenSize(1920, 1080);
}

TEST(Stretch, NarrowedCardNarrowsItsTransparency) {
    DibImage card(24, 47, 79, -1);
    card.FillSolidRect(0, 0, 47, 79, kMagenta);
    card.FillSolidRect(10, 0, 27, 79, kRed);  // opaque middle band
    card.SetColorKey(static_cast<int>(kMagenta));
    DibImage dst(24, 47, 79, -1);
    dst.FillSolidRect(0, 0, 47, 79, kGreen);
    // The scale is 20 / 47, so the red band from 10 to 37 lands at about 4.3 to 15.7. Column 4
    // therefore straddles the edge, while 1 and 18 lie well inside the key bands.
    dst.PasteImageStretched(&card, 0, 0, 20, 79, 0, 0, 47, 79, SRCCOPY);
    EXPECT_EQ(dst.GetPixel(1, 40), kGreen);    // key band, narrowed to about 4 pixels
    EXPECT_EQ(dst.GetPixel(10, 40), kRed);     // the middle
    EXPECT_EQ(dst.GetPixel(18, 40), kGreen);
    EXPECT_EQ(dst.GetPixel(25, 40), kGreen);   // beyond the narrowed card: untouched
    // Halftone averages across the band's edge.
    COLORREF edge = dst.GetPixel(4, 40);
    // Which share of the edge pixel is red depends on the rounding, so either pure colour or any
    // mixture of the two passes.
    EXPECT_TRUE(edge == kGreen || edge == kRed || (GetRValue(edge) > 0 && GetGValue(edge) > 0));
}

TEST(Stretch, HalftoneAveragesAreas) {
    DibImage src(24, 4, 1, -1);
    src.SetPixel(0, 0, 0);
    src.SetPixel(1, 0, kWhite);
    src.SetPixel(2, 0, 0);
    src.SetPixel(3, 0, kWhite);
    DibImage dst(24, 2, 1, -1);
    dst.PasteImageStretched(&src, 0, 0, 2, 1, 0, 0, 4, 1, SRCCOPY);
    // Each target pixel covers one black and one white source pixel: (0 + 255) / 2 = 127.5,
    // rounded up to 128.
    EXPECT_EQ(GetRValue(dst.GetPixel(0, 0)), 128);
    EXPECT_EQ(GetGValue(dst.GetPixel(1, 0)), 128);
}

// A palette image's halftone stretch gives the bytes of its direct-colour
// copy's, for each depth, from a source corner inside a mask or nibble byte,
// narrowed and widened.
TEST(Stretch, PaletteSourceGivesTheBytesOfItsDirectCopy) {
    for (int bits : {1, 4, 8}) {
        DibImage src(bits, 37, 6, -1);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 37; ++x) src.SetPixel(x, y, Rgb(x * 41, y * 90, (x * y * 13) & 0xFF));
        DibImage direct(24, 37, 6, -1);
        direct.PasteImage(&src, 0, 0, 37, 6, 0, 0, SRCCOPY);
        for (const Size size : {Size{23, 6}, Size{50, 9}}) {
            DibImage fromPalette(24, 50, 9, -1), fromDirect(24, 50, 9, -1);
            fromPalette.PasteImageStretched(&src, 0, 0, size.cx, size.cy, 3, 1, 33, 5, SRCCOPY);
            fromDirect.PasteImageStretched(&direct, 0, 0, size.cx, size.cy, 3, 1, 33, 5, SRCCOPY);
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 50; ++x)
                    ASSERT_EQ(fromPalette.GetPixel(x, y), fromDirect.GetPixel(x, y)) << bits << " " << x << "," << y;
        }
    }
}

TEST(PasteImageFitted, WideImageIntoASquareBox) {
    DibImage src(24, 200, 100, -1);
    src.FillSolidRect(0, 0, 200, 100, kRed);
    DibImage dst(24, 120, 120, -1);
    // The 200 x 100 image must keep its proportions, so the box of 100 allows 100 x 50. It is
    // centred in the spare height: the top is at 10 + (100 - 50) / 2 = 35 and the bottom at 85.
    dst.PasteImageFitted(&src, 10, 10, 100, 100, SRCCOPY);
    // Collects the bounding box of all painted pixels. Right and bottom are exclusive, so each
    // pixel joins as a rectangle one wider and one higher than its position.
    Rect ink;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
            if (dst.GetPixel(x, y) != 0) ink = ink.Union({x, y, x + 1, y + 1});
    EXPECT_EQ(ink, (Rect{10, 35, 110, 85}));
}

TEST(PasteRotated, ZeroDegreesCopiesPixelForPixel) {
    DibImage src(24, 20, 12, -1);
    Gradient(src);
    DibImage dst(24, 30, 30, -1);
    Rect out;
    dst.PasteRotated(&src, 3, 4, 10, 6, 5, 2, 0.0, &out);
    // The reported rectangle excludes its right and bottom edges: column 13 and row 10 are the
    // first ones left black.
    EXPECT_EQ(out, (Rect{3, 4, 13, 10}));
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 10; ++i) ASSERT_EQ(dst.GetPixel(3 + i, 4 + j), src.GetPixel(5 + i, 2 + j)) << i << "," << j;
    EXPECT_EQ(dst.GetPixel(13, 4), 0u);
    EXPECT_EQ(dst.GetPixel(3, 10), 0u);
}

TEST(PasteRotated, NinetyDegreesTurnsTheRegion) {
    DibImage src(24, 4, 2, -1);
    src.FillSolidRect(0, 0, 4, 2, kWhite);
    src.SetPixel(0, 0, kRed);
    DibImage dst(24, 10, 10, -1);
    Rect out;
    // Turned by a quarter, the 4 x 2 region needs a box 2 wide and 4 high.
    dst.PasteRotated(&src, 0, 0, 4, 2, 0, 0, 90.0, &out);
    // The box of the turned corners (truncated, so rounding may add a column).
    EXPECT_GE(out.Width(), 2);
    EXPECT_LE(out.Width(), 3);
    EXPECT_GE(out.Height(), 4);
    EXPECT_LE(out.Height(), 5);
}

TEST(DarkenByMask, RedChannelScalesThePixels) {
    DibImage dst(24, 3, 1, -1);
    dst.FillSolidRect(0, 0, 3, 1, Rgb(200, 100, 50));
    DibImage mask(24, 3, 1, -1);
    mask.SetPixel(0, 0, Rgb(255, 0, 0));
    mask.SetPixel(1, 0, Rgb(0, 255, 255));
    mask.SetPixel(2, 0, Rgb(128, 0, 0));
    // Only the mask's red counts, as a factor of red / 255: 255 keeps the pixel, 0 blackens it
    // even under full green and blue, and 128 turns 200, 100, 50 into 100, 50, 25 in integer
    // division.
    dst.DarkenByMask(&mask, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(dst.GetPixel(0, 0), Rgb(200, 100, 50));
    EXPECT_EQ(dst.GetPixel(1, 0), 0u);
    EXPECT_EQ(dst.GetPixel(2, 0), Rgb(200 * 128 / 255, 100 * 128 / 255, 50 * 128 / 255));
}

TEST(GrabScreen, NegativeScreenOffsetShiftsTheImageColumn) {
    DibImage screen(32, 64, 48, -1);
    Gradient(screen);
    SetScreenImage(&screen);
    SetScreenSize(64, 48);
    DibImage img(24, 30, 10, -1);
    // The grab starts at screen column -10, where there is nothing, so the first ten columns of
    // the target area (2 to 11) stay as they were and screen column 0 lands at 2 + 10 = 12.
    int ok = img.GrabScreen(2, 0, 20, 10, -10, 5);
    EXPECT_NE(ok, 0);
    EXPECT_EQ(img.GetPixel(12, 0), screen.GetPixel(0, 5));  // screen column 0 at image column x + 10
    EXPECT_EQ(img.GetPixel(21, 3), screen.GetPixel(9, 8));
    EXPECT_EQ(img.GetPixel(11, 0), 0u);
    EXPECT_EQ(img.GrabScreen(0, 0, 10, 10, 100, 100), 0);  // nothing on screen there
    // `screen` is a local image, so it is withdrawn before it goes out of scope. Without a screen
    // image a grab must report 0.
    SetScreenImage(nullptr);
    EXPECT_EQ(img.GrabScreen(0, 0, 10, 10, 0, 0), 0);
    SetScreenSize(1920, 1080);
}

TEST(DrawState, CallbackDrawsAtItsOriginInsideItsBox) {
    DibImage img(24, 20, 20, -1);
    BOOL ok = img.DrawStateCallback([](CDC& dc, int w, int h) {
        // The fill is far larger than the 5 x 4 box, so the red area found afterwards shows both
        // the shifted origin and the clip.
        dc.FillSolidRect(0, 0, 100, 100, kRed);
        return w == 5 && h == 4;
    }, 3, 2, 5, 4);
    EXPECT_TRUE(ok);
    Rect ink;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (img.GetPixel(x, y) == kRed) ink = ink.Union({x, y, x + 1, y + 1});
    EXPECT_EQ(ink, (Rect{3, 2, 8, 6}));
}

// --- device contexts of windows -----------------------------------------------

TEST(WindowContext, OriginClipAndDamage) {
    DibImage front(32, 100, 80, -1);
    std::vector<Rect> damage;
    CDC dc;
    // The context maps its (0, 0) to (2, 24) of the target, while the clip and the reported damage
    // are in the target's own coordinates.
    ASSERT_TRUE(dc.CreateForTarget(&front, {2, 24}, Rect{2, 24, 42, 64}, [&](const Rect& r) { damage.push_back(r); },
                                   &front.GetLock()));
    dc.FillSolidRect(0, 0, 10, 10, kRed);
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_EQ(damage[0], (Rect{2, 24, 12, 34}));
    EXPECT_EQ(front.GetPixel(2, 24), kRed);
    EXPECT_EQ(front.GetPixel(1, 24), 0u);
    // Clipped to the child's rectangle.
    damage.clear();
    dc.FillSolidRect(30, 30, 100, 100, kGreen);
    ASSERT_EQ(damage.size(), 1u);
    // (30, 30) becomes (32, 54); the 100 x 100 fill is cut at the clip's edges 42 and 64, and the
    // damage covers only what was really painted.
    EXPECT_EQ(damage[0], (Rect{32, 54, 42, 64}));
    EXPECT_EQ(front.GetPixel(42, 60), 0u);
    // An image painted into the window reports its rectangle.
    DibImage surface(24, 20, 20, -1);
    surface.FillSolidRect(0, 0, 20, 20, kBlue);
    damage.clear();
    surface.PaintTo(&dc, 5, 5, 0, 0, 0, 0, SRCCOPY);
    ASSERT_FALSE(damage.empty());
    // Only the last report is checked, since a paint may send more than one. The 20 x 20 image at
    // (5, 5) covers (7, 29) to (27, 49) of the target.
    EXPECT_EQ(damage.back(), (Rect{7, 29, 27, 49}));
    EXPECT_EQ(front.GetPixel(7, 29), kBlue);
    EXPECT_EQ(dc.GetPixel(5, 5), kBlue);
}

TEST(WindowContext, BlitsBetweenDepthsAndRops) {
    struct Case {
        int srcBits, dstBits;
    };
    for (Case c : {Case{24, 32}, Case{32, 24}, Case{8, 24}, Case{4, 32}, Case{24, 8}, Case{16, 24}, Case{24, 16}}) {
        SCOPED_TRACE(std::to_string(c.srcBits) + "->" + std::to_string(c.dstBits));
        DibImage src(c.srcBits, 4, 4, -1);
        src.FillSolidRect(0, 0, 4, 4, kWhite);
        src.FillSolidRect(0, 0, 2, 4, kRed);
        DibImage dst(c.dstBits, 4, 4, -1);
        dst.FillSolidRect(0, 0, 4, 4, kGreen);
        if (c.dstBits > 8) {  // on palette targets the operations combine indices
            dst.PasteImage(&src, 0, 0, 4, 4, 0, 0, SRCAND);
            EXPECT_EQ(dst.GetPixel(0, 0), 0u);      // red AND green
            EXPECT_EQ(dst.GetPixel(3, 0), kGreen);  // white AND green
            // Builds on the result of the AND above: the left half is black by now, so OR gives
            // plain red, and the green right half becomes white.
            dst.PasteImage(&src, 0, 0, 4, 4, 0, 0, SRCPAINT);
            EXPECT_EQ(dst.GetPixel(0, 0), kRed);
            EXPECT_EQ(dst.GetPixel(3, 3), kWhite);
        }
        dst.PasteImage(&src, 0, 0, 4, 4, 0, 0, SRCCOPY);
        EXPECT_EQ(dst.GetPixel(1, 1), kRed);
    }
}

// A palette copy onto direct colour from any first pixel of a source byte,
// any width: each pixel its entry's colour, the fourth byte zero, and the
// pixels beside the rectangle untouched (24-bit pixels are written four
// bytes at a time).
TEST(WindowContext, PaletteCopiesKeepEveryPixelAndTheirNeighbours) {
    for (int srcBits : {1, 4, 8})
        for (int dstBits : {24, 32})
            for (int sx : {0, 1, 3})
                for (int w : {1, 2, 5, 9}) {
                    SCOPED_TRACE(std::to_string(srcBits) + "->" + std::to_string(dstBits) + " sx " +
                                 std::to_string(sx) + " w " + std::to_string(w));
                    DibImage src(srcBits, 16, 2, -1);
                    for (int x = 0; x < 16; ++x)
                        for (int y = 0; y < 2; ++y) src.SetPixel(x, y, (x + y) % 3 ? kWhite : (x % 2 ? kRed : 0));
                    DibImage dst(dstBits, w + 2, 2, -1);
                    dst.FillSolidRect(0, 0, w + 2, 2, kBlue);
                    if (dstBits == 32)
                        for (int x = 0; x < w + 2; ++x) dst.GetPixelAddress(x, 0)[3] = 0x5A;
                    dst.PasteImage(&src, 1, 0, w, 2, sx, 0, SRCCOPY);
                    for (int y = 0; y < 2; ++y) {
                        EXPECT_EQ(dst.GetPixel(0, y), kBlue);
                        EXPECT_EQ(dst.GetPixel(w + 1, y), kBlue);
                        for (int x = 0; x < w; ++x) ASSERT_EQ(dst.GetPixel(x + 1, y), src.GetPixel(sx + x, y)) << x << "," << y;
                    }
                    if (dstBits == 32) {
                        for (int x = 0; x < w; ++x) ASSERT_EQ(dst.GetPixelAddress(x + 1, 0)[3], 0) << x;
                        EXPECT_EQ(dst.GetPixelAddress(w + 1, 0)[3], 0x5A);
                    }
                }
}

TEST(WindowContext, OverlappingCopyInsideOneImage) {
    DibImage img(24, 10, 10, -1);
    Gradient(img);
    DibImage copy(24, 10, 10, -1);
    // A snapshot taken before the copy, since the copy overwrites part of its own source.
    copy.PasteImage(&img, 0, 0, 0, 0, 0, 0, SRCCOPY);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(static_cast<CBitmap*>(&img));
    // Source and target share rows 3 to 5 and columns 2 to 5. A simple copy from the top down
    // would read rows it had already overwritten.
    dc.BitBlt(2, 3, 6, 6, &dc, 0, 0, SRCCOPY);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) ASSERT_EQ(img.GetPixel(2 + x, 3 + y), copy.GetPixel(x, y));
}

TEST(WindowContext, CopiesClipToTheSource) {
    DibImage src(24, 4, 4, -1);
    src.FillSolidRect(0, 0, 4, 4, kRed);
    DibImage dst(24, 10, 10, -1);
    dst.FillSolidRect(0, 0, 10, 10, kGreen);
    // From (2, 2) a 4 x 4 source has only 2 x 2 pixels left of the 8 x 8 asked for, so just (0, 0)
    // to (1, 1) change.
    dst.PasteImage(&src, 0, 0, 8, 8, 2, 2, SRCCOPY);
    EXPECT_EQ(dst.GetPixel(1, 1), kRed);
    EXPECT_EQ(dst.GetPixel(2, 2), kGreen);  // beyond the source: unchanged
    // A source offset of -2 moves the first real pixel two places on, from (5, 5) to (7, 7).
    dst.PasteImage(&src, 5, 5, 4, 4, -2, -2, SRCCOPY);
    EXPECT_EQ(dst.GetPixel(5, 5), kGreen);
    EXPECT_EQ(dst.GetPixel(7, 7), kRed);
}


// The one-pass masked copy against its definition, the mask ANDed in and the
// picture ORed in by two plain copies: any depth, offset and width, and key
// pixels drawn over after the key was set (so not black).
TEST(PaintTo, MaskedCopyEqualsTheMaskAndThenThePicture) {
    struct Case {
        int bits, sx, w, x;
    };
    const Case cases[] = {{24, 0, 47, 3}, {24, 5, 30, 0}, {24, 3, 1, 9}, {32, 0, 47, 1}, {32, 7, 17, 4}, {24, 0, 300, 2}};
    for (const Case& c : cases) {
        DibImage src(c.bits, 320, 21, -1);
        Gradient(src);
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 320; ++x)
                if ((x * 7 + y * 3) % 5 == 0 || y < 2 || (x / 9) % 2) src.SetPixel(x, y, kMagenta);
        src.SetColorKey(static_cast<int>(kMagenta));
        src.SetPixel(c.sx, 0, kRed);  // a key pixel, no longer black
        DibImage fast(c.bits, 330, 30, -1), plain(c.bits, 330, 30, -1);
        Gradient(fast);
        Gradient(plain);
        fast.PasteImage(&src, c.x, 4, c.w, 21, c.sx, 0, SRCCOPY);
        {
            // The definition: two copies through device contexts.
            DibImage mask(src.GetMask()->GetSafeHandle(), -1);
            DibImage picture(src.GetSafeHandle(), -1);
            // The AND has to come first: it keeps the target under key pixels and blackens it
            // elsewhere, so that the OR can put the picture there unchanged.
            plain.PasteImage(&mask, c.x, 4, c.w, 21, c.sx, 0, SRCAND);
            plain.PasteImage(&picture, c.x, 4, c.w, 21, c.sx, 0, SRCPAINT);
        }
        std::size_t a = 0, b = 0;
        const std::uint8_t* fb = fast.GetBits(&a);
        const std::uint8_t* pb = plain.GetBits(&b);
        ASSERT_EQ(a, b);
        // Compares the entire buffers, not just colours. Both targets began with the same
        // Gradient, so a byte written outside the pasted area would show too.
        EXPECT_TRUE(std::equal(fb, fb + a, pb)) << c.bits << " " << c.sx << " " << c.w;
    }
}

// The 24-to-32-bit row conversion (SIMD where the processor has it) for
// every row length around its step of sixteen pixels.
TEST(PaintTo, WideningTo32BitsCopiesEveryPixelAndZeroesTheFourthByte) {
    // Lengths 1 to 40 cover rows shorter than one step, exact multiples (16 and 32) and the
    // leftovers after one or two steps.
    for (int w = 1; w <= 40; ++w) {
        DibImage src(24, w, 2, -1), dst(32, w + 2, 2, -1);
        Gradient(src);
        dst.FillSolidRect(0, 0, w + 2, 2, kWhite);
        // The target has a spare column on each side. The marker in the fourth byte shows that
        // copied pixels get 0 there and that the column right of them is not overrun.
        for (int x = 0; x < w + 2; ++x) dst.GetPixelAddress(x, 0)[3] = 0x5A;
        dst.PasteImage(&src, 1, 0, w, 2, 0, 0, SRCCOPY);
        for (int x = 0; x < w; ++x) {
            ASSERT_EQ(dst.GetPixel(x + 1, 0), src.GetPixel(x, 0)) << w << " " << x;
            ASSERT_EQ(dst.GetPixelAddress(x + 1, 0)[3], 0) << w << " " << x;
        }
        EXPECT_EQ(dst.GetPixel(0, 0), kWhite);
        EXPECT_EQ(dst.GetPixelAddress(w + 1, 0)[3], 0x5A) << w;
    }
}

// Each form of the row conversion that this processor runs gives the plain
// one's bytes for every length around its steps (eight, sixteen and the
// overlapping last step), and writes nothing past the row.
TEST(PaintTo, EveryFormOfTheRowConversionGivesTheSameBytes) {
    constexpr int kMost = 80;
    std::vector<std::uint8_t> src(3 * kMost);
    for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<std::uint8_t>(i * 37 + 11);
    for (const raster::NamedRowConversion& form : raster::Row24To32Variants()) {
        for (int n = 0; n <= kMost; ++n) {
            std::vector<std::uint8_t> got(4 * kMost + 4, 0xA5);
            form.convert(got.data(), src.data() + 3 * kMost - 3 * n, n);  // the row ends where the source does
            for (int x = 0; x < n; ++x) {
                const std::uint8_t* s = &src[3 * kMost - 3 * n + 3 * x];
                const std::uint8_t want[4] = {s[0], s[1], s[2], 0};
                ASSERT_TRUE(std::equal(want, want + 4, &got[4 * x])) << form.name << " " << n << " " << x;
            }
            ASSERT_EQ(got[4 * n], 0xA5) << form.name << " " << n;
        }
    }
}

// A kept stretch gives the bytes of a fresh one, keyed or not, every width
// of a card turn, pasted twice (the second from the copy).
TEST(StretchedCopies, GiveTheBytesOfAFreshStretch) {
    // -1 means no key, so the same card is tried once opaque and once with its three top rows
    // transparent.
    for (int key : {-1, static_cast<int>(kMagenta)}) {
        DibImage card(24, 47, 79, -1);
        Gradient(card);
        card.FillSolidRect(0, 0, 47, 3, kMagenta);
        card.SetColorKey(key);
        // One object serves both rounds, so the second round meets every width again after it has
        // been kept; a new key starts with a new object.
        StretchedCopies copies;
        for (int round = 0; round < 2; ++round) {
            for (int d : {46, 44, 40, 36, 30, 23, 16, 8, 2, 47}) {
                DibImage kept(24, 47, 79, -1), fresh(24, 47, 79, -1);
                Gradient(kept);
                Gradient(fresh);
                // Each width is centred in the 47 columns, for example d = 23 at x = 12. The
                // Gradient beneath shows whether transparent and uncovered parts stay untouched.
                copies.Paste(card, kept, (47 - d) / 2, 0, d, 79);
                fresh.PasteImageStretched(&card, (47 - d) / 2, 0, d, 79, 0, 0, 47, 79, SRCCOPY);
                std::size_t n = 0;
                const std::uint8_t* a = kept.GetBits(&n);
                const std::uint8_t* b = fresh.GetBits();
                EXPECT_TRUE(std::equal(a, a + n, b)) << key << " " << d;
            }
        }
    }
}

}  // namespace
}  // namespace tsukimado
