// The embedded art: every catalogue bitmap loads by number with its size and
// depth; transparent colours are exactly where the program keys them; and
// the layouts the Board, the title, the table and the guide cut from are in
// place.
#include <cmath>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "gfx/DibImage.h"
#include "res/EmbeddedResources.h"
#include "util/Resources.h"

namespace tsukimado {
namespace {

constexpr int kMagenta = 0xFF00FF;
constexpr int kBlue = 0xFF0000;  // 0x00BBGGRR
constexpr int kBlackKey = 0x000000;

class ResourcesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterEmbeddedResources(); }

    static std::unique_ptr<DibImage> Load(int id, int key = -1) {
        auto img = std::make_unique<DibImage>();
        EXPECT_TRUE(img->LoadResourceBitmap(id, key)) << "bitmap " << id;
        return img;
    }
    // True where the image's mask marks a transparent pixel.
    static bool Clear(DibImage& img, int x, int y) {
        CBitmap* mask = img.GetMask();
        return mask && mask->GetSafeHandle()->ReadRaw(x, y) != 0;
    }
    static int CountClear(DibImage& img, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Clear(img, x, y);
        return n;
    }
};

int R(COLORREF c) { return GetRValue(c); }
int G(COLORREF c) { return GetGValue(c); }
int B(COLORREF c) { return GetBValue(c); }

struct Entry {
    int id, w, h, bits;
};

const Entry kCatalogue[] = {
    {131, 640, 400, 4}, {133, 185, 85, 4},  {135, 325, 194, 24}, {136, 640, 400, 4}, {137, 640, 400, 4},
    {144, 640, 400, 8}, {145, 12, 35, 4},   {146, 12, 35, 4},    {167, 12, 35, 4},   {168, 12, 35, 4},
    {148, 188, 167, 8}, {150, 529, 133, 8}, {151, 29, 25, 4},    {152, 29, 25, 4},   {153, 29, 25, 4},
    {154, 29, 25, 4},   {155, 16, 14, 24},  {156, 81, 54, 8},    {157, 47, 35, 4},   {158, 64, 29, 8},
    {159, 64, 29, 8},   {171, 280, 36, 24}, {176, 32, 32, 24},   {177, 420, 222, 8}, {178, 166, 21, 24},
    {179, 166, 21, 24}, {180, 424, 292, 8}, {181, 564, 158, 4},  {182, 540, 48, 8},  {183, 13, 13, 4},
    {184, 64, 11, 24},  {185, 94, 35, 24},  {186, 80, 22, 24},   {200, 100, 100, 8}, {201, 100, 70, 24},
    {202, 100, 70, 24}, {203, 100, 70, 24}, {204, 100, 70, 24},  {278, 200, 169, 8}, {314, 64, 56, 4},
    {315, 15, 28, 4},
};

// The stored file itself: a bottom-up, uncompressed DIB with a full colour
// table for 4 and 8 bits.
void ExpectFileFormat(ResourceBytes bytes, int w, int h, int bits, const char* what) {
    ASSERT_TRUE(bytes) << what;
    ASSERT_GE(bytes.size, 54u) << what;
    const unsigned char* p = bytes.data;
    auto u32 = [&](int at) { std::uint32_t v; std::memcpy(&v, p + at, 4); return v; };
    auto i32 = [&](int at) { std::int32_t v; std::memcpy(&v, p + at, 4); return v; };
    auto u16 = [&](int at) { std::uint16_t v; std::memcpy(&v, p + at, 2); return v; };
    EXPECT_EQ(p[0], 'B') << what;
    EXPECT_EQ(p[1], 'M') << what;
    EXPECT_EQ(u32(14), 40u) << what;
    EXPECT_EQ(i32(18), w) << what;
    EXPECT_EQ(i32(22), h) << what << ": positive height, rows stored bottom-up";
    EXPECT_EQ(u16(28), bits) << what;
    EXPECT_EQ(u32(30), 0u) << what << ": uncompressed";
    std::uint32_t table = bits <= 8 ? 4u << bits : 0u;
    std::uint32_t stride = ((w * bits + 31) / 32) * 4;
    EXPECT_EQ(u32(10), 54u + table) << what;
    EXPECT_EQ(bytes.size, 54u + table + stride * h) << what;
}

