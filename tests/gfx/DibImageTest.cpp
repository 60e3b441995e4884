// DibImage: layout, creation paths, bad input, colour tables, colour keys.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/DefaultColours.h"
#include "gfx/DibImage.h"
#include "util/Resources.h"

namespace tsukimado {
namespace {

namespace fs = std::filesystem;

constexpr COLORREF kBlue = 0xFF0000;  // RGB(0, 0, 255)
constexpr COLORREF kMagenta = 0xFF00FF;

// Scratch directory that lives as long as the object: the constructor makes it and the destructor
// removes it with its contents. The name joins the process id and a counter, so test programs
// running side by side, and two objects in one process, get different paths.
class TempDir {
public:
    TempDir() {
        path_ = fs::temp_directory_path() / ("gfx_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    // Shared by the objects of one process and raised once per construction. It is a plain int, so
    // objects must not be constructed from several threads at once.
    static inline int counter_ = 0;
    fs::path path_;
};

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Binary mode keeps a byte 0x0A from being expanded on platforms that translate line ends.
    // Opening also truncates, which lets the bad-file test write one name again and again.
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A .bmp file image of a small 24-bit picture with a known pattern.
std::vector<std::uint8_t> SampleBmp(int bits = 24, int w = 5, int h = 3) {
    DibImage img(bits, w, h, -1);
    // Pixel (x, y) gets red 40x, green 80y and blue 200, so (1, 1) reads back as Rgb(40, 80, 200).
    // Keep x at 6 or less and y at 3 or less, where both products reach 240; larger pictures would
    // pass 255. Tests that compare colours use the 24-bit samples, since an 8-bit one can only
    // hold table colours.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.SetPixel(x, y, Rgb(x * 40, y * 80, 200));
    return img.ToBmpImage();
}

TEST(DibImageLayout, GetPixelAddressIsBottomUpWithPaddedRows) {
    struct Case {
        int bits, width, stride;
    };
    // A stride is the row's bits rounded up to whole 32-bit words: 10 pixels of 1 bit need 4
    // bytes, 9 of 4 bits are 36 bits and need 8, 5 of 24 bits are 15 bytes and need 16, and 3 of
    // 32 bits fill 12 with no padding.
    for (Case c : {Case{1, 10, 4}, Case{4, 9, 8}, Case{8, 5, 8}, Case{16, 3, 8}, Case{24, 5, 16}, Case{32, 3, 12}}) {
        SCOPED_TRACE(c.bits);
        DibImage img(c.bits, c.width, 4, -1);
        ASSERT_TRUE(img.IsValid());
        EXPECT_EQ(img.GetImageSize(), static_cast<std::size_t>(c.stride) * 4);
        std::uint8_t* base = img.GetBits();
        EXPECT_EQ(img.GetPixelAddress(0, 3), base);                   // bottom row first in memory
        EXPECT_EQ(img.GetPixelAddress(0, 0), base + 3 * c.stride);    // top row last
        // With height 4, row 1 is memory row 4 - 1 - 1 = 2. The column part is integer arithmetic:
        // 2 * bits / 8 is 0 at 1 bit, 1 at 4 bits and 6 at 24 bits, so below 8 bits the address is
        // that of the byte holding the pixel.
        EXPECT_EQ(img.GetPixelAddress(2, 1), base + 2 * c.bits / 8 + 2 * c.stride);
        // x equal to the width is the first column outside, and gives null rather than a pointer
        // into the padding.
        EXPECT_EQ(img.GetPixelAddress(c.width, 0), nullptr);
    }
}

TEST(DibImageLayout, PixelBytesFollowTheFormat) {
    DibImage img(24, 4, 2, -1);
    img.SetPixel(1, 0, Rgb(0x11, 0x22, 0x33));
    const std::uint8_t* p = img.GetPixelAddress(1, 0);
    EXPECT_EQ(p[0], 0x33);  // blue, green, red
    EXPECT_EQ(p[1], 0x22);
    EXPECT_EQ(p[2], 0x11);

    DibImage mono(1, 10, 1, -1);
    mono.SetPixel(9, 0, 0xFFFFFF);
    // Pixel 8 opens the second byte of the row, so its address is also that of the byte holding
    // pixel 9.
    EXPECT_EQ(mono.GetPixelAddress(8, 0)[0], 0x40);  // bit mask 0x80 >> (9 mod 8)

    DibImage nib(4, 2, 1, -1);
    nib.SetPixel(0, 0, kBlue);  // default table index 12
    EXPECT_EQ(nib.GetBits()[0], 0xC0);  // high nibble is the left pixel

    DibImage hi(16, 1, 1, -1);
    hi.SetPixel(0, 0, Rgb(255, 0, 0));
    std::uint16_t v;
    std::memcpy(&v, hi.GetBits(), 2);
    // Red takes the top five bits of the word: 255 becomes 31, and 31 << 11 is 0xF800.
    EXPECT_EQ(v, 0xF800);
}

TEST(MakeBitmapInfo, SizesAndDefaultTables) {
    struct Case {
        int bits;
        std::size_t size;
        std::uint32_t used, compression;
    };
    // The size is the 40-byte header plus 4 bytes per table entry: 40 + 2 * 4 = 48, 40 + 16 * 4 =
    // 104, 40 + 256 * 4 = 1064. The 16-bit block is 104 bytes as well although it counts no used
    // colours; its masks follow the header. Depths 24, 32 and 0 have the header alone.
    for (Case c : {Case{1, 48, 2, 0}, Case{4, 104, 16, 0}, Case{8, 1064, 256, 0}, Case{16, 104, 0, 3},
                   Case{24, 40, 0, 0}, Case{32, 40, 0, 0}, Case{0, 40, 0, 0}}) {
        SCOPED_TRACE(c.bits);
        std::unique_ptr<std::uint8_t[]> block;
        std::size_t size = 0;
        ASSERT_TRUE(MakeBitmapInfo(c.bits, &block, &size, 7, 9));
        EXPECT_EQ(size, c.size);
        auto* h = reinterpret_cast<BitmapInfoHeader*>(block.get());
        // The unary plus hands EXPECT_EQ a temporary copy. The macro takes its arguments by
        // reference, which would otherwise bind to the field inside the byte block.
        EXPECT_EQ(+h->biSize, 40u);
        EXPECT_EQ(+h->biWidth, 7);
        EXPECT_EQ(+h->biHeight, 9);
        EXPECT_EQ(+h->biPlanes, 1);
        EXPECT_EQ(+h->biClrUsed, c.used);
        EXPECT_EQ(+h->biCompression, c.compression);
    }
    std::unique_ptr<std::uint8_t[]> block;
    std::size_t size = 0;
    ASSERT_TRUE(MakeBitmapInfo(16, &block, &size, 1, 1));
    std::uint32_t masks[3];
    // The masks start at byte 40, right behind the header, and share out the word as 5 bits red, 6
    // green and 5 blue with no bit used twice.
    std::memcpy(masks, block.get() + 40, 12);
    EXPECT_EQ(masks[0], 0xF800u);
    EXPECT_EQ(masks[1], 0x07E0u);
    EXPECT_EQ(masks[2], 0x001Fu);

    // Depth 0 passes above, but 2 and 12 are refused through the return value, so callers have to
    // check it before they use the block.
    EXPECT_FALSE(MakeBitmapInfo(2, &block, &size, 1, 1));
    EXPECT_FALSE(MakeBitmapInfo(12, &block, &size, 1, 1));
}

TEST(MakeBitmapInfo, DefaultTableEntriesAsStored) {
    const RgbQuad* t4 = DefaultColourTable(4);
    // The six digits read in stored order, blue first, so entry 1 is a dark red and not a navy.
    // Entry 12 is pure blue by the same order, which the 4-bit pixel and colour-key tests depend
    // on.
    EXPECT_EQ(t4[1].rgbRed, 0x80);  // "000080": blue 00, green 00, red 80
    EXPECT_EQ(t4[1].rgbBlue, 0);
    EXPECT_EQ(t4[12].rgbBlue, 0xFF);
    EXPECT_EQ(t4[12].rgbRed, 0);
    const RgbQuad* t8 = DefaultColourTable(8);
    EXPECT_EQ(t8[9].rgbBlue, 0xA6);  // "A6CAF0"
    EXPECT_EQ(t8[9].rgbGreen, 0xCA);
    EXPECT_EQ(t8[9].rgbRed, 0xF0);
    EXPECT_EQ(t8[233].rgbBlue, 0xA5);  // "A50021"
    EXPECT_EQ(t8[255].rgbRed, 0xFF);
    EXPECT_EQ(t8[255].rgbReserved, 0);
}

TEST(DibImageCreate, EightBitGetsTheDefaultTableAndItsPalette) {
    DibImage img(8, 640, 400, -1);
    ASSERT_TRUE(img.IsValid());
    EXPECT_EQ(img.GetWidth(), 640);
    EXPECT_EQ(img.GetHeight(), 400);
    EXPECT_EQ(img.GetColourCount(), 256);
    EXPECT_EQ(img.GetModeText(), "CREATE_BITMAP|ALLOC_INFO");
    const BitmapInfo* info = img.GetInfo();
    ASSERT_NE(info, nullptr);
    // A positive biHeight is the DIB convention for bottom-up rows.
    EXPECT_GT(static_cast<int>(info->bmiHeader.biHeight), 0);
    EXPECT_EQ(std::memcmp(info->bmiColors, DefaultColourTable(8), 1024), 0);
    ASSERT_NE(img.GetPalette(), nullptr);
    EXPECT_EQ(img.GetPalette()->GetEntryCount(), 256);
    PaletteEntry e;
    // Entry 9 is blue A6 and red F0 in the table. The palette must name the same colour, so a
    // conversion that exchanged red and blue would fail here.
    img.GetPalette()->GetPaletteEntries(9, 1, &e);
    EXPECT_EQ(e.peRed, 0xF0);
    EXPECT_EQ(e.peBlue, 0xA6);
    EXPECT_EQ(img.GetPixel(5, 5), 0u);  // index 0: black
}

TEST(DibImageCreate, TwentyFourBitHasNoTableAndAHalftonePalette) {
    DibImage img(24, 47, 79, -1);
    ASSERT_TRUE(img.IsValid());
    // The colour count isn't a copy of biClrUsed: that field is 0 for this depth while the count
    // exceeds 256. Code that sizes a table must not use the count without looking at the depth.
    EXPECT_GT(img.GetColourCount(), 256);
    EXPECT_EQ(static_cast<unsigned>(img.GetInfo()->bmiHeader.biClrUsed), 0u);
    ASSERT_NE(img.GetPalette(), nullptr);
    EXPECT_EQ(img.GetPalette()->GetEntryCount(), 256);
    EXPECT_EQ(img.GetMask(), nullptr);
    EXPECT_EQ(img.GetPixel(46, 78), 0u);
}

TEST(DibImageCreate, BadDepthsAndSizesFailAndLeaveTheImageEmpty) {
    DibImage img(24, 4, 4, -1);
    // Besides unknown depths and sizes of zero or less, the list holds an overflow: 100000 *
    // 100000 pixels of 4 bytes are 40,000,000,000 bytes, far past 32 bits. The first turn starts
    // from a valid picture, which the failed Create must drop; the later turns start from an empty
    // image.
    for (auto [bits, w, h] : {std::tuple{2, 4, 4}, {7, 4, 4}, {24, 0, 4}, {24, 4, 0}, {24, -3, 4}, {32, 100000, 100000}}) {
        EXPECT_FALSE(img.Create(bits, w, h, -1));
        EXPECT_FALSE(img.IsValid());
        EXPECT_EQ(img.GetWidth(), 0);
        EXPECT_EQ(img.GetInfo(), nullptr);
        EXPECT_EQ(img.GetBits(), nullptr);
        EXPECT_EQ(img.GetModeText(), "");
    }
}

TEST(DibImageCreate, OperationsOnAnEmptyImageDoNothing) {
    DibImage empty;
    DibImage target(24, 8, 8, -1);
    // The fill gives the target a colour that isn't the initial black, so a paste that cleared it
    // would be noticed.
    target.FillSolidRect(0, 0, 8, 8, 0x123456);
    target.PasteImage(&empty, 0, 0, 0, 0, 0, 0, SRCCOPY);
    EXPECT_EQ(target.GetPixel(3, 3), 0x123456u);
    EXPECT_EQ(empty.GetPixel(0, 0), CLR_INVALID);
    EXPECT_EQ(empty.GetPixelAddress(0, 0), nullptr);
    EXPECT_EQ(empty.GetImageSize(), 0u);
    EXPECT_FALSE(empty.TextOut(0, 0, "x"));
    // These two calls report nothing, so what counts is that they return normally and that no mask
    // comes into being without pixels.
    empty.FillSolidRect(0, 0, 4, 4, 0);
    empty.SetColorKey(0);
    EXPECT_EQ(empty.GetMask(), nullptr);
}

TEST(DibImageCreate, FromInfoCopiesPixelsAndTurnsTopDownRowsOver) {
    std::unique_ptr<std::uint8_t[]> block;
    ASSERT_TRUE(MakeBitmapInfo(8, &block, nullptr, 4, 2));
    auto* info = reinterpret_cast<BitmapInfo*>(block.get());
    // A negative biHeight marks top-down rows, while the image stores its rows bottom-up. The four
    // bytes of 1 must therefore land at offset 4 and the 2s at offset 0, with biHeight turned back
    // to +2.
    info->bmiHeader.biHeight = -2;  // top-down request
    const std::uint8_t pixels[8] = {1, 1, 1, 1, 2, 2, 2, 2};  // first row is the top
    DibImage img;
    ASSERT_TRUE(img.CreateFromInfo(info, pixels, -1));
    EXPECT_EQ(static_cast<int>(img.GetInfo()->bmiHeader.biHeight), 2);
    EXPECT_EQ(*img.GetPixelAddress(0, 0), 1);
    EXPECT_EQ(*img.GetPixelAddress(0, 1), 2);
}

TEST(DibImageCreate, FromInfoHonoursTheUsedColoursCount) {
    std::unique_ptr<std::uint8_t[]> block;
    ASSERT_TRUE(MakeBitmapInfo(8, &block, nullptr, 2, 2));
    auto* info = reinterpret_cast<BitmapInfo*>(block.get());
    // The block keeps room for 256 entries and only the count is lowered; the image's colour count
    // and its palette must both follow it. The null pixel pointer below is allowed and still gives
    // an image.
    info->bmiHeader.biClrUsed = 16;
    DibImage img;
    ASSERT_TRUE(img.CreateFromInfo(info, nullptr, -1));
    EXPECT_EQ(img.GetColourCount(), 16);
    EXPECT_EQ(img.GetPalette()->GetEntryCount(), 16);
}

TEST(DibImageFiles, SaveAndLoadRoundTrip) {
    TempDir dir;
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        // 13 pixels don't fill whole 32-bit words at any depth here below 32: at 24 bits they are
        // 39 bytes, padded to 40. The byte comparison further down thus covers the padding too.
        DibImage img(bits, 13, 7, -1);
        img.FillSolidRect(0, 0, 13, 7, 0xFFFFFF);
        // The black block spans x 2 to 4 and y 1 to 2, so (3, 2) lies in it, while (12, 6) is the
        // white pixel in the last column and row.
        img.FillSolidRect(2, 1, 3, 2, 0);
        std::string path = dir.File("img" + std::to_string(bits) + ".bmp");
        ASSERT_TRUE(img.SaveBmpFile(path));
        DibImage back;
        ASSERT_TRUE(back.LoadBitmapFile(path, -1));
        EXPECT_EQ(back.GetModeText(), path + "|ALLOC_INFO|LOAD_FILE");
        EXPECT_EQ(back.GetWidth(), 13);
        EXPECT_EQ(back.GetHeight(), 7);
        EXPECT_EQ(static_cast<int>(back.GetInfo()->bmiHeader.biBitCount), bits);
        ASSERT_EQ(back.GetImageSize(), img.GetImageSize());
        EXPECT_EQ(std::memcmp(back.GetBits(), img.GetBits(), img.GetImageSize()), 0);
        EXPECT_EQ(back.GetPixel(3, 2), 0u);
        EXPECT_EQ(back.GetPixel(12, 6), 0xFFFFFFu);
    }
}

TEST(DibImageFiles, BmpImageHeaderFields) {
    DibImage img(8, 3, 2, -1);
    std::vector<std::uint8_t> bmp = img.ToBmpImage();
    ASSERT_GE(bmp.size(), 14u + 40u);
    // v starts at zero so that a 2-byte copy leaves its upper half clear. BMP fields are
    // little-endian, so the copy gives the right number on a little-endian host only. bmp is
    // captured by reference, which is why the same lambda reads the 16-bit file after bmp is
    // assigned again.
    auto field = [&](std::size_t at, std::size_t n) {
        std::uint32_t v = 0;
        std::memcpy(&v, bmp.data() + at, n);
        return v;
    };
    EXPECT_EQ(field(0, 2), 0x4D42u);  // "BM"
    EXPECT_EQ(field(2, 4), bmp.size());
    EXPECT_EQ(field(6, 4), 0u);  // reserved
    EXPECT_EQ(field(10, 4), 14u + 40u + 1024u);
    // Three 8-bit pixels pad to 4 bytes, and two such rows make the last 8.
    EXPECT_EQ(bmp.size(), 14u + 40u + 1024u + 8u);
    // 16 bits: the pixels follow the three masks.
    DibImage hi(16, 2, 2, -1);
    bmp = hi.ToBmpImage();
    // That is 66, although MakeBitmapInfo reports a 104-byte block for this depth: the file offset
    // counts the header and the masks, not the whole block.
    EXPECT_EQ(field(10, 4), 14u + 40u + 12u);
}

TEST(DibImageFiles, BadFilesGiveZeroAndAnEmptyImage) {
    TempDir dir;
    const std::vector<std::uint8_t> good = SampleBmp();
    // Copies the good file before editing, so the damage of one case doesn't reach another.
    // Offsets written as 14 + n skip the file header; n is 0 for the info header's size, 4 for
    // width, 8 for height, 14 for depth and 16 for compression. Offset 10 is the file header's
    // pointer to the pixels.
    auto with = [&](auto edit) {
        std::vector<std::uint8_t> b = good;
        edit(b);
        return b;
    };
    auto put32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); };
    auto put16 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) { std::memcpy(b.data() + at, &v, 2); };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // The good file has 54 + 3 * 16 = 102 bytes. Its first 30 end inside the info header, and
    // losing 4 leaves the last row short. A height of 3000 would need 48000 bytes of pixels, and
    // 0x7FFFFFFF pixels of 3 bytes overflow a 32-bit row size.
    const Case cases[] = {
        {"empty", {}},
        {"not BM", with([](auto& b) { b[0] = 'X'; })},
        {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 30)},
        {"truncated pixels", std::vector<std::uint8_t>(good.begin(), good.end() - 4)},
        {"claims larger", with([&](auto& b) { put32(b, 14 + 8, 3000); })},
        {"depth 2", with([&](auto& b) { put16(b, 14 + 14, 2); })},
        {"huge width", with([&](auto& b) { put32(b, 14 + 4, 0x7FFFFFFF); })},
        {"zero width", with([&](auto& b) { put32(b, 14 + 4, 0); })},
        {"header size 1000", with([&](auto& b) { put32(b, 14, 1000); })},
        {"header size 12", with([&](auto& b) { put32(b, 14, 12); })},
        {"pixel offset past end", with([&](auto& b) { put32(b, 10, 0xFFFFFFF0u); })},
        {"RLE compression", with([&](auto& b) { put32(b, 14 + 16, BI_RLE8); })},
    };
    DibImage img;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.File("bad.bmp");
        WriteBytes(path, c.bytes);
        // Puts a valid picture back before each load, so the checks show that a failed load
        // empties the image instead of keeping the old one.
        ASSERT_TRUE(img.Create(24, 2, 2, -1));
        EXPECT_FALSE(img.LoadBitmapFile(path, -1));
        EXPECT_FALSE(img.IsValid());
        EXPECT_EQ(img.GetModeText(), "");
        EXPECT_EQ(img.GetInfo(), nullptr);
    }
    EXPECT_FALSE(img.LoadBitmapFile(dir.File("missing.bmp"), -1));
    EXPECT_FALSE(img.LoadBitmapFile(dir.File(""), -1));  // the directory itself
    EXPECT_FALSE(img.IsValid());
}

