// The caption bar: its rectangles, hit-test codes and its colours when the
// window is active and inactive.
#include <gtest/gtest.h>

#include "app/CaptionBar.h"
#include "gfx/DeviceContext.h"
#include "gfx/DibImage.h"
#include "platform/Platform.h"
#include "res/EmbeddedResources.h"
#include "res/ResourceIds.h"

namespace tsukimado {
namespace {

// The outer window: a 640 by 400 play area with 2 pixels of frame at the left, right and bottom
// and 24 rows of caption above.
constexpr int W = 644, H = 426;

// Each button is 16 by 14 pixels, and close ends 5 pixels short of the right edge. The gaps
// differ: 2 pixels between maximise and close, none between minimise and maximise, 4 between help
// and minimise.
TEST(CaptionLayout, ButtonsSitAtTheRightOfA644PixelWindow) {
    const CaptionLayout l = ComputeCaptionLayout(W);
    EXPECT_EQ(l.icon, (Rect{6, 5, 21, 19}));
    EXPECT_EQ(l.close, (Rect{623, 6, 639, 20}));
    EXPECT_EQ(l.maximise, (Rect{605, 6, 621, 20}));
    EXPECT_EQ(l.minimise, (Rect{589, 6, 605, 20}));
    EXPECT_EQ(l.help, (Rect{569, 6, 585, 20}));
}

// The points sit on both sides of each limit, as right and bottom edges are outside a rectangle: x
// = 638 is still in the close button, 639 is not. Row 23 is the last of the bar. The fallback -7
// is passed in by the test, so getting it back shows that the caption left the point to its
// caller.
TEST(CaptionLayout, HitTestCodes) {
    const CaptionLayout l = ComputeCaptionLayout(W);
    struct Case {
        Point p;
        int code;
    } cases[] = {
        {{6, 5}, HTMENU},      {{20, 18}, HTMENU},    {{21, 10}, HTCAPTION},  // half-open icon
        {{623, 6}, HTCLIENT},  {{638, 19}, HTCLIENT}, {{639, 10}, HTCAPTION}, // close
        {{610, 10}, HTCLIENT}, {{595, 10}, HTCLIENT}, {{575, 10}, HTCLIENT},  // max, min, help
        {{586, 10}, HTCAPTION}, {{300, 10}, HTCAPTION}, {{300, 23}, HTCAPTION}, {{0, 0}, HTCAPTION},
        {{300, 24}, -7},       {{1, 200}, -7},        // below the bar: the fallback
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CaptionHitTest(l, c.p, -7), c.code) << c.p.x << "," << c.p.y;
    }
}

// Paints one whole caption into a 32-bit image for each test; the parameter says whether the
// window is active.
class CaptionPaint : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        RegisterEmbeddedResources();
        ASSERT_TRUE(image.Create(32, W, H, -1));
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        dc.SelectObject(&image);
        // Filled before the caption is painted, with a colour the checks can recognise, so a pixel
        // the painting should have left alone shows up if it changed.
        dc.FillSolidRect(0, 0, W, H, Rgb(1, 2, 3));  // play area stand-in
        PaintCaption(dc, W, H, GetParam(), "月窓（雅楽堂選集）version 10.0");
    }
    // Drops the top byte, which is no part of the colour, so that pixels compare equal to Rgb
    // values.
    COLORREF At(int x, int y) { return image.GetPixel(x, y) & 0xFFFFFF; }
    DibImage image;
    CDC dc;
};

TEST_P(CaptionPaint, BarTextAndFrameFollowTheActivation) {
    const bool active = GetParam();
    const CaptionColours c = CaptionColoursFor(active);
    EXPECT_EQ(c.bar, active ? Rgb(0, 0, 0) : Rgb(128, 128, 128));
    EXPECT_EQ(c.text, active ? Rgb(255, 255, 255) : Rgb(192, 192, 192));
    EXPECT_EQ(c.frame, active ? Rgb(128, 128, 128) : Rgb(170, 170, 170));

    // The frame: top rows, the bar's ends, both sides and the bottom.
    for (Point p : {Point{300, 0}, Point{300, 1}, Point{0, 12}, Point{643, 12}, Point{0, 200}, Point{1, 200},
                    Point{642, 300}, Point{643, 300}, Point{320, 424}, Point{320, 425}})
        EXPECT_EQ(At(p.x, p.y), c.frame) << p.x << "," << p.y;
    // The bar, and the play area left alone.
    EXPECT_EQ(At(500, 12), c.bar);
    EXPECT_EQ(At(300, 23), c.bar);
    // The first and last pixels of the play area, just inside the frame.
    EXPECT_EQ(At(2, 24), Rgb(1, 2, 3));
    EXPECT_EQ(At(641, 423), Rgb(1, 2, 3));
    // The caption text, from x = 28.
    int text = 0;
    // Counts pixels in exactly the text colour. None may appear left of x = 28, which covers the
    // icon as well.
    for (int y = 2; y < 22; ++y)
        for (int x = 0; x < 300; ++x) {
            text += At(x, y) == c.text;
            if (x < 28) {
                ASSERT_NE(At(x, y), c.text) << x << "," << y;
            }
        }
    // A low bar that shows text was drawn without fixing the shapes of its glyphs.
    EXPECT_GT(text, 30);
}

// Compares the painted icon and buttons pixel by pixel with their source bitmaps. The inactive
// icon starts at row 14 of its bitmap, the inactive buttons at row 28 of theirs.
TEST_P(CaptionPaint, IconAndButtonsComeFromTheirRowOfTheBitmaps) {
    const bool active = GetParam();
    DibImage icon, buttons;
    ASSERT_TRUE(icon.LoadResourceBitmap(kCaptionIconBitmap, -1));
    ASSERT_TRUE(buttons.LoadResourceBitmap(kCaptionButtonsBitmap, -1));
    const CaptionLayout l = ComputeCaptionLayout(W);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 15; ++x)
            ASSERT_EQ(At(l.icon.left + x, l.icon.top + y), icon.GetPixel(x, y + (active ? 0 : 14)) & 0xFFFFFF);
    // In the order of the 16-pixel columns in the bitmap: close at x = 0, maximise at 16, minimise
    // at 32, help at 48.
    const Rect faces[4] = {l.close, l.maximise, l.minimise, l.help};
    for (int i = 0; i < 4; ++i)
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(At(faces[i].left + x, faces[i].top + y),
                          buttons.GetPixel(16 * i + x, y + (active ? 0 : 28)) & 0xFFFFFF)
                    << "button " << i;
}

// Names the two runs, so a failure reads as Active or Inactive instead of an index.
INSTANTIATE_TEST_SUITE_P(Activation, CaptionPaint, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Active" : "Inactive"; });

}  // namespace
}  // namespace tsukimado
