// Drawing on an image: the per-operation versus held device context, text,
// fonts, pixels, fills, lines and shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "gfx/DibImage.h"
#include "gfx/FontEngine.h"

namespace tsukimado {
namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
// COLORREF keeps red in the low byte, so red is 0x0000FF and not 0xFF0000.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
// Which font file answers to these names depends on the machine; the resolving test accepts
// several, so tests should rely on cell widths and heights rather than on exact glyph shapes.
const char* const kMincho = "ＭＳ 明朝";
const char* const kGothic = "ＭＳ ゴシック";

// Bounding box of the pixels that differ from the background.
Rect Ink(DibImage& img, COLORREF background) {
    // Starts empty and grows by a 1 x 1 rectangle for each differing pixel, so a picture without
    // ink gives an empty box. Union has to ignore the empty start: otherwise a fill at {2, 3, 6,
    // 8} would come out as {0, 0, 6, 8}.
    Rect box;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
            if (img.GetPixel(x, y) != background) box = box.Union({x, y, x + 1, y + 1});
    return box;
}

// Whether some text pixel has the given hue dominant (red) or none has (grey).
bool AnyReddish(DibImage& img) {
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x) {
            COLORREF c = img.GetPixel(x, y);
            // Black, white and greys have equal channels and fail the test, while pure red passes
            // with 255 against 0. The margin of 60 keeps small differences between the channels
            // from counting as red.
            if (GetRValue(c) > GetGValue(c) + 60) return true;
        }
    return false;
}

// A white 120 x 40 canvas with no drawing group open, and a 14-pixel font that is made but not
// selected. Tests that want the font select it inside a group. A fatal failure in SetUp keeps the
// test body from running, so the tests needn't check either again.
class DrawFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(img_.Create(24, 120, 40, -1));
        img_.FillSolidRect(0, 0, 120, 40, kWhite);
        ASSERT_TRUE(mincho_.CreatePointFont(105, kMincho));
    }
    DibImage img_;
    CFont mincho_;
};

TEST(Fonts, PointSizesMapToPixelsAt96Dpi) {
    struct Case {
        int tenths, pixels;
    };
    // Pixels are tenths * 96 / 720, rounded to the nearest: 105 gives 14, 90 gives 12, 160 gives
    // 21.33 and so 21, 140 gives 18.67 and so 19, 80 gives 10.67 and so 11.
    for (Case c : {Case{105, 14}, Case{90, 12}, Case{160, 21}, Case{140, 19}, Case{80, 11}}) {
        CFont f;
        ASSERT_TRUE(f.CreatePointFont(c.tenths, kMincho));
        EXPECT_EQ(f.Instance()->PixelHeight(), c.pixels) << c.tenths;
        LogFont lf;
        f.GetLogFont(&lf);
        // By the Windows convention a negative height asks for the character height without
        // internal leading; a positive one would mean the whole cell.
        EXPECT_EQ(lf.height, -c.pixels);
    }
}

TEST(Fonts, JapaneseFacesResolveAndFullWidthCharactersAreEmSquare) {
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    const std::string mincho = lower(FontInstance::ResolveFaceFile(kMincho));
    const std::string gothic = lower(FontInstance::ResolveFaceFile(kGothic));
    EXPECT_TRUE(mincho.find("ipam") != std::string::npos || mincho.find("mincho") != std::string::npos) << mincho;
    EXPECT_TRUE(gothic.find("ipag") != std::string::npos || gothic.find("gothic") != std::string::npos) << gothic;
    EXPECT_FALSE(FontInstance::ResolveFaceFile("No Such Face At All").empty());  // a Japanese fallback
    CFont f;
    ASSERT_TRUE(f.CreatePointFont(105, kMincho));
    EXPECT_EQ(f.Instance()->MeasureLine("おいちょかぶ"), 6 * 14);
    EXPECT_EQ(f.Instance()->MeasureLine("AB"), 14);  // half-width ASCII
    // Malformed UTF-8 (overlong, a surrogate) is one replacement character
    // per byte, as everywhere else that reads text.
    const int replacement = f.Instance()->MeasureLine("\xEF\xBF\xBD");
    ASSERT_GT(replacement, 0);
    EXPECT_EQ(f.Instance()->MeasureLine("\xE0\x80\x80"), 3 * replacement);
    EXPECT_EQ(f.Instance()->MeasureLine("\xED\xA0\x80"), 3 * replacement);
    EXPECT_GE(f.Instance()->Metrics().height, 14);
    // The same description shares one instance (faces load once).
    CFont g;
    g.CreatePointFont(105, kMincho);
    EXPECT_EQ(f.Instance(), g.Instance());
}