TEST(DibImageFiles, PackedDibSizeBoundsEveryRead) {
    const std::vector<std::uint8_t> bmp = SampleBmp(8, 6, 4);
    // A packed DIB is a .bmp file without its 14-byte file header: info header, colour table and
    // pixels in one block.
    const std::uint8_t* dib = bmp.data() + 14;
    const std::size_t size = bmp.size() - 14;
    DibImage img;
    ASSERT_TRUE(img.CreateFromPackedDib(dib, size, -1));
    EXPECT_EQ(img.GetModeText(), "CREATE_BITMAP|ALLOC_INFO");
    EXPECT_EQ(img.GetWidth(), 6);
    // The whole block is 40 + 1024 + 4 * 8 = 1096 bytes. The cuts leave the pixels one byte short,
    // the table complete but no pixels, the header one byte short, and nothing at all; in the last
    // case part.data() may be null.
    for (std::size_t cut : {size - 1, std::size_t{40 + 1024}, std::size_t{39}, std::size_t{0}}) {
        std::vector<std::uint8_t> part(dib, dib + cut);  // exact-size copy: ASan sees any overread
        EXPECT_FALSE(img.CreateFromPackedDib(part.data(), part.size(), -1)) << cut;
        EXPECT_FALSE(img.IsValid());
    }
}

