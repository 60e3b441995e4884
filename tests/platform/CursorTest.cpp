// Cursor pictures: AND/XOR planes, colour images with a key colour, resources.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/Cursor.h"
#include "util/Resources.h"

namespace tsukimado {
namespace {

// The leftmost pixel is the high bit of each plane byte: x 3 takes bit 4, which is 1 in both
// planes, so it reads as inverted. An inverted pixel is told from white by its alpha alone,
// 0x00FFFFFF against 0xFFFFFFFF.
TEST(Cursor, PlanesFollowTheAndXorRule) {
    // One row of 8 pixels: AND 1 XOR 0 clear, 0 0 black, 0 1 white, 1 1 inverted.
    const std::uint8_t and_plane[] = {0b10011001};
    const std::uint8_t xor_plane[] = {0b00110011};
    auto c = Cursor::FromPlanes(and_plane, xor_plane, 8, 1, 0, 0);
    ASSERT_TRUE(c);
    const std::uint32_t expected[8] = {0u,          0xFF000000u, 0xFFFFFFFFu, 0x00FFFFFFu,
                                       0u,          0xFF000000u, 0xFFFFFFFFu, 0x00FFFFFFu};
    for (int x = 0; x < 8; ++x) EXPECT_EQ(c->Pixel(x, 0), expected[x]) << x;
}

TEST(Cursor, PlanesAreRejectedWhenTheyCannotBeMade) {
    // Eight bytes are more than one row of 7 or 8 pixels needs, so each refusal below comes from
    // the argument that was changed and not from a short plane.
    const std::uint8_t plane[8] = {};
    EXPECT_FALSE(Cursor::FromPlanes(plane, plane, 7, 1, 0, 0));   // width not a multiple of 8
    // Columns run from 0 to 7, so x 8 is the first hot spot that lies outside.
    EXPECT_FALSE(Cursor::FromPlanes(plane, plane, 8, 1, 8, 0));   // hot spot outside
    EXPECT_FALSE(Cursor::FromPlanes(nullptr, plane, 8, 1, 0, 0));
    EXPECT_FALSE(Cursor::FromPlanes(plane, plane, 0, 1, 0, 0));
}

TEST(Cursor, UpArrowPointsUpWithItsHotSpotAtTheTip) {
    const Cursor* up = Cursor::UpArrow();
    ASSERT_TRUE(up);
    EXPECT_EQ(up->Width(), 32);
    EXPECT_EQ(up->Height(), 32);
    Point hot = up->HotSpot();
    EXPECT_EQ(up->Pixel(hot.x, hot.y), 0xFF000000u);  // the black outline at the tip
    EXPECT_EQ(up->Pixel(hot.x, hot.y + 4), 0xFFFFFFFFu);  // white inside the head
    // The tip is outlined by a single column on this side, so the pixel just left of the hot spot
    // is already clear.
    EXPECT_EQ(up->Pixel(hot.x - 1, hot.y), 0u);
    EXPECT_EQ(up->Pixel(31, 31), 0u);
    EXPECT_TRUE(Cursor::Arrow()->IsSystem());
    EXPECT_FALSE(up->IsSystem());
}

TEST(Cursor, ColourImageKeepsItsColoursAndClearsTheKey) {
    auto bitmap = Bitmap::Create(24, 8, 2);
    ASSERT_TRUE(bitmap);
    for (int x = 0; x < 8; ++x) {
        // Row 0 is filled with the key colour and row 1 with an ordinary one, so a single picture
        // shows both outcomes.
        bitmap->WriteRaw(x, 0, bitmap->RawFromColour(Rgb(255, 0, 255)));
        bitmap->WriteRaw(x, 1, bitmap->RawFromColour(Rgb(10, 20, 30)));
    }
    auto c = Cursor::FromBitmap(*bitmap, 0, 0, Rgb(255, 0, 255));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Pixel(3, 0), 0u);
    // 10, 20, 30 are 0x0A, 0x14, 0x1E: Pixel gives alpha, red, green, blue from the high byte
    // down.
    EXPECT_EQ(c->Pixel(3, 1), 0xFF0A141Eu);
    // With CLR_INVALID no colour is the key, so the magenta of row 0 stays opaque.
    auto opaque = Cursor::FromBitmap(*bitmap, 0, 0, CLR_INVALID);
    EXPECT_EQ(opaque->Pixel(3, 0), 0xFFFF00FFu);
}

// A 32x32 24-bit .bmp: magenta except a red top-left pixel.
std::vector<unsigned char> MakeCursorBmp() {
    // 32 pixels of 3 bytes make 96, already a multiple of 4, so the rows need no padding.
    const int w = 32, h = 32, stride = 96;
    std::vector<unsigned char> bytes(14 + 40 + stride * h, 0);
    // 0x4D42 is "BM" in little-endian order, and the pixels start at 54, after headers of 14 and
    // 40 bytes. The size comes to 54 + 96 * 32 = 3126.
    BitmapFileHeader file{0x4D42, static_cast<std::uint32_t>(bytes.size()), 0, 0, 54};
    BitmapInfoHeader info{40, w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    std::memcpy(bytes.data(), &file, 14);
    std::memcpy(bytes.data() + 14, &info, 40);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char* p = bytes.data() + 54 + y * stride + x * 3;  // bottom-up rows
            // The last row stored, y 31 at byte 3030, is the top row of the picture.
            bool top_left = x == 0 && y == h - 1;
            p[0] = top_left ? 0 : 255;    // blue
            p[1] = 0;                     // green
            p[2] = 255;                   // red
        }
    }
    return bytes;
}

TEST(Cursor, ResourcesLoadWithMagentaClearAndTheHotSpotTopLeft) {
    // The table holds bare pointers into this vector, and the test does not undo the registration,
    // so both are static to outlive it.
    static const std::vector<unsigned char> bmp = MakeCursorBmp();
    static const ResourceEntry table[] = {{ResourceKind::Cursor, 9251, bmp.data(), bmp.size()}};
    RegisterResources(table, 1);
    auto c = Cursor::LoadResource(9251);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->HotSpot(), (Point{0, 0}));
    EXPECT_EQ(c->Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(c->Pixel(1, 0), 0u);
    EXPECT_FALSE(Cursor::LoadResource(9252));
}

TEST(Cursor, TruncatedResourceIsRefused) {
    static std::vector<unsigned char> bmp = MakeCursorBmp();
    // 200 bytes keep both headers whole but leave 146 of the 3072 pixel bytes, so the refusal has
    // to come from comparing the promised size with the real one.
    static const std::vector<unsigned char> cut(bmp.begin(), bmp.begin() + 200);
    // An id of its own keeps the lookup from finding the complete picture another test registers.
    static const ResourceEntry table[] = {{ResourceKind::Cursor, 9253, cut.data(), cut.size()}};
    RegisterResources(table, 1);
    EXPECT_FALSE(Cursor::LoadResource(9253));
}

}  // namespace
}  // namespace tsukimado