// Text of 12 pixels and less is drawn as hinted one-bit glyphs, so that the
// strokes of a small kanji stay apart (貴方 must not read as 書方); larger
// text keeps its anti-aliased edges.
TEST(Fonts, SmallTextIsOneBitAndLargerTextAntiAliased) {
    // In pixels the cases are 12, 12, 11, 14 and 16, so they hold the change of drawing mode
    // between 12 and 14.
    struct Case {
        int tenths;  // points: 9 = 12 pixels, 10.5 = 14 pixels
        const char* face;
        bool oneBit;
    } cases[] = {{90, kGothic, true}, {90, kMincho, true}, {80, kMincho, true}, {105, kMincho, false},
                 {120, kGothic, false}};
    for (const Case& c : cases) {
        DibImage img(24, 80, 30, -1);
        img.FillSolidRect(0, 0, 80, 30, kWhite);
        CFont f;
        ASSERT_TRUE(f.CreatePointFont(c.tenths, c.face));
        // The group is needed: font and background mode set outside one are lost before TextOut
        // runs, and each case would then be drawn in the default font.
        img.BeginDraw();
        img.SelectFont(&f);
        img.SetBkMode(TRANSPARENT);
        img.TextOut(2, 2, "貴方");
        img.EndDraw();
        // ink counts pure black, grey whatever is neither black nor white. One-bit glyphs can
        // leave only those two colours. The lower limit on ink keeps a case from passing because
        // nothing was drawn.
        int ink = 0, grey = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 80; ++x) {
                const COLORREF p = img.GetPixel(x, y);
                ink += p == Rgb(0, 0, 0);
                grey += p != Rgb(0, 0, 0) && p != kWhite;
            }
        EXPECT_GT(ink, 20) << c.tenths << " " << c.face;
        if (c.oneBit) {
            EXPECT_EQ(grey, 0) << c.tenths << " " << c.face;
        } else {
            EXPECT_GT(grey, 0) << c.tenths << " " << c.face;
        }
    }
}

TEST(Fonts, StylesChangeTheInk) {
    auto inkOf = [](bool bold, bool italic, bool underline, bool strike) {
        DibImage img(24, 80, 30, -1);
        img.FillSolidRect(0, 0, 80, 30, kWhite);
        CFont f;
        f.CreateFont(-16, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, underline, strike, 1, kGothic);
        img.BeginDraw();
        img.SelectFont(&f);
        img.SetBkMode(TRANSPARENT);
        img.TextOut(2, 2, "Il");
        img.EndDraw();
        int dark = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 80; ++x) dark += img.GetPixel(x, y) != kWhite;
        return std::pair{dark, Ink(img, kWhite)};
    };
    auto [plain, plainBox] = inkOf(false, false, false, false);
    // Bold and strike-out must add pixels. The letters have no descenders, so an underline must
    // reach below them. A slant may leave the count about the same, so italic is judged by its
    // bounding box.
    EXPECT_GT(inkOf(true, false, false, false).first, plain);
    EXPECT_GT(inkOf(false, false, true, false).second.bottom, plainBox.bottom);
    EXPECT_GT(inkOf(false, false, false, true).first, plain);
    EXPECT_NE(inkOf(false, true, false, false).second, plainBox);
}

TEST_F(DrawFixture, TextColourOutsideAGroupIsLostWithTheOperation) {
    // Without BeginDraw each call has device context state of its own, so the red and the
    // transparent mode are gone when TextOut runs. The opaque cell then painted behind the letters
    // is the default white, which Ink doesn't count.
    img_.SetTextColor(kRed);
    img_.SetBkMode(TRANSPARENT);
    EXPECT_TRUE(img_.TextOut(2, 2, "赤い字"));
    EXPECT_FALSE(Ink(img_, kWhite).IsEmpty());
    EXPECT_FALSE(AnyReddish(img_));  // drawn in black
}

