/*
 * Computes test pictures from a formula and puts them in the resource table. Register goes through
 * kArt, asks ArtPixel for each pixel's colour, packs the result as BMP bytes and registers all
 * entries in one call. Tests call ArtPixel again for the colours they expect, so a changed pattern
 * changes both sides together.
 */
#include "TestArt.h"

#include <deque>
#include <vector>

#include "gfx/DibImage.h"
#include "res/EmbeddedResources.h"
#include "util/Resources.h"

namespace tsukimado::testart {

namespace {

struct Art {
    int id, width, height;
};

constexpr Art kArt[] = {
    {131, 640, 400}, {133, 185, 85}, {135, 325, 194}, {171, 280, 36}, {176, 32, 32},  {180, 424, 292},
    {181, 564, 158}, {182, 540, 48}, {183, 13, 13},   {184, 64, 11},  {185, 94, 35},  {186, 80, 22},
    {200, 100, 100},
};

// Corners of round pictures are transparent.
bool Corner(int x, int y, int size) { return (x < 3 || x >= size - 3) && (y < 3 || y >= size - 3); }

}  // namespace

COLORREF ArtPixel(int id, int x, int y) {
    switch (id) {
        case 131: return Rgb(0, 90 + y % 40, 20);
        case 133: return Rgb(200, 180, x % 200);
        case 135: return x < 165 ? 0 : x < 323 ? Rgb(x - 165, y, 99) : Rgb(255, 255, 255);
        case 171: return (x % 10 < 5 && y > 8 && y < 28) ? Rgb(240, 240, 0) : 0;
        case 176: return Rgb(10 + x * 4, 20 + y * 4, 200);
        case 180: return Rgb(x % 256, y % 256, 77);
        case 181: return Rgb(10 + 20 * (x / 47), y < 79 ? 60 : 160, x % 47 + y % 79);
        case 182: {
            if (y >= 32 || x < 96) return kMagenta;
            // From column 96 on the picture is cut into 32-pixel cells: x = 130 gives k = 1 and
            // column 2 of that cell, which at y = 0 is a corner and so magenta.
            const int k = (x - 96) / 32;
            if (Corner((x - 96) % 32, y, 32)) return kMagenta;
            return k < 6 ? Rgb(200, 30 * k, 50 + y) : Rgb(30 * (k - 6), 200, 80 + y);
        }
        case 183: return (x == 0 || y == 0 || x == 12 || y == 12) ? kMagenta : Rgb(250, 10 + x, 10 + y);
        case 184: return x % 32 == 31 ? kMagenta : Rgb(100 + (x / 32) * 50, 100, y);
        case 185: return x % 47 < 5 ? kMagenta : Rgb(x % 47, 100 + (x / 47) * 50, 200);
        case 186: return y == 0 ? kMagenta : Rgb(150, y, 100 + (x / 40) * 50);
        case 200: return Rgb(x * 2, 100 + y, 30);
        default: return 0;
    }
}

void Register() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterEmbeddedResources();
    // The table points straight into these byte vectors. Adding at the end of a deque leaves its
    // elements in place, and static storage keeps the bytes after the call.
    static std::deque<std::vector<std::uint8_t>> files;
    static std::vector<ResourceEntry> table;
    for (const Art& art : kArt) {
        DibImage image;
        image.Create(24, art.width, art.height, -1);
        for (int y = 0; y < art.height; ++y)
            for (int x = 0; x < art.width; ++x) {
                std::uint8_t* p = image.GetPixelAddress(x, y);
                const COLORREF c = ArtPixel(art.id, x, y);
                // COLORREF keeps red in its low byte, while a 24-bit pixel stores blue first.
                p[0] = static_cast<std::uint8_t>(GetBValue(c));
                p[1] = static_cast<std::uint8_t>(GetGValue(c));
                p[2] = static_cast<std::uint8_t>(GetRValue(c));
            }
        files.push_back(image.ToBmpImage());
        table.push_back({ResourceKind::Bitmap, art.id, files.back().data(), files.back().size()});
    }
    // Registered only once the table is full: push_back may move the entries, so an earlier data()
    // could dangle.
    RegisterResources(table.data(), table.size());
}

}  // namespace tsukimado::testart
