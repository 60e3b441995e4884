/*
 * Creates bitmaps in memory and translates between colours and the raw pixel values of each depth.
 * The Create that takes a size builds a header and passes it to the other Create, so every bitmap
 * goes through the same checks. Those checks settle the colour table or the 16-bit channel layout
 * on which the conversions rely. To set a pixel, RawFromColour feeds WriteRaw; to read one,
 * ReadRaw feeds ColourFromRaw. The two pixel methods test no coordinates, so callers must stay
 * within Width and Height.
 */
#include "gfx/Bitmap.h"

#include <cstring>
#include <new>

#include "gfx/DefaultColours.h"

namespace tsukimado {
namespace {

// Finds where a channel lies by counting the zeros below the mask's lowest run of ones, then the
// ones in that run: 0x07E0 gives shift 5 and width 6. Bits above a gap in the mask are not
// counted.
void MaskLayout(std::uint32_t mask, int* shift, int* width) {
    *shift = 0;
    *width = 0;
    // Without this return the first loop would never end, since a zero mask has no set bit to stop
    // at.
    if (mask == 0) return;
    while (!(mask & 1u)) {
        mask >>= 1;
        ++*shift;
    }
    while (mask & 1u) {
        mask >>= 1;
        ++*width;
    }
}

}  // namespace

// Multiplies in 64 bits and rounds to nearest, halves away from zero, by working on absolute
// values and putting the sign back at the end: 5 * 1 / 2 gives 3 and -5 * 1 / 2 gives -3. A zero
// divisor yields -1.
int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    long long p = static_cast<long long>(a) * b;
    long long half = (c < 0 ? -c : c) / 2;
    bool negative = (p < 0) != (c < 0);
    long long ap = p < 0 ? -p : p;
    long long ac = c < 0 ? -static_cast<long long>(c) : c;
    long long q = (ap + half) / ac;
    return static_cast<int>(negative ? -q : q);
}

std::unique_ptr<Bitmap> Bitmap::Create(const BitmapInfo* info) {
    if (!info) return nullptr;
    const BitmapInfoHeader& h = info->bmiHeader;
    if (h.biSize < 40) return nullptr;
    int bits = h.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return nullptr;
    long long width = h.biWidth;
    // A negative height marks a top-down picture. Only its size is kept, as rows are stored
    // bottom-up here in either case. Widening before the negation keeps the lowest 32-bit value
    // from overflowing.
    long long height = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && (bits == 16 || bits == 32)))
        return nullptr;
    long long stride = DibStride(width, bits);
    // The side limit alone is not enough: 32768 by 32768 at 32 bits would take 4 GiB. The product
    // is formed in 64 bits, so it cannot wrap before it is compared.
    if (stride * height > kMaxBytes) return nullptr;

    // The nothrow forms turn a lack of memory into a null result instead of an exception.
    std::unique_ptr<Bitmap> bm(new (std::nothrow) Bitmap);
    if (!bm) return nullptr;
    bm->pixels_.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(stride * height)]());
    if (!bm->pixels_) return nullptr;
    bm->width_ = static_cast<int>(width);
    bm->height_ = static_cast<int>(height);
    bm->bits_ = bits;
    bm->stride_ = static_cast<int>(stride);

    const auto* base = reinterpret_cast<const std::uint8_t*>(info);
    if (bits <= 8) {
        int full = 1 << bits;
        // A biClrUsed of zero or beyond the depth's maximum means a full table: at 8 bits, 16
        // gives 16 entries, while 0 or 300 gives 256. The caller's memory must hold that many
        // entries after the header, because they are copied from there.
        int count = (h.biClrUsed >= 1 && h.biClrUsed <= static_cast<std::uint32_t>(full)) ? static_cast<int>(h.biClrUsed) : full;
        bm->colourCount_ = count;
        std::memcpy(bm->colours_, base + h.biSize, static_cast<std::size_t>(count) * 4);
    } else if (bits == 16) {
        if (h.biCompression == BI_BITFIELDS) {
            // The three masks start at byte 40, straight after the basic header; the longer header
            // versions have their mask fields at the same offset.
            std::memcpy(bm->masks_, base + 40, 12);
        } else {
            bm->masks_[0] = 0x7C00;
            bm->masks_[1] = 0x03E0;
            bm->masks_[2] = 0x001F;
        }
        for (int i = 0; i < 3; ++i) {
            if (bm->masks_[i] > 0xFFFF) return nullptr;
            MaskLayout(bm->masks_[i], &bm->shift_[i], &bm->width16_[i]);
            // An empty channel would make ColourFromRaw divide by zero, and a channel of more than
            // 8 bits has no place in an 8-bit colour component.
            if (bm->width16_[i] == 0 || bm->width16_[i] > 8) return nullptr;
        }
    } else if (bits == 32 && h.biCompression == BI_BITFIELDS) {
        std::uint32_t m[3];
        std::memcpy(m, base + 40, 12);
        // The 32-bit paths below have this byte order built in and never look at masks_, so no
        // other layout can be accepted.
        if (m[0] != 0xFF0000 || m[1] != 0xFF00 || m[2] != 0xFF) return nullptr;
    }
    return bm;
}