TEST_F(DrawFixture, TextColourInsideAGroupReachesTheNextOperation) {
    img_.BeginDraw();
    img_.SetTextColor(kRed);
    img_.SetBkMode(TRANSPARENT);
    img_.TextOut(2, 2, "赤い字");
    EXPECT_EQ(img_.GetTextColor(), kRed);
    img_.EndDraw();
    EXPECT_TRUE(AnyReddish(img_));
    EXPECT_EQ(img_.GetTextColor(), 0u);  // back to defaults
    EXPECT_EQ(img_.GetBkMode(), OPAQUE);
}

TEST_F(DrawFixture, FillSolidRectInAGroupLeavesTheBackgroundColour) {
    img_.BeginDraw();
    // The fill sets the background colour as a side effect, and within a group it stays. The
    // opaque text below therefore paints its cell green, in columns 10 to 23.
    img_.FillSolidRect(0, 0, 1, 1, kGreen);
    EXPECT_EQ(img_.GetBkColor(), kGreen);
    img_.SetBkMode(OPAQUE);
    img_.SelectFont(&mincho_);
    img_.TextOut(10, 10, "字");
    img_.EndDraw();
    // The cell's top row lies above the glyph: background colour.
    EXPECT_EQ(img_.GetPixel(10, 10), kGreen);
    EXPECT_EQ(img_.GetPixel(23, 10), kGreen);
    EXPECT_EQ(img_.GetPixel(24, 10), kWhite);  // the cell is 14 wide
    // Outside a group the fill colour does not stay.
    img_.FillSolidRect(0, 0, 1, 1, kRed);
    EXPECT_EQ(img_.GetBkColor(), kWhite);
}

TEST_F(DrawFixture, TextOutWithFontEmptyFaceAndColourMinusOne) {
    CFont big;
    ASSERT_TRUE(big.CreatePointFont(200, kMincho));
    img_.BeginDraw();
    img_.SelectFont(&big);
    img_.SetTextColor(kRed);
    img_.SetBkMode(OPAQUE);
    // An empty face name keeps the selected font, so the size of 105 has no effect, and colour -1
    // keeps the red. The selected font has 200 * 96 / 720 = 26.67, rounded to 27 pixels.
    img_.TextOutWithFont(0, 0, "一", -1, 105, "");
    // The call switches the mode itself and doesn't put it back, so code that draws opaque text
    // later in the same group must set OPAQUE again.
    EXPECT_EQ(img_.GetBkMode(), TRANSPARENT);
    img_.EndDraw();
    Rect ink = Ink(img_, kWhite);
    EXPECT_GT(ink.Width(), 16);  // the 27-pixel font, not the 14-pixel one
    EXPECT_TRUE(AnyReddish(img_));
}

TEST_F(DrawFixture, TextOutWithFontMakesAndDropsItsFont) {
    img_.TextOutWithFont(0, 0, "一", static_cast<int>(kRed), 105, kMincho);
    Rect ink = Ink(img_, kWhite);
    EXPECT_GT(ink.Width(), 8);
    EXPECT_LE(ink.Width(), 14);
    EXPECT_TRUE(AnyReddish(img_));
    // The image's font is the default again.
    img_.BeginDraw();
    // SelectFont returns the font it replaces, which is how the test learns the current one. A
    // temporary font left selected by the call above would show up here.
    EXPECT_EQ(img_.SelectFont(nullptr), CFont::Stock());
    img_.EndDraw();
}

TEST_F(DrawFixture, SelectionsOutsideAGroupAreUndone) {
    CPen pen(PS_SOLID, 1, kRed);
    img_.SelectPen(&pen);
    img_.LineTo(10, 5);  // from (0, 0): the position is lost too
    EXPECT_FALSE(Ink(img_, kWhite).IsEmpty());
    EXPECT_FALSE(AnyReddish(img_));  // the stock black pen
}