// Registers two .bmp images held in memory: 9001 with 24 bits and 5 x 3 pixels, 9002 with 8 bits
// and 7 x 2. The entries hold raw pointers into the vectors, so the vectors are members, are
// filled before data() is taken and must not be resized afterwards.
class ResourceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        first_ = SampleBmp(24, 5, 3);
        second_ = SampleBmp(8, 7, 2);
        table_[0] = {ResourceKind::Bitmap, 9001, first_.data(), first_.size()};
        table_[1] = {ResourceKind::Bitmap, 9002, second_.data(), second_.size()};
        RegisterResources(table_, 2);
    }
    std::vector<std::uint8_t> first_, second_;
    ResourceEntry table_[2];
};

TEST_F(ResourceFixture, LoadsByNumberAndPointsAtTheResourceHeader) {
    DibImage img(nullptr, 9001, -1);
    ASSERT_TRUE(img.IsValid());
    EXPECT_EQ(img.GetModeText(), "RESOURCE_BITMAP");
    // The header is used in place, 14 bytes into the registered file, and isn't a copy. The
    // resource bytes must therefore stay alive and unmoved for as long as the image uses them.
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(img.GetInfo()), first_.data() + 14);
    EXPECT_EQ(img.GetPixel(1, 1), Rgb(40, 80, 200));
    // A "#" followed by digits names a resource by number. The image still holds 9001 here, so
    // this load replaces a picture as well.
    EXPECT_TRUE(img.LoadResourceBitmap("#9002", -1));
    EXPECT_EQ(img.GetWidth(), 7);
    EXPECT_EQ(img.GetColourCount(), 256);
    EXPECT_FALSE(img.LoadResourceBitmap(9999, -1));
    EXPECT_FALSE(img.IsValid());
    EXPECT_FALSE(img.LoadResourceBitmap("name", -1));
}

