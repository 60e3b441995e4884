/*
 * Turns finished canvases and indexed pictures into uncompressed bitmap files and keeps a copy of
 * what was written. Both routes build a header block, let DibImage make the pixel store from it,
 * fill that store through pixel addresses and save it. A sink first drops the ids its filter
 * refuses, which are then neither saved nor recorded. Failures gather in one flag that stays false
 * once cleared, so a caller can paint everything and check Ok at the end.
 */
#include "tools/artgen/Assets.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "gfx/DibImage.h"

namespace tsukimado::art {

namespace {

// Clamping comes before rounding, so the cast cannot wrap: 300 becomes 255 and -4 becomes 0.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); }

// Header (and colour table) of an uncompressed bottom-up DIB.
std::vector<std::uint8_t> MakeInfo(int bits, int w, int h, const std::vector<Color>* palette) {
    int colours = bits <= 8 ? (1 << bits) : 0;
    std::vector<std::uint8_t> block(sizeof(BitmapInfoHeader) + 4 * colours, 0);
    BitmapInfoHeader hdr{};
    hdr.biSize = sizeof(BitmapInfoHeader);
    hdr.biWidth = w;
    hdr.biHeight = h;
    hdr.biPlanes = 1;
    hdr.biBitCount = static_cast<std::uint16_t>(bits);
    hdr.biCompression = 0;
    hdr.biClrUsed = static_cast<std::uint32_t>(colours);
    std::memcpy(block.data(), &hdr, sizeof hdr);
    // Table entries run blue, green, red, reserved. A palette shorter than the table leaves the
    // remaining entries black.
    for (int i = 0; i < colours && palette; ++i) {
        Color c = i < static_cast<int>(palette->size()) ? (*palette)[i] : Color{};
        std::uint8_t* q = block.data() + sizeof hdr + 4 * i;
        q[0] = Byte(c.b), q[1] = Byte(c.g), q[2] = Byte(c.r), q[3] = 0;
    }
    return block;
}

bool WriteRgb(const std::string& path, const Canvas& c) {
    std::vector<std::uint8_t> info = MakeInfo(24, c.W(), c.H(), nullptr);
    DibImage img;
    if (!img.CreateFromInfo(reinterpret_cast<const BitmapInfo*>(info.data()), nullptr, -1)) return false;
    for (int y = 0; y < c.H(); ++y)
        for (int x = 0; x < c.W(); ++x) {
            std::uint8_t* p = img.GetPixelAddress(x, y);
            Color v = c.At(x, y);
            p[0] = Byte(v.b), p[1] = Byte(v.g), p[2] = Byte(v.r);
        }
    return img.SaveBmpFile(path) != 0;
}

}  // namespace

bool SaveCanvasBmp(const std::string& path, const Canvas& c) { return WriteRgb(path, c); }

std::string AssetSink::PathFor(AssetKind kind, int id) const {
    const char* dir = kind == AssetKind::Bitmap ? "bitmaps" : kind == AssetKind::Cursor ? "cursors" : "icons";
    return root_ + "/" + dir + "/" + std::to_string(id) + ".bmp";
}

bool AssetSink::Wanted(AssetKind kind, int id) const {
    // A filter lists bitmap ids only, so a filtered sink refuses cursors and icons whatever their
    // id.
    return !filtered_ || (kind == AssetKind::Bitmap && std::find(only_.begin(), only_.end(), id) != only_.end());
}

void AssetSink::Rgb(AssetKind kind, int id, const Canvas& c) {
    if (!Wanted(kind, id)) return;
    // Rounding to whole byte values first makes the recorded copy equal to the pixels saved;
    // WriteRgb's own rounding then changes nothing.
    Canvas exact(c.W(), c.H());
    exact.Shade([&](int x, int y) {
        Color v = c.At(x, y);
        return Color{static_cast<float>(Byte(v.r)), static_cast<float>(Byte(v.g)), static_cast<float>(Byte(v.b))};
    });
    // The write stands left of the && so that it still runs after an earlier failure.
    ok_ = WriteRgb(PathFor(kind, id), exact) && ok_;
    written_.push_back({kind, id, 24, exact});
}

void AssetSink::Paletted(int id, int bits, const Indexed& image) {
    if (!Wanted(AssetKind::Bitmap, id)) return;
    std::vector<std::uint8_t> info = MakeInfo(bits, image.w, image.h, &image.palette);
    DibImage img;
    if (!img.CreateFromInfo(reinterpret_cast<const BitmapInfo*>(info.data()), nullptr, -1)) {
        ok_ = false;
        return;
    }
    for (int y = 0; y < image.h; ++y)
        for (int x = 0; x < image.w; ++x) {
            std::uint8_t v = image.index[static_cast<std::size_t>(y) * image.w + x];
            std::uint8_t* p = img.GetPixelAddress(x, y);
            // At 4 bits two pixels share a byte, the even x in the high half, and each write keeps
            // the other half. Indices 3 and 10 give 0x3A.
            if (bits == 8) {
                *p = v;
            } else if (x % 2 == 0) {
                *p = static_cast<std::uint8_t>((*p & 0x0F) | (v << 4));
            } else {
                *p = static_cast<std::uint8_t>((*p & 0xF0) | (v & 0x0F));
            }
        }
    ok_ = img.SaveBmpFile(PathFor(AssetKind::Bitmap, id)) && ok_;
    written_.push_back({AssetKind::Bitmap, id, bits, image.ToCanvas()});
}

Canvas AssetSink::Reduce(int id, int bits, const Canvas& c, QuantOptions o) {
    // The depth decides the colour count, replacing whatever the caller set: 4 bits give 16. The
    // reduced picture is returned even for an id the filter drops.
    o.colours = 1 << bits;
    Indexed q = Quantise(c, o);
    Paletted(id, bits, q);
    return q.ToCanvas();
}

}  // namespace tsukimado::art