TEST_F(ResourcesTest, EveryCatalogueBitmapLoadsWithItsSizeAndDepth) {
    for (const Entry& e : kCatalogue) {
        SCOPED_TRACE(e.id);
        ExpectFileFormat(FindResource(ResourceKind::Bitmap, e.id), e.w, e.h, e.bits, "bitmap");
        auto img = Load(e.id);
        EXPECT_EQ(img->GetWidth(), e.w);
        EXPECT_EQ(img->GetHeight(), e.h);
        ASSERT_NE(img->GetInfo(), nullptr);
        EXPECT_EQ(img->GetInfo()->bmiHeader.biBitCount, e.bits);
    }
}

TEST_F(ResourcesTest, CursorsAndIconAreHandsAndAnEmblemOnMagenta) {
    for (int id : {251, 250, 139}) {
        SCOPED_TRACE(id);
        ResourceBytes bytes = FindResource(ResourceKind::Cursor, id);
        ExpectFileFormat(bytes, 32, 32, 24, "cursor");
        DibImage img;
        ASSERT_TRUE(img.CreateFromPackedDib(bytes.data + 14, bytes.size - 14, kMagenta));
        // The hot spot (0, 0) is the fingertip; the far corners are clear.
        EXPECT_FALSE(Clear(img, 0, 0));
        EXPECT_TRUE(Clear(img, 31, 0));
        EXPECT_TRUE(Clear(img, 0, 31));
        int opaque = 32 * 32 - CountClear(img, 0, 0, 32, 32);
        EXPECT_GT(opaque, 150);
        EXPECT_LT(opaque, 600);
        // Colour hands of 16 colours, besides the clear magenta.
        std::vector<COLORREF> seen;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (!Clear(img, x, y) && std::find(seen.begin(), seen.end(), img.GetPixel(x, y)) == seen.end())
                    seen.push_back(img.GetPixel(x, y));
        EXPECT_LE(seen.size(), 16u);
    }
    // The black-and-white hand has only black and white where it is opaque.
    ResourceBytes mono = FindResource(ResourceKind::Cursor, 250);
    DibImage img;
    ASSERT_TRUE(img.CreateFromPackedDib(mono.data + 14, mono.size - 14, -1));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            COLORREF c = img.GetPixel(x, y);
            EXPECT_TRUE(c == 0 || c == 0xFFFFFF || c == static_cast<COLORREF>(kMagenta)) << x << "," << y;
        }

    ResourceBytes icon = FindResource(ResourceKind::Icon, 128);
    ExpectFileFormat(icon, 32, 32, 24, "icon");
    DibImage ic;
    ASSERT_TRUE(ic.CreateFromPackedDib(icon.data + 14, icon.size - 14, kMagenta));
    EXPECT_TRUE(Clear(ic, 0, 0));
    EXPECT_FALSE(Clear(ic, 16, 16));
}

TEST_F(ResourcesTest, CardSheetHoldsBlackBackAndTurnedRow) {
    auto sheet = Load(181);
    auto px = [&](int cell, int row, int x, int y) { return sheet->GetPixel(47 * cell + x, 79 * row + y); };
    for (int row = 0; row < 2; ++row)
        for (int y = 0; y < 79; ++y)
            for (int x = 0; x < 47; ++x) ASSERT_EQ(px(0, row, x, y), 0u) << "cell 0 is black";
    // Row 1 is each cell of row 0 turned by 180 degrees, in the same order,
    // but for the back's crest round the middle, which stays upright: its
    // 月 turned would read as 目.
    auto inCrest = [](int x, int y) { return std::hypot(x + 0.5 - 23.5, y + 0.5 - 39.5) < 13.5; };
    int crestTurned = 0;
    for (int cell = 1; cell < 12; ++cell)
        for (int y = 0; y < 79; ++y)
            for (int x = 0; x < 47; ++x) {
                if (cell == 11 && inCrest(x, y)) {
                    ASSERT_EQ(px(cell, 1, x, y), px(cell, 0, x, y)) << x << "," << y;
                    crestTurned += px(cell, 0, x, y) != px(cell, 0, 46 - x, 78 - y);
                } else {
                    ASSERT_EQ(px(cell, 1, x, y), px(cell, 0, 46 - x, 78 - y)) << "cell " << cell;
                }
            }
    EXPECT_GT(crestTurned, 40) << "the crest's character is not symmetric: a turned copy would differ";
    // Twelve different pictures: faces and back are told apart.
    for (int a = 1; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b) {
            int diff = 0;
            for (int y = 0; y < 79; ++y)
                for (int x = 0; x < 47; ++x) diff += px(a, 0, x, y) != px(b, 0, x, y);
            EXPECT_GT(diff, 40) << a << " vs " << b;
        }
    // Faces are mostly light paper at the top (the numeral panel), the back is dark red.
    for (int cell = 1; cell <= 10; ++cell) EXPECT_GT(R(px(cell, 0, 6, 6)), 200) << cell;
    COLORREF back = px(11, 0, 23, 20);
    EXPECT_LT(G(back) + B(back), 200);
}