TEST_F(ResourceFixture, LoadingASecondResourceReleasesTheFirst) {
    // No sample pixel is magenta, as blue is 200 throughout, yet the key alone gives a mask. The
    // next load passes -1 and must drop it; a leftover mask would be 5 x 3 over a picture of 7 x
    // 2.
    DibImage img(nullptr, 9001, kMagenta);
    EXPECT_NE(img.GetMask(), nullptr);
    ASSERT_TRUE(img.LoadResourceBitmap(9002, -1));
    EXPECT_EQ(img.GetMask(), nullptr);
    EXPECT_EQ(img.GetWidth(), 7);
    EXPECT_EQ(img.GetPalette()->GetEntryCount(), 256);
}

TEST(DibImageAttach, ReleaseOfAnAttachedBitmapLeavesItToTheCaller) {
    CBitmap mine;
    ASSERT_TRUE(mine.CreateBitmap(4, 4, 24));
    {
        DibImage img(mine.GetSafeHandle(), -1);
        ASSERT_TRUE(img.IsValid());
        EXPECT_EQ(img.GetModeText(), "ATTACH_BITMAP|ALLOC_INFO");
        img.SetPixel(1, 1, 0x00FF00);
        EXPECT_TRUE(img.Release());
        EXPECT_FALSE(img.IsValid());
    }
    // Read through mine after img is gone: the size shows that the bitmap survived, and the green
    // pixel shows that img drew on the caller's bitmap and not on a copy.
    BitmapDesc d;
    ASSERT_TRUE(mine.GetBitmap(&d));
    EXPECT_EQ(d.bmWidth, 4);
    EXPECT_EQ(mine.GetSafeHandle()->ColourFromRaw(mine.GetSafeHandle()->ReadRaw(1, 1)), 0x00FF00u);
}