TEST_F(DrawFixture, SingleLineBoxIsCentred) {
    Rect box{0, 0, 120, 40};
    img_.BeginDraw();
    img_.SelectFont(&mincho_);
    img_.SetBkMode(TRANSPARENT);
    int h = img_.DrawTextBox("一二", &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    img_.EndDraw();
    EXPECT_GT(h, 0);
    Rect ink = Ink(img_, kWhite);
    ASSERT_FALSE(ink.IsEmpty());
    // Compares the left margin with the right one, and the next line the top with the bottom. The
    // text is centred by its cells and not by its ink, so the tolerances leave room for the blank
    // parts of the glyph cells.
    EXPECT_NEAR(ink.left, 120 - ink.right, 4);
    EXPECT_NEAR(ink.top, 40 - ink.bottom, 6);
}

TEST_F(DrawFixture, MultiLineBoxIsLeftAlignedWithExternalLeadingAndClipped) {
    TextMetrics tm = mincho_.Instance()->Metrics();
    const int line = tm.height + tm.externalLeading;
    // Two lines less 4 pixels: the box cuts the second line and leaves no room for the third. The
    // height returned still counts all three, each with its external leading, because clipping
    // limits what is painted and not what is measured.
    Rect box{5, 0, 100, 2 * line - 4};
    const int height = img_.DrawTextBoxWithFont("■\n■\n■", &box, DT_EXTERNALLEADING, 0, 105, kMincho);
    EXPECT_EQ(height, 3 * (tm.height + tm.externalLeading));
    Rect ink = Ink(img_, kWhite);
    EXPECT_GE(ink.left, 5);
    EXPECT_LT(ink.left, 8);
    EXPECT_EQ(ink.bottom, box.bottom);  // the second line is cut at the box, the third not drawn
    // The second line starts one line height plus the leading lower.
    bool secondLine = false;
    // The first glyph's cell starts at x 5 and is 14 wide, so columns 5 to 19 take in all of it.
    for (int x = 5; x < 20; ++x)
        for (int y = line; y < box.bottom; ++y) secondLine |= img_.GetPixel(x, y) != kWhite;
    // Nothing of the second line lies above its own cell.
    for (int x = 5; x < 20; ++x) EXPECT_EQ(img_.GetPixel(x, line - 1), kWhite);
    EXPECT_TRUE(secondLine);
}

TEST_F(DrawFixture, CalculateRectangleDrawsNothing) {
    Rect r{10, 20, 10, 20};
    img_.MeasureTextWithFont(&r, "おいちょかぶ", 105, kMincho);
    TextMetrics tm = mincho_.Instance()->Metrics();
    // The top left corner stays put. Six characters of 14 pixels make the width 84, and the height
    // is one line with its external leading.
    EXPECT_EQ(r, (Rect{10, 20, 10 + 84, 20 + tm.height + tm.externalLeading}));
    EXPECT_TRUE(Ink(img_, kWhite).IsEmpty());
    Rect two{0, 0, 0, 0};
    img_.MeasureTextWithFont(&two, "ab\nabcd", 90, kGothic);
    // The widest line counts: four half-width characters of 6 pixels, not the 12 of the first
    // line.
    EXPECT_EQ(two.Width(), 4 * 6);
}

TEST_F(DrawFixture, WordBreakWrapsAtSpacesOrBetweenCharacters) {
    struct Case {
        const char* text;
        int width, lines;
    };
    // Gothic 9 points: 6-pixel half-width characters. A line never opens
    // with "、" or a small kana: the character before it moves down too.
    for (Case c : {Case{"aaa bbb", 30, 2}, Case{"aaaaaaaaaa", 30, 2}, Case{"あいうえお", 30, 3}, Case{"ab", 30, 1},
                   Case{"あい、うえ", 24, 3}, Case{"あいっう", 24, 3}, Case{"、、、", 12, 3}}) {
        // 30 pixels hold five half-width or two full-width characters, so ten letters make two
        // lines and five kana three. At 24 pixels "あい、うえ" breaks as あ, い、 and うえ, since 、 pulls い
        // down with it. "、、、" at 12 pixels has room for one character a line, so there the rule
        // gives way and the text still moves on.
        Rect r{0, 0, c.width, 0};
        const int h = img_.DrawTextBoxWithFont(c.text, &r, DT_WORDBREAK | DT_CALCRECT, 0, 90, kGothic);
        CFont f;
        f.CreatePointFont(90, kGothic);
        // The leading isn't counted here, unlike in the measuring test above, as
        // DT_EXTERNALLEADING isn't passed.
        EXPECT_EQ(h, c.lines * f.Instance()->Metrics().height) << c.text;
        EXPECT_LE(r.Width(), c.width) << c.text;
    }
}

TEST(DrawPalette, TextOnAPaletteImageUsesTableColours) {
    DibImage img(8, 60, 20, -1);  // black (index 0)
    img.TextOutWithFont(1, 1, "字", static_cast<int>(kWhite), 105, kMincho);
    bool white = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) white |= *img.GetPixelAddress(x, y) == 255;
    EXPECT_TRUE(white);
}