TEST_F(ResourcesTest, TurnedCardsShowAnUprightNumeralAtTheirTopEdge) {
    // Each face carries its numeral at both ends, the lower one turned; so a
    // card of the turned row (an opponent's) reads upright from its top
    // edge too: its numeral panel is the upright card's, pixel for pixel.
    auto sheet = Load(181);
    auto px = [&](int cell, int row, int x, int y) { return sheet->GetPixel(47 * cell + x, 79 * row + y); };
    for (int cell = 1; cell <= 10; ++cell) {
        SCOPED_TRACE(cell);
        int ink = 0;
        for (int y = 0; y < 19; ++y)
            for (int x = 0; x < 47; ++x) {
                ASSERT_EQ(px(cell, 1, x, y), px(cell, 0, x, y)) << x << "," << y;
                ink += x >= 4 && x < 43 && y >= 3 && R(px(cell, 0, x, y)) < 100;
            }
        EXPECT_GT(ink, 8) << "a numeral in the panel";
    }
    // The two ends differ on every face but the symmetric one-stroke 一 and
    // 十: the lower numeral is turned, not repeated.
    for (int cell : {2, 4, 5, 7, 9}) {
        int diff = 0;
        for (int y = 2; y < 19; ++y)
            for (int x = 0; x < 47; ++x) diff += px(cell, 0, x, y) != px(cell, 0, x, 78 - y);
        EXPECT_GT(diff, 4) << cell;
    }
}

TEST_F(ResourcesTest, GuideSeesWholeCardsThroughItsBlueKey) {
    // The guide loads the sheet with pure blue as key: no card pixel may
    // become clear, although the sheet has no blue pixel of its own.
    auto sheet = Load(181, kBlue);
    EXPECT_EQ(CountClear(*sheet, 0, 0, 564, 158), 0);
    auto faces = Load(150, kBlue);
    for (int k = 0; k < 10; ++k) {
        int x = static_cast<int>(k * 482.0 / 9.0 + 0.5);
        EXPECT_EQ(CountClear(*faces, x + 2, 4, x + 45, 79), 0) << "face " << k;
    }
    EXPECT_TRUE(Clear(*faces, 0, 132));
    EXPECT_TRUE(Clear(*faces, 50, 40));  // between the first two cards
}

TEST_F(ResourcesTest, StripButtonsAndCoinsSitWhereTheBoardCutsThem) {
    auto strip = Load(182, kMagenta);
    for (int k = 0; k < 6; ++k) {
        int x = 96 + 32 * k;
        SCOPED_TRACE(k);
        EXPECT_TRUE(Clear(*strip, x, 0));
        EXPECT_TRUE(Clear(*strip, x + 31, 31));
        EXPECT_EQ(CountClear(*strip, x + 8, 8, x + 24, 24), 0);
        // Red A, red B, blue A, blue B, red C, red D: judged a little off the letter.
        COLORREF c = strip->GetPixel(x + 6, 16);
        bool red = k != 2 && k != 3;
        if (red) {
            EXPECT_GT(R(c), B(c) + 60);
        } else {
            EXPECT_GT(B(c), R(c) + 60);
        }
    }
    for (int k = 0; k < 4; ++k) {
        int x = 288 + 32 * k;
        SCOPED_TRACE(k);
        EXPECT_TRUE(Clear(*strip, x, 0));
        EXPECT_EQ(CountClear(*strip, x + 6, 6, x + 26, 26), 0);
        COLORREF c = strip->GetPixel(x + 6, 16);  // gold rim
        EXPECT_GT(R(c), B(c) + 60);
        EXPECT_GT(G(c), B(c) + 30);
    }
    // Between and beyond the pieces only the key colour.
    EXPECT_EQ(CountClear(*strip, 416, 0, 540, 48), 124 * 48);
    EXPECT_EQ(CountClear(*strip, 96, 32, 416, 48), 320 * 16);
}

