#pragma once
// The bitmap object behind a bitmap handle: a device-independent bitmap in
// memory (bottom-up rows padded to 4 bytes) with its own colour table.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "gfx/GdiTypes.h"

namespace tsukimado {

class Bitmap {
public:
    // Largest accepted side and pixel memory; anything beyond fails cleanly.
    static constexpr int kMaxSide = 32768;
    static constexpr long long kMaxBytes = 256LL * 1024 * 1024;

    // A new bitmap from a header (with colour table or masks); pixels zero.
    // Null when the header is unusable or the memory cannot be had.
    static std::unique_ptr<Bitmap> Create(const BitmapInfo* info);
    // A plain new bitmap with the default colour table of its depth.
    static std::unique_ptr<Bitmap> Create(int bits, int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Bits() const { return bits_; }
    int Stride() const { return stride_; }
    std::uint8_t* Pixels() { return pixels_.get(); }
    const std::uint8_t* Pixels() const { return pixels_.get(); }
    std::size_t ImageSize() const { return static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_); }

    // Row y counted from the top of the picture.
    std::uint8_t* Row(int y) { return pixels_.get() + static_cast<std::ptrdiff_t>(stride_) * (height_ - 1 - y); }
    const std::uint8_t* Row(int y) const { return pixels_.get() + static_cast<std::ptrdiff_t>(stride_) * (height_ - 1 - y); }

    // Colour table (1, 4 and 8 bits) and the 16-bit channel masks.
    int ColourCount() const { return colourCount_; }
    const RgbQuad* Colours() const { return colours_; }
    void SetColours(int first, int count, const RgbQuad* entries);
    std::uint32_t RedMask() const { return masks_[0]; }
    std::uint32_t GreenMask() const { return masks_[1]; }
    std::uint32_t BlueMask() const { return masks_[2]; }

    // Conversion between colours (0x00BBGGRR) and the raw pixel values of
    // this bitmap's format; for palette formats the nearest table entry.
    std::uint32_t RawFromColour(COLORREF c) const;
    COLORREF ColourFromRaw(std::uint32_t raw) const;
    std::uint32_t ReadRaw(int x, int y) const;   // x, y from the top, in range
    void WriteRaw(int x, int y, std::uint32_t raw);
    int NearestIndex(COLORREF c) const;

    Rect Bounds() const { return {0, 0, width_, height_}; }
    BitmapDesc Describe();

private:
    Bitmap() = default;

    int width_ = 0;
    int height_ = 0;
    int bits_ = 0;
    int stride_ = 0;
    std::unique_ptr<std::uint8_t[]> pixels_;
    int colourCount_ = 0;
    RgbQuad colours_[256] = {};
    std::uint32_t masks_[3] = {0, 0, 0};
    // 16-bit channel layout derived from the masks
    int shift_[3] = {0, 0, 0};
    int width16_[3] = {0, 0, 0};
};

using HBITMAP = Bitmap*;

}  // namespace tsukimado