std::unique_ptr<Bitmap> Bitmap::Create(int bits, int width, int height) {
    struct {
        BitmapInfoHeader header;
        // Room for the largest table, 256 entries of 4 bytes, or for the three masks. Everything
        // starts at zero, which leaves biCompression at BI_RGB unless it is set below.
        std::uint32_t extra[256];
    } info{};
    info.header.biSize = 40;
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<std::uint16_t>(bits);
    if (const RgbQuad* table = DefaultColourTable(bits)) {
        std::memcpy(info.extra, table, static_cast<std::size_t>(4) << bits);
    } else if (bits == 16) {
        info.header.biCompression = BI_BITFIELDS;
        // Plain 16-bit bitmaps get 5-6-5 channels, whereas a 16-bit header without masks is read
        // as 5-5-5.
        info.extra[0] = 0xF800;
        info.extra[1] = 0x07E0;
        info.extra[2] = 0x001F;
    }
    return Create(reinterpret_cast<const BitmapInfo*>(&info));
}

void Bitmap::SetColours(int first, int count, const RgbQuad* entries) {
    for (int i = 0; i < count; ++i) {
        int k = first + i;
        // Entries that fall outside the table are skipped but still counted: with first = -2,
        // colour 0 comes from entries[2]. Above 8 bits colourCount_ is 0, so the call changes
        // nothing.
        if (k >= 0 && k < colourCount_) colours_[k] = entries[i];
    }
}

int Bitmap::NearestIndex(COLORREF c) const {
    int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    int best = 0;
    long best_d = -1;
    for (int i = 0; i < colourCount_; ++i) {
        int dr = colours_[i].rgbRed - r, dg = colours_[i].rgbGreen - g, db = colours_[i].rgbBlue - b;
        long d = static_cast<long>(dr) * dr + static_cast<long>(dg) * dg + static_cast<long>(db) * db;
        // Compares squared distances in red, green and blue. The strict comparison means that of
        // several equally near entries the lowest index wins.
        if (best_d < 0 || d < best_d) {
            best_d = d;
            best = i;
            if (d == 0) break;
        }
    }
    return best;
}