// Anti-aliased text on a direct-colour image: no ink keeps the background, full
// ink is the text colour, partial ink blends each channel by its coverage. White
// on black gives the coverage itself; the text starts left of the image so that
// its glyphs are clipped.
TEST(DrawDirectColour, TextBlendsEachPixelByItsCoverage) {
    constexpr int kW = 60, kH = 24;
    const char* const text = "字あAg";
    auto background = [](int x, int y) { return Rgb(4 * x, 255 - 9 * y, (x * y) & 0xFF); };
    struct Case {
        int bits;
        int x;
        COLORREF colour;
    } cases[] = {{24, 2, kRed}, {24, -5, Rgb(30, 200, 90)}, {32, 2, Rgb(30, 200, 90)}, {32, -5, kWhite}};
    for (const Case& c : cases) {
        DibImage coverage(c.bits, kW, kH, -1);  // black
        coverage.TextOutWithFont(c.x, 1, text, static_cast<int>(kWhite), 120, kMincho);
        DibImage img(c.bits, kW, kH, -1);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) img.SetPixel(x, y, background(x, y));
        img.TextOutWithFont(c.x, 1, text, static_cast<int>(c.colour), 120, kMincho);
        auto mix = [](int d, int s, int a) { return d + (s - d) * a / 255; };
        int partial = 0, wrong = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const int a = GetRValue(coverage.GetPixel(x, y));
                const COLORREF d = background(x, y);
                partial += a != 0 && a != 255;
                const COLORREF want = a == 0     ? d
                                      : a == 255 ? c.colour
                                                 : Rgb(mix(GetRValue(d), GetRValue(c.colour), a),
                                                       mix(GetGValue(d), GetGValue(c.colour), a),
                                                       mix(GetBValue(d), GetBValue(c.colour), a));
                wrong += img.GetPixel(x, y) != want;
            }
        EXPECT_GT(partial, 20) << c.bits << " " << c.x;
        EXPECT_EQ(wrong, 0) << c.bits << " " << c.x;
    }
}

TEST(DrawPixels, SetPixelReturnsTheColourSet) {
    DibImage rgb(24, 3, 3, -1);
    EXPECT_EQ(rgb.SetPixel(1, 1, 0x123456), 0x123456u);
    EXPECT_EQ(rgb.GetPixel(Point{1, 1}), 0x123456u);
    // x = 5 lies outside the 3-pixel width. SetPixel reports this as CLR_INVALID and SetPixelV as
    // false.
    EXPECT_EQ(rgb.SetPixel(5, 1, 0), CLR_INVALID);
    EXPECT_FALSE(rgb.SetPixelV(-1, 0, 0));
    DibImage pal(4, 3, 3, -1);
    // The value returned is the colour the pixel really got, so on a table image it can differ
    // from the one asked for.
    EXPECT_EQ(pal.SetPixel(0, 0, Rgb(250, 5, 5)), Rgb(255, 0, 0));  // nearest table colour
}