TEST(DibImageAttach, PackedDibBecomesAnOwnedBitmap) {
    const std::vector<std::uint8_t> bmp = SampleBmp(24, 3, 3);
    DibImage img(bmp.data() + 14, bmp.size() - 14, -1);
    ASSERT_TRUE(img.IsValid());
    EXPECT_EQ(img.GetModeText(), "CREATE_BITMAP|ALLOC_INFO");
    EXPECT_EQ(img.GetPixel(2, 1), Rgb(80, 80, 200));
}

TEST(DibImageAttach, DetachBitmapHandsTheBitmapOver) {
    DibImage img(24, 2, 2, -1);
    img.SetPixel(0, 0, 0x0000FF);
    // Detaching empties the image without destroying the bitmap, so the handle is now the test's
    // to look after. It passes the handle on to owner and reads the pixel while owner holds it.
    HBITMAP h = img.DetachBitmap();
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(img.IsValid());
    CBitmap owner;
    owner.Attach(h);
    EXPECT_EQ(h->ColourFromRaw(h->ReadRaw(0, 0)), 0x0000FFu);
}

// --- colour key ------------------------------------------------------------

int MaskBit(DibImage& img, int x, int y) {
    // Raw 1 marks a key pixel, 0 a visible one. GetMask() is dereferenced unchecked, so a key must
    // have been set on the image before this is called.
    HBITMAP m = img.GetMask()->GetSafeHandle();
    return static_cast<int>(m->ReadRaw(x, y));
}