// Pixels close to magenta but not magenta would show as a pink fringe.
TEST_F(ResourcesTest, MagentaPiecesHaveNoPinkFringe) {
    for (int id : {182, 183, 184, 185, 186}) {
        SCOPED_TRACE(id);
        auto img = Load(id);
        for (int y = 0; y < img->GetHeight(); ++y)
            for (int x = 0; x < img->GetWidth(); ++x) {
                COLORREF c = img->GetPixel(x, y);
                if (c == static_cast<COLORREF>(kMagenta)) continue;
                int d = std::abs(R(c) - 255) + G(c) + std::abs(B(c) - 255);
                ASSERT_GT(d, 120) << x << "," << y;
            }
        auto keyed = Load(id, kMagenta);
        EXPECT_TRUE(Clear(*keyed, 0, img->GetHeight() - 1));
    }
    // Each piece of the smaller sets: clear corners, opaque middle.
    struct Cell {
        int id, x, w, h;
    } cells[] = {{183, 0, 13, 13}, {184, 0, 32, 11}, {184, 32, 32, 11}, {185, 0, 47, 35},
                 {185, 47, 47, 35}, {186, 0, 40, 22}, {186, 40, 40, 22}};
    for (const Cell& c : cells) {
        SCOPED_TRACE(testing::Message() << c.id << " at " << c.x);
        auto img = Load(c.id, kMagenta);
        EXPECT_TRUE(Clear(*img, c.x, 0));
        EXPECT_TRUE(Clear(*img, c.x + c.w - 1, c.h - 1));
        EXPECT_FALSE(Clear(*img, c.x + c.w / 2, c.h / 2 + 1));
    }
}

TEST_F(ResourcesTest, TableKeepsSlotsPanelAndBoxesWhereTheGamesDraw) {
    auto table = Load(131);
    // Green cloth.
    for (auto [x, y] : {std::pair{50, 50}, {230, 200}, {450, 390}}) {
        COLORREF c = table->GetPixel(x, y);
        EXPECT_GT(G(c), R(c)) << x << "," << y;
        EXPECT_GT(G(c), B(c)) << x << "," << y;
    }
    // Four black name slots, 75x24 from the marker corners.
    for (auto [sx, sy] : {std::pair{472, 85}, {554, 85}, {472, 112}, {554, 112}})
        for (int y = sy; y < sy + 24; ++y)
            for (int x = sx; x < sx + 75; ++x) ASSERT_EQ(table->GetPixel(x, y), 0u) << x << "," << y;
    // The grid panel is the one that 135 slides in.
    auto slide = Load(135);
    for (int y = 0; y < 194; ++y)
        for (int x = 0; x < 158; ++x)
            ASSERT_EQ(table->GetPixel(471 + x, 143 + y), slide->GetPixel(165 + x, y)) << x << "," << y;
    for (int y = 0; y < 194; ++y)
        for (int x = 0; x < 165; ++x) ASSERT_EQ(slide->GetPixel(x, y), 0u) << x << "," << y;
    // The black box under the title line and the notice.
    for (int y = 348; y < 390; ++y)
        for (int x = 470; x < 630; ++x) ASSERT_EQ(table->GetPixel(x, y), 0u) << x << "," << y;
}

TEST_F(ResourcesTest, MenuStripNamesLieUnderTheTitleButtons) {
    auto strip = Load(171, kBlackKey);
    // The title's buttons (196,160,42,18), (273,160,90,18), (401,160,30,18)
    // over the strip drawn at (182, 149).
    struct Box {
        int x, w;
    } boxes[] = {{196 - 182, 42}, {273 - 182, 90}, {401 - 182, 30}};
    for (const Box& b : boxes) {
        int opaque = 18 * b.w - CountClear(*strip, b.x, 11, b.x + b.w, 29);
        EXPECT_GT(opaque, 6 * b.w) << b.x;
        // Yellow letters.
        int yellow = 0;
        for (int y = 11; y < 29; ++y)
            for (int x = b.x; x < b.x + b.w; ++x) {
                COLORREF c = strip->GetPixel(x, y);
                yellow += R(c) > 200 && G(c) > 180 && B(c) < 140;
            }
        EXPECT_GT(yellow, b.w) << b.x;
    }
    EXPECT_TRUE(Clear(*strip, 0, 0));
    EXPECT_TRUE(Clear(*strip, 279, 35));
}