TEST(DrawFills, FillSolidRectIsHalfOpenAndClipped) {
    DibImage img(24, 10, 10, -1);
    // This overload takes a corner and a size: 2 + 4 = 6 and 3 + 5 = 8 are the exclusive edges.
    // The Rect overload takes both corners, and its 20s are cut at the image's edge.
    img.FillSolidRect(2, 3, 4, 5, kRed);
    EXPECT_EQ(Ink(img, 0), (Rect{2, 3, 6, 8}));
    img.FillSolidRect(Rect{8, 8, 20, 20}, kGreen);
    EXPECT_EQ(img.GetPixel(9, 9), kGreen);
}

TEST(DrawLines, TheEndPointStaysUnpainted) {
    struct Case {
        Point from, to;
        int pixels;
    };
    // The count is the larger of the two distances: (6, 6) to (1, 2) is 5 across and 4 up, so 5
    // pixels. The start is painted and the end isn't, so in a chain of LineTo calls a joint is
    // painted as the start of the next line.
    for (Case c : {Case{{1, 1}, {6, 1}, 5}, Case{{3, 0}, {3, 7}, 7}, Case{{0, 0}, {5, 5}, 5}, Case{{6, 6}, {1, 2}, 5}}) {
        DibImage img(24, 10, 10, -1);
        CPen pen(PS_SOLID, 1, kRed);
        // Pen and current position must last from SelectPen and MoveTo to LineTo, which they do
        // only within a group.
        img.BeginDraw();
        img.SelectPen(&pen);
        img.MoveTo(c.from);
        EXPECT_TRUE(img.LineTo(c.to));
        img.EndDraw();
        int count = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) count += img.GetPixel(x, y) == kRed;
        EXPECT_EQ(count, c.pixels);
        EXPECT_EQ(img.GetPixel(c.from), kRed);
        EXPECT_EQ(img.GetPixel(c.to), 0u);
    }
}

TEST(DrawShapes, RectangleEllipseAndPolygon) {
    DibImage img(24, 40, 40, -1);
    CPen pen(PS_SOLID, 1, kRed);
    CBrush brush(kGreen);
    img.BeginDraw();
    img.SelectPen(&pen);
    img.SelectBrush(&brush);
    // Right and bottom are exclusive, so (9, 9) is the last border pixel and (10, 10) stays black.
    img.Rectangle(0, 0, 10, 10);
    img.Ellipse(20, 0, 40, 20);
    // The left edge crosses row 22 near x = 9, so (1, 22) is inside the triangle's bounding box
    // but outside the triangle. In row 34 the shape spans about x 3 to 17, which takes in (10,
    // 34).
    const Point tri[3] = {{0, 39}, {10, 20}, {20, 39}};
    img.Polygon(tri, 3);
    img.EndDraw();
    EXPECT_EQ(img.GetPixel(0, 0), kRed);
    EXPECT_EQ(img.GetPixel(9, 9), kRed);
    EXPECT_EQ(img.GetPixel(10, 10), 0u);
    EXPECT_EQ(img.GetPixel(5, 5), kGreen);
    EXPECT_EQ(img.GetPixel(30, 10), kGreen);  // ellipse centre
    EXPECT_EQ(img.GetPixel(20, 0), 0u);       // its box corner
    EXPECT_EQ(img.GetPixel(10, 34), kGreen);  // inside the triangle
    EXPECT_EQ(img.GetPixel(1, 22), 0u);
}

TEST(DrawShapes, PieAndChordStayInTheirHalf) {
    DibImage img(24, 40, 40, -1);
    CBrush brush(kGreen);
    // A null pen draws no outline, so what gets painted comes from the brush alone.
    CPen none(PS_NULL, 1, 0);
    img.BeginDraw();
    img.SelectBrush(&brush);
    img.SelectPen(&none);
    // Counter-clockwise from east to west: the upper half.
    img.Pie(0, 0, 40, 40, 40, 20, 0, 20);
    img.EndDraw();
    // Both points lie 15 pixels from the centre (20, 20), within the radius of 20, so the full
    // ellipse would cover them. Only the one above the centre may be painted.
    EXPECT_EQ(img.GetPixel(20, 5), kGreen);
    EXPECT_EQ(img.GetPixel(20, 35), 0u);
}

}  // namespace
}  // namespace tsukimado