TEST(ColourKey, FourBitBlueKeyMasksExactlyTheNearestIndex) {
    // A 4-bit resource whose index 12 (pure blue) marks the transparent area.
    DibImage art(4, 6, 3, -1);
    art.FillSolidRect(0, 0, 6, 3, Rgb(255, 255, 255));
    art.SetPixel(1, 0, Rgb(0, 0, 255));
    art.SetPixel(4, 2, Rgb(0, 0, 250));  // nearest entry is still blue
    art.SetPixel(2, 1, Rgb(0, 0, 128));  // navy: another index
    std::vector<std::uint8_t> bmp = art.ToBmpImage();
    // entry and bmp must outlive the image that reads them. They are declared before img, so they
    // are destroyed after it.
    ResourceEntry entry{ResourceKind::Bitmap, 9100, bmp.data(), bmp.size()};
    RegisterResources(&entry, 1);

    DibImage img(nullptr, 9100, static_cast<int>(kBlue));
    ASSERT_NE(img.GetMask(), nullptr);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) {
            bool keyed = (x == 1 && y == 0) || (x == 4 && y == 2);
            EXPECT_EQ(MaskBit(img, x, y), keyed ? 1 : 0) << x << "," << y;
            if (keyed) {
                EXPECT_EQ(img.GetPixel(x, y), 0u);
            }
        }
    EXPECT_EQ(img.GetPixel(2, 1), Rgb(0, 0, 128));
}