TEST_F(ResourcesTest, GuidePageStaysOpaqueUnderItsBlueKey) {
    auto page = Load(144, kBlue);
    EXPECT_EQ(CountClear(*page, 0, 0, 640, 400), 0);
    auto plain = Load(144);
    for (auto [x, y] : {std::pair{320, 200}, {50, 100}, {600, 350}, {10, 390}})
        EXPECT_EQ(plain->GetPixel(x, y), static_cast<COLORREF>(Rgb(0, 0, 153))) << x << "," << y;
    // White heading text goes on black, the black title on the light scroll.
    for (int y = 6; y < 50; ++y)
        for (int x = 102; x < 347; ++x) ASSERT_EQ(plain->GetPixel(x, y), 0u) << x << "," << y;
    for (int y = 13; y < 45; ++y)
        for (int x = 385; x < 527; ++x) ASSERT_GT(R(plain->GetPixel(x, y)), 180) << x << "," << y;
    // The four tabs under the window's tab rectangles, moved by (-2, -24).
    for (int k = 0; k < 4; ++k) {
        int x = 561 - 2 + 16 * k;
        COLORREF c = plain->GetPixel(x + 5, 30);
        EXPECT_NE(c, static_cast<COLORREF>(Rgb(0, 0, 153))) << k;
        EXPECT_NE(c, plain->GetPixel(x + 13, 30)) << k;
    }
}

TEST_F(ResourcesTest, GuideControlsAreClearOnlyAroundThem) {
    struct Piece {
        int id;
        bool clearCorner;
    } pieces[] = {{145, false}, {146, false}, {167, false}, {168, false}, {155, false}, {151, true}, {152, true},
                  {153, true},  {154, true},  {157, true},  {158, true},  {159, true}, {156, true},
                  {148, true},  {278, true}};
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.id);
        auto img = Load(p.id, kBlue);
        int w = img->GetWidth(), h = img->GetHeight();
        EXPECT_EQ(Clear(*img, 0, 0), p.clearCorner);
        int clear = CountClear(*img, 0, 0, w, h);
        if (!p.clearCorner) {
            EXPECT_EQ(clear, 0) << "page labels cover their place whole";
        }
        EXPECT_LT(clear, w * h);
    }
    // The labels with and without the arrow differ only in the arrow.
    for (auto [with, without] : {std::pair{145, 167}, {146, 168}}) {
        auto a = Load(with), b = Load(without);
        int diff = 0;
        for (int y = 0; y < 35; ++y)
            for (int x = 0; x < 12; ++x) diff += a->GetPixel(x, y) != b->GetPixel(x, y);
        EXPECT_GT(diff, 8);
        EXPECT_LT(diff, 60);
    }
}

TEST_F(ResourcesTest, CaptionFacesFollowTheBarColours) {
    auto faces = Load(314);
    // Active faces sit on the black bar, inactive ones are lighter.
    for (int k = 0; k < 4; ++k) {
        COLORREF active = faces->GetPixel(16 * k + 2, 7), inactive = faces->GetPixel(16 * k + 2, 28 + 7);
        EXPECT_LT(R(active), R(inactive)) << k;
    }
    auto icon = Load(315);
    EXPECT_EQ(icon->GetPixel(0, 0), 0u);
    EXPECT_EQ(icon->GetPixel(0, 14), static_cast<COLORREF>(Rgb(128, 128, 128)));
}

// A tiled texture must not show its seams: the step across a wrap edge is
// no larger than the usual step between neighbouring pixels.
double Step(DibImage& img, int x0, int y0, int x1, int y1) {
    COLORREF a = img.GetPixel(x0, y0), b = img.GetPixel(x1, y1);
    return std::abs(R(a) - R(b)) + std::abs(G(a) - G(b)) + std::abs(B(a) - B(b));
}

TEST_F(ResourcesTest, TexturesTileWithoutSeams) {
    for (int id : {200, 201, 202, 203, 204, 176}) {
        SCOPED_TRACE(id);
        auto img = Load(id);
        int w = img->GetWidth(), h = img->GetHeight();
        double inner = 0, seam = 0;
        int ni = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x + 1 < w; ++x, ++ni) inner += Step(*img, x, y, x + 1, y);
            seam += Step(*img, w - 1, y, 0, y);
        }
        inner /= ni;
        seam /= h;
        EXPECT_LT(seam, 1.5 * inner + 4) << "left-right seam";
        inner = 0, seam = 0, ni = 0;
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y + 1 < h; ++y, ++ni) inner += Step(*img, x, y, x, y + 1);
            seam += Step(*img, x, h - 1, x, 0);
        }
        inner /= ni;
        seam /= w;
        EXPECT_LT(seam, 1.5 * inner + 4) << "top-bottom seam";
    }
}

TEST_F(ResourcesTest, UnknownNumbersLoadNothing) {
    DibImage img;
    EXPECT_FALSE(img.LoadResourceBitmap(132, -1));
    EXPECT_FALSE(img.LoadResourceBitmap(999, -1));
    EXPECT_FALSE(FindResource(ResourceKind::Cursor, 252));
}

}  // namespace
}  // namespace tsukimado