std::uint32_t Bitmap::RawFromColour(COLORREF c) const {
    switch (bits_) {
        case 1:
        case 4:
        case 8:
            return static_cast<std::uint32_t>(NearestIndex(c));
        case 16: {
            const int v[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
            std::uint32_t raw = 0;
            for (int i = 0; i < 3; ++i) {
                std::uint32_t max = (1u << width16_[i]) - 1;
                // Scales 0..255 to the channel's range with rounding. For 5 bits, 128 becomes (128
                // * 31 + 127) / 255 = 16, and 255 becomes 31.
                raw |= ((static_cast<std::uint32_t>(v[i]) * max + 127) / 255) << shift_[i];
            }
            return raw;
        }
        default:
            // Raw values keep blue in the lowest byte while COLORREF keeps red there, so the two
            // change places.
            return static_cast<std::uint32_t>(GetBValue(c) | (GetGValue(c) << 8) | (GetRValue(c) << 16));
    }
}

COLORREF Bitmap::ColourFromRaw(std::uint32_t raw) const {
    switch (bits_) {
        case 1:
        case 4:
        case 8: {
            // A short table leaves some pixel values without an entry; they read as black.
            if (raw >= static_cast<std::uint32_t>(colourCount_)) return 0;
            const RgbQuad& q = colours_[raw];
            return Rgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
        }
        case 16: {
            int v[3];
            for (int i = 0; i < 3; ++i) {
                std::uint32_t max = (1u << width16_[i]) - 1;
                // The reverse scaling, also rounded, makes 16 in a 5-bit channel (16 * 255 + 15) /
                // 31 = 132. The 128 that was stored as 16 therefore comes back as 132, but
                // converting 132 gives 16 again.
                v[i] = static_cast<int>((((raw & masks_[i]) >> shift_[i]) * 255 + max / 2) / max);
            }
            return Rgb(v[0], v[1], v[2]);
        }
        default:
            return Rgb(static_cast<int>((raw >> 16) & 0xFF), static_cast<int>((raw >> 8) & 0xFF),
                       static_cast<int>(raw & 0xFF));
    }
}

std::uint32_t Bitmap::ReadRaw(int x, int y) const {
    const std::uint8_t* row = Row(y);
    switch (bits_) {
        // The leftmost pixel is the highest bit of its byte: x = 10 is in byte 1, shifted down by
        // 5. With 4 bits the even x takes the upper half.
        case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1u;
        case 4: return (x & 1) ? (row[x >> 1] & 0x0Fu) : (row[x >> 1] >> 4);
        case 8: return row[x];
        case 16: return static_cast<std::uint32_t>(row[2 * x] | (row[2 * x + 1] << 8));
        case 24: {
            const std::uint8_t* p = row + 3 * x;
            return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
        }
        default: {
            const std::uint8_t* p = row + 4 * x;
            return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
        }
    }
}

// Below 8 bits several pixels share a byte, so only this pixel's bits are replaced and its
// neighbours keep theirs. Bits of raw beyond the depth are dropped.
void Bitmap::WriteRaw(int x, int y, std::uint32_t raw) {
    std::uint8_t* row = Row(y);
    switch (bits_) {
        case 1: {
            std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
            if (raw & 1u) row[x >> 3] |= bit;
            else row[x >> 3] &= static_cast<std::uint8_t>(~bit);
            break;
        }
        case 4: {
            std::uint8_t& b = row[x >> 1];
            if (x & 1) b = static_cast<std::uint8_t>((b & 0xF0) | (raw & 0x0F));
            else b = static_cast<std::uint8_t>((b & 0x0F) | ((raw & 0x0F) << 4));
            break;
        }
        case 8: row[x] = static_cast<std::uint8_t>(raw); break;
        case 16:
            row[2 * x] = static_cast<std::uint8_t>(raw);
            row[2 * x + 1] = static_cast<std::uint8_t>(raw >> 8);
            break;
        case 24: {
            std::uint8_t* p = row + 3 * x;
            p[0] = static_cast<std::uint8_t>(raw);
            p[1] = static_cast<std::uint8_t>(raw >> 8);
            p[2] = static_cast<std::uint8_t>(raw >> 16);
            break;
        }
        default: {
            std::uint8_t* p = row + 4 * x;
            p[0] = static_cast<std::uint8_t>(raw);
            p[1] = static_cast<std::uint8_t>(raw >> 8);
            p[2] = static_cast<std::uint8_t>(raw >> 16);
            p[3] = 0;
            break;
        }
    }
}

// bmBits points into the memory this object owns, so the description must not be used after the
// bitmap is gone.
BitmapDesc Bitmap::Describe() {
    BitmapDesc d;
    d.bmType = 0;
    d.bmWidth = width_;
    d.bmHeight = height_;
    d.bmWidthBytes = stride_;
    d.bmPlanes = 1;
    d.bmBitsPixel = static_cast<std::uint16_t>(bits_);
    d.bmBits = pixels_.get();
    return d;
}

}  // namespace tsukimado