TEST(ColourKey, EachDepthMasksAndBlackensKeyPixels) {
    for (int bits : {8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        DibImage img(bits, 9, 5, -1);
        img.FillSolidRect(0, 0, 9, 5, Rgb(255, 0, 255));
        // White covers x 2 to 5 and y 1 to 2 and magenta the rest, so (0, 0) and (8, 4) are key
        // corners while (3, 1) and (3, 2) lie in the white block.
        img.FillSolidRect(2, 1, 4, 2, Rgb(255, 255, 255));
        img.SetColorKey(static_cast<int>(kMagenta));
        EXPECT_EQ(img.GetColorKey(), static_cast<int>(kMagenta));
        ASSERT_NE(img.GetMask(), nullptr);
        EXPECT_EQ(MaskBit(img, 0, 0), 1);
        EXPECT_EQ(MaskBit(img, 8, 4), 1);
        EXPECT_EQ(MaskBit(img, 3, 2), 0);
        EXPECT_EQ(img.GetPixel(0, 0), 0u);
        EXPECT_EQ(img.GetPixel(3, 1), 0xFFFFFFu);
    }
}

// Every pixel of 24-bit pictures of several widths (whole groups of sixteen
// and tails), key pixels scattered among near misses that share two of the
// key's three bytes: the mask bit and the blackening follow the key alone.
TEST(ColourKey, TwentyFourBitMaskFollowsEveryKeyPixel) {
    // 1 and 15 are tails alone, 16 and 64 whole groups alone, 37 is two groups and a tail of 5,
    // and 100 is six groups and a tail of 4.
    for (int width : {1, 15, 16, 37, 64, 100}) {
        DibImage img(24, width, 6, -1);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < width; ++x) {
                // 7 and 11 have no common factor, so any 11 neighbours in a row hold each n from 0
                // to 10 once: one key pixel and one near miss of each kind. The term 13y shifts
                // the pattern from row to row. At width 1 the values are 0, 2, 4, 6, 8, 10, so (0,
                // 0) is the key pixel.
                const int n = (x * 7 + y * 13) % 11;
                img.SetPixel(x, y, n == 0 ? kMagenta : n == 1 ? Rgb(255, 1, 255) : n == 2 ? Rgb(254, 0, 255) : Rgb(x, y, 9));
            }
        img.SetColorKey(static_cast<int>(kMagenta));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < width; ++x) {
                // The same formula as in the filling loop; the two must be changed together.
                const int n = (x * 7 + y * 13) % 11;
                ASSERT_EQ(MaskBit(img, x, y), n == 0 ? 1 : 0) << width << " " << x << "," << y;
                EXPECT_EQ(img.GetPixel(x, y), n == 0 ? 0u : n == 1 ? Rgb(255, 1, 255) : n == 2 ? Rgb(254, 0, 255) : Rgb(x, y, 9));
            }
    }
}

