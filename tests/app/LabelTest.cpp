// Font descriptions, the built-in hand cursor and the hyperlink label.
#include <gtest/gtest.h>

#include "app/FontDescription.h"
#include "app/HyperlinkLabel.h"
#include "app/LinkCursor.h"
#include "platform/Cursor.h"
#include "platform/Dialog.h"
#include "platform/Headless.h"
#include "tests/platform/PlatformTestSupport.h"

namespace tsukimado {
namespace {

// One row: a style string and the weight and flags DescribeFont must derive from it. Weight 0
// stands in the rows without a bold word, 700 in those with one.
struct StyleCase {
    const char* style;
    int weight;
    bool italic, underline, strike;
};

TEST(FontDescription, StyleWordsSwitchTheirEffects) {
    const StyleCase cases[] = {
        {"標準", 0, false, false, false},
        {"標準|下線", 0, false, true, false},
        {"bold italic", 700, true, false, false},  // upper-cased before the search
        {"太字 斜体 取消し線", 700, true, false, true},
        {"ボールド,アンダーライン", 700, false, true, false},
        {"イタリック/StrikeOut", 0, true, false, true},
        {"取り消し線", 0, false, false, true},
        {"", 0, false, false, false},
    };
    for (const StyleCase& c : cases) {
        // The rows share their assertion lines, so the trace is what tells which style failed.
        SCOPED_TRACE(c.style);
        const LogFont lf = DescribeFont("ＭＳ ゴシック", 90, c.style);
        EXPECT_EQ(lf.weight, c.weight);
        EXPECT_EQ(lf.italic, c.italic);
        EXPECT_EQ(lf.underline, c.underline);
        EXPECT_EQ(lf.strikeOut, c.strike);
        // DescribeFont negates the size without scaling it; turning it into pixels is left to
        // CreateDescribedFont.
        EXPECT_EQ(lf.height, -90);
        EXPECT_EQ(lf.faceName, "ＭＳ ゴシック");
    }
}

TEST(FontDescription, FaceNameIsCutTo31BytesWithoutSplittingACharacter) {
    // 16 full-width characters are 32 Shift-JIS bytes: the 16th does not fit.
    const std::string face = "ああああああああああああああああ";
    const LogFont lf = DescribeFont(face, 90, "");
    // Each character takes 3 bytes in this UTF-8 string but 2 in Shift-JIS. 15 of them fill 30 of
    // the 31 bytes, and the last byte stays unused rather than take half a character.
    EXPECT_EQ(lf.faceName, face.substr(0, 15 * 3));
    EXPECT_EQ(DescribeFont(std::string(40, 'a'), 90, "").faceName, std::string(31, 'a'));
}

// Sizes are given in tenths of a point and scaled as at 96 dpi: 90 is 9 points, and 9 * 96 / 72 =
// 12 pixels; 105 is 10.5 points and gives 14.
TEST(FontDescription, NinePointsAreTwelvePixels) {
    CFont font;
    ASSERT_TRUE(CreateDescribedFont(font, "ＭＳ ゴシック", 90, "標準|下線"));
    LogFont lf;
    ASSERT_TRUE(font.GetLogFont(&lf));
    EXPECT_EQ(lf.height, -12);
    EXPECT_TRUE(lf.underline);
    // Making it again replaces the old one.
    EXPECT_TRUE(CreateDescribedFont(font, "ＭＳ 明朝", 105, "標準"));
    font.GetLogFont(&lf);
    EXPECT_EQ(lf.height, -14);
    EXPECT_FALSE(lf.underline);
}

TEST(LinkCursor, PlanesHoldThePatternAtTheTopLeft) {
    const CursorPlanes p = BuildLinkCursorPlanes(32, 32);
    // One bit per pixel makes 32 / 8 = 4 bytes a row.
    ASSERT_EQ(p.and_plane.size(), 4u * 32);
    // The leftmost pixel is the highest bit of its byte. For (11, 16) that is byte 16 * 4 + 1 =
    // 65, shifted right by 7 - 3 = 4.
    auto andBit = [&](int x, int y) { return (p.and_plane[y * 4 + x / 8] >> (7 - x % 8)) & 1; };
    auto xorBit = [&](int x, int y) { return (p.xor_plane[y * 4 + x / 8] >> (7 - x % 8)) & 1; };
    // Row 0 "..BBB...": transparent, transparent, black.
    EXPECT_EQ(andBit(0, 0), 1);
    // The two planes are read together: AND 0 with XOR 0 is black, AND 0 with XOR 1 is white, and
    // AND 1 with XOR 0 leaves the screen as it is.
    EXPECT_EQ(andBit(2, 0), 0);
    EXPECT_EQ(xorBit(2, 0), 0);
    // Row 1 "..BWWB": white at column 3.
    EXPECT_EQ(andBit(3, 1), 0);
    EXPECT_EQ(xorBit(3, 1), 1);
    // Row 16 ends the pattern; nothing beyond it or right of column 15.
    EXPECT_EQ(andBit(11, 16), 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (y >= kLinkPatternHeight || x >= kLinkPatternWidth) {
                ASSERT_EQ(andBit(x, y), 1) << x << "," << y;
                ASSERT_EQ(xorBit(x, y), 0) << x << "," << y;
            }
    // A width that is not whole bytes gives nothing.
    EXPECT_TRUE(BuildLinkCursorPlanes(12, 17).and_plane.empty());
}

class LabelOnDialog : public test::HeadlessPlatform {
protected:
    void SetUp() override {
        HeadlessPlatform::SetUp();
        ASSERT_TRUE(dialog.Create({10, 10, 210, 110}, nullptr));
        ASSERT_TRUE(label.Create(dialog, 1015, {20, 20, 120, 40}, "リンク"));
        label.SetStyle(CStatic::kNotify | CStatic::kNoWrap);
        // The dialog must be shown and pumped once before a test reads pixels or moves the mouse
        // over the label.
        dialog.Show();
        Pump();
    }
    void TearDown() override {
        // The windows go first, while the platform set up by the base class is still there.
        dialog.Destroy();
        HeadlessPlatform::TearDown();
    }
    CDialog dialog;
    CHyperlinkLabel label;
};

TEST_F(LabelOnDialog, HollowBackgroundShowsTheDialogThrough) {
    EXPECT_EQ(label.BackgroundColour(), CLR_INVALID);
    EXPECT_TRUE(label.BackgroundBrush().IsHollow());
    // The label is 100 by 20 pixels, so (99, 19) is its last pixel, far from where the text
    // begins.
    EXPECT_EQ(label.FrontBufferPixel(99, 19), kDialogFace);
    label.SetBackgroundColour(Rgb(255, 255, 224));
    Pump();
    EXPECT_FALSE(label.BackgroundBrush().IsHollow());
    EXPECT_EQ(label.BackgroundBrush().Colour(), Rgb(255, 255, 224));
    EXPECT_EQ(label.FrontBufferPixel(99, 19), Rgb(255, 255, 224));
    // CLR_INVALID is a setting as well as the initial state: it takes the fill away again.
    label.SetBackgroundColour(CLR_INVALID);
    Pump();
    EXPECT_EQ(label.FrontBufferPixel(99, 19), kDialogFace);
}

TEST_F(LabelOnDialog, TextColourAndUnderlinedFontAreDrawn) {
    label.SetTextColour(Rgb(0, 0, 255));
    ASSERT_TRUE(label.SetFontDescription("ＭＳ ゴシック", 90, "標準|下線"));
    Pump();
    int blue = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x) blue += label.FrontBufferPixel(x, y) == Rgb(0, 0, 255);
    // A count of pixels in the exact text colour, with a low bound, does not depend on the shapes
    // of the glyphs.
    EXPECT_GT(blue, 20);
}

TEST_F(LabelOnDialog, LinkModeShowsTheOneHandCursorOverTheLabel) {
    CHyperlinkLabel second;
    ASSERT_TRUE(second.Create(dialog, 1016, {20, 60, 120, 80}, "二つ目"));
    EXPECT_FALSE(label.IsLink());
    ASSERT_TRUE(label.SetLink(true));
    ASSERT_TRUE(second.SetLink(true));
    // Both labels are links by now, yet the cursor was built once: they share it.
    EXPECT_EQ(LinkHandCursorBuildCount(), 1);
    const Cursor* hand = LinkHandCursor();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->HotSpot(), (Point{0, 0}));
    // Pixels read as alpha, red, green, blue. These three are the same points of the pattern that
    // the plane test looks at.
    EXPECT_EQ(hand->Pixel(3, 1), 0xFFFFFFFFu);  // white
    EXPECT_EQ(hand->Pixel(2, 0), 0xFF000000u);  // black
    EXPECT_EQ(hand->Pixel(0, 0), 0u);           // clear

    headless::MouseMove(label, {5, 5});
    Pump();
    EXPECT_EQ(CurrentCursor(), hand);
    // This point lies outside both labels, which end at x = 120.
    headless::MouseMove(dialog, {180, 90});
    Pump();
    EXPECT_EQ(CurrentCursor(), Cursor::Arrow());
    label.SetLink(false);
    // The pointer enters the label again after the link is off, so the hand would come back here
    // if the label still asked for it.
    headless::MouseMove(label, {6, 5});
    Pump();
    EXPECT_EQ(CurrentCursor(), Cursor::Arrow());
    EXPECT_EQ(LinkHandCursorBuildCount(), 1);
}

}  // namespace
}  // namespace tsukimado