TEST(ColourKey, NoKeyLeavesPixelsUntouched) {
    DibImage img(24, 4, 4, -1);
    img.FillSolidRect(0, 0, 4, 4, kMagenta);
    std::vector<std::uint8_t> before(img.GetBits(), img.GetBits() + img.GetImageSize());
    img.SetColorKey(-1);
    EXPECT_EQ(img.GetMask(), nullptr);
    EXPECT_EQ(std::memcmp(before.data(), img.GetBits(), before.size()), 0);
}

TEST(ColourKey, RemovingTheKeyKeepsBlackenedPixels) {
    DibImage img(24, 4, 4, -1);
    img.FillSolidRect(0, 0, 4, 4, kMagenta);
    img.SetPixel(0, 0, 0x00FF00);
    img.SetColorKey(static_cast<int>(kMagenta));
    // The key had overwritten the image's own pixels with black, so taking it away drops the mask
    // and the key but can't bring magenta back. The green pixel never matched and keeps its
    // colour.
    img.SetColorKey(-1);
    EXPECT_EQ(img.GetMask(), nullptr);
    EXPECT_EQ(img.GetColorKey(), -1);
    EXPECT_EQ(img.GetPixel(2, 2), 0u);
    EXPECT_EQ(img.GetPixel(0, 0), 0x00FF00u);
}

TEST(ColourKey, ProbeRestoresTheProbedPixels) {
    DibImage img(24, 3, 3, -1);
    img.SetPixel(0, 0, 0x010203);
    img.SetPixel(0, 2, 0x040506);
    // No pixel has this key colour, so the picture must come out as it went in, including pixels
    // written for a moment while the key is set. (0, 2) is the first pixel in memory and (0, 0)
    // opens the last stored row.
    img.SetColorKey(0x777777);
    EXPECT_EQ(img.GetPixel(0, 0), 0x010203u);
    EXPECT_EQ(img.GetPixel(0, 2), 0x040506u);
}

TEST(Region, RunsOfNonKeyPixels) {
    DibImage img(24, 6, 2, -1);
    img.FillSolidRect(0, 0, 6, 2, kMagenta);
    img.FillSolidRect(1, 0, 2, 1, 0);
    img.FillSolidRect(4, 0, 1, 2, 0);
    auto rgn = img.CreateRegion(static_cast<int>(kMagenta));
    ASSERT_TRUE(rgn);
    // Row 0 has non-key pixels at x 1, 2 and 4, row 1 at x 4. Each run within a row becomes a
    // rectangle whose right and bottom are exclusive. Column 4 gives two rectangles, because runs
    // of different rows aren't joined.
    std::vector<Rect> expected{{1, 0, 3, 1}, {4, 0, 5, 1}, {4, 1, 5, 2}};
    EXPECT_EQ(rgn->Rects(), expected);
    img.SetColorKey(static_cast<int>(kMagenta));  // key pixels are black now, the key is remembered
    // The whole picture is black by now: the filled blocks were from the start and the key pixels
    // have become so. A region that took black for the key would leave (1, 0) out.
    EXPECT_TRUE(img.CreateRegion(-1)->PtInRegion(1, 0));
}

}  // namespace
}  // namespace tsukimado
