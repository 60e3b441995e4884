#include "gfx/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <unordered_map>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#define TSUKIMADO_X86 1
#include <immintrin.h>
#else
#define TSUKIMADO_X86 0
#endif

namespace tsukimado::raster {
namespace {

// The operation's truth table sits in bits 16 to 23: SRCCOPY, 0x00CC0020, gives 0xCC.
unsigned Code(std::uint32_t rop) { return (rop >> 16) & 0xFFu; }

// The bits of a raw value that carry colour. A 32-bit pixel has only 24 of them, its fourth byte
// being filler; an 8-bit one gives 0xFF.
std::uint32_t PixelMask(int bits) { return bits >= 32 ? 0x00FFFFFFu : bits == 24 ? 0x00FFFFFFu : (1u << bits) - 1u; }

// True when equal raw values mean equal colours, so that raw bits may be copied or combined
// without conversion. At 16 bits this needs equal channel masks, and at 8 bits or fewer equal
// colour tables, compared at four bytes an entry.
bool SameFormat(const Bitmap& a, const Bitmap& b) {
    if (a.Bits() != b.Bits()) return false;
    if (a.Bits() >= 24) return true;
    if (a.Bits() == 16) return a.RedMask() == b.RedMask() && a.GreenMask() == b.GreenMask() && a.BlueMask() == b.BlueMask();
    return a.ColourCount() == b.ColourCount() &&
           std::memcmp(a.Colours(), b.Colours(), static_cast<std::size_t>(a.ColourCount()) * 4) == 0;
}

bool Direct(const Bitmap& b) { return b.Bits() == 24 || b.Bits() == 32; }

// The rows of a rectangle from its top one, found once: byte stores into
// pixels may alias a bitmap's own fields, so Bitmap::Row would read them
// again for every row. Rows lie bottom-up, each a stride below the last.
template <typename Byte>
struct Rows {
    Byte* top;
    std::ptrdiff_t stride;
    Byte* operator()(int r) const { return top - r * stride; }
};
template <typename B>
auto RowsOf(B& b, int x, int y, int bytesPerPixel) {
    using Byte = std::remove_pointer_t<decltype(b.Row(0))>;
    return Rows<Byte>{b.Row(y) + static_cast<std::ptrdiff_t>(x) * bytesPerPixel, b.Stride()};
}

// Turns source raw values into destination raw values.
class Converter {
public:
    // Chooses the cheapest mapping once per operation. 24- and 32-bit raw values hold the channels
    // in the same places, so they pass unchanged; a source of up to 8 bits has at most 256 values
    // and is tabulated up front. Both bitmaps are held by reference and must outlive the
    // converter.
    Converter(const Bitmap& src, const Bitmap& dst) : src_(src), dst_(dst) {
        if (SameFormat(src, dst) || (Direct(src) && Direct(dst))) {
            kind_ = Kind::Identity;
        } else if (src.Bits() <= 8) {
            kind_ = Kind::Table;
            for (int i = 0; i < (1 << src.Bits()); ++i)
                lut_[i] = dst.RawFromColour(src.ColourFromRaw(static_cast<std::uint32_t>(i)));
        } else {
            kind_ = Kind::General;
        }
    }
    std::uint32_t operator()(std::uint32_t raw) {
        switch (kind_) {
            case Kind::Identity: return raw;
            case Kind::Table: return lut_[raw & 0xFF];
            default: break;
        }
        if (dst_.Bits() > 8) return dst_.RawFromColour(src_.ColourFromRaw(raw));
        // Palette destinations remember each raw value already mapped, so a colour that recurs in
        // the image is looked up in the destination's table once.
        auto it = cache_.find(raw);
        if (it != cache_.end()) return it->second;
        std::uint32_t v = dst_.RawFromColour(src_.ColourFromRaw(raw));
        cache_.emplace(raw, v);
        return v;
    }

private:
    enum class Kind { Identity, Table, General };
    const Bitmap& src_;
    const Bitmap& dst_;
    Kind kind_ = Kind::General;
    std::uint32_t lut_[256] = {};
    std::unordered_map<std::uint32_t, std::uint32_t> cache_;
};

// The colour-to-raw map of a destination, cached for palette formats.
class Quantiser {
public:
    explicit Quantiser(const Bitmap& dst) : dst_(dst) {}
    std::uint32_t operator()(COLORREF c) {
        if (dst_.Bits() > 8) return dst_.RawFromColour(c);
        auto it = cache_.find(c);
        if (it != cache_.end()) return it->second;
        std::uint32_t v = dst_.RawFromColour(c);
        cache_.emplace(c, v);
        return v;
    }

private:
    const Bitmap& dst_;
    std::unordered_map<COLORREF, std::uint32_t> cache_;
};

template <typename Op>
void BytewiseRow(std::uint8_t* d, const std::uint8_t* s, std::size_t n, Op op) {
    for (std::size_t i = 0; i < n; ++i) d[i] = op(d[i], s[i]);
}

// 24-bit pixels widened to 32 bits, the fourth byte zero.
void Row24To32Portable(std::uint8_t* d, const std::uint8_t* s, int n) {
    int i = 0;
    // Four pixels at a time: three source words make four.
    for (; i + 4 <= n; i += 4, d += 16, s += 12) {
        std::uint32_t a, b, c;
        std::memcpy(&a, s, 4);
        std::memcpy(&b, s + 4, 4);
        std::memcpy(&c, s + 8, 4);
        const std::uint32_t out[4] = {a & 0xFFFFFFu, (a >> 24) | ((b & 0xFFFFu) << 8), (b >> 16) | ((c & 0xFFu) << 16),
                                      c >> 8};
        std::memcpy(d, out, 16);
    }
    for (; i < n; ++i, d += 4, s += 3) {
        const std::uint32_t v = static_cast<std::uint32_t>(s[0]) | (static_cast<std::uint32_t>(s[1]) << 8) |
                                (static_cast<std::uint32_t>(s[2]) << 16);
        std::memcpy(d, &v, 4);
    }
}

#if TSUKIMADO_X86
// Sixteen pixels at (d, s): three loads, four byte shuffles, four stores.
__attribute__((target("ssse3"))) inline void Widen16Ssse3(std::uint8_t* d, const std::uint8_t* s) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128);
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_shuffle_epi8(a, spread));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16), _mm_shuffle_epi8(_mm_alignr_epi8(b, a, 12), spread));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 32), _mm_shuffle_epi8(_mm_alignr_epi8(c, b, 8), spread));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 48), _mm_shuffle_epi8(_mm_srli_si128(c, 4), spread));
}

// A row of sixteen pixels or more ends with one more step over its last
// sixteen instead of a slow tail: it writes some pixels a second time, with
// the same bytes (source and destination never overlap).
__attribute__((target("ssse3"))) void Row24To32Ssse3(std::uint8_t* d, const std::uint8_t* s, int n) {
    if (n < 16) {
        Row24To32Portable(d, s, n);
        return;
    }
    int i = 0;
    for (; i + 16 <= n; i += 16) Widen16Ssse3(d + 4 * i, s + 3 * i);
    if (i < n) Widen16Ssse3(d + 4 * (n - 16), s + 3 * (n - 16));
}

#endif

}  // namespace

std::vector<NamedRowConversion> Row24To32Variants() {
    std::vector<NamedRowConversion> out{{"portable", Row24To32Portable}};
#if TSUKIMADO_X86
    if (__builtin_cpu_supports("ssse3")) out.push_back({"ssse3", Row24To32Ssse3});
#endif
    return out;
}

namespace {

RowConversion ChooseRow24To32() { return Row24To32Variants().back().convert; }

// 24/32-bit rows in either combination, with the four common operations.
void DirectRow(std::uint8_t* d, int dstep, const std::uint8_t* s, int sstep, int n, unsigned code) {
    switch (code) {
        case 0xCC:
            if (dstep == 4 && sstep == 3) {
                static const RowConversion widen = ChooseRow24To32();
                widen(d, s, n);
            } else {
                for (int i = 0; i < n; ++i, d += dstep, s += sstep) {
                    d[0] = s[0];
                    d[1] = s[1];
                    d[2] = s[2];
                }
            }
            break;
        case 0x88:
            for (int i = 0; i < n; ++i, d += dstep, s += sstep) {
                d[0] &= s[0];
                d[1] &= s[1];
                d[2] &= s[2];
            }
            break;
        case 0xEE:
            for (int i = 0; i < n; ++i, d += dstep, s += sstep) {
                d[0] |= s[0];
                d[1] |= s[1];
                d[2] |= s[2];
            }
            break;
        default:
            for (int i = 0; i < n; ++i, d += dstep, s += sstep) {
                d[0] ^= s[0];
                d[1] ^= s[1];
                d[2] ^= s[2];
            }
            break;
    }
}

// The palette index of pixel x of a 1-, 4- or 8-bit row.
template <int Bits>
unsigned IndexAt(const std::uint8_t* row, int x) {
    if constexpr (Bits == 8) return row[x];
    else if constexpr (Bits == 4) return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0Fu;
    else return (row[x >> 3] >> (7 - (x & 7))) & 1u;
}

// A palette row copied onto a direct one through four-byte table entries
// (the fourth byte zero). A 24-bit pixel takes all four bytes and the next
// pixel covers the spare one; the last pixel takes three.
template <int Bits>
void PaletteRowCopy(std::uint8_t* d, int dstep, const std::uint8_t* s, int sx, int n, const std::uint32_t* quad) {
    if (dstep == 4) {
        for (int x = 0; x < n; ++x) std::memcpy(d + 4 * x, &quad[IndexAt<Bits>(s, sx + x)], 4);
        return;
    }
    for (int x = 0; x + 1 < n; ++x) std::memcpy(d + 3 * x, &quad[IndexAt<Bits>(s, sx + x)], 4);
    std::memcpy(d + 3 * (n - 1), &quad[IndexAt<Bits>(s, sx + n - 1)], 3);
}

}  // namespace

// Bit i of the code is the result for pattern, source and destination bits read as the number i =
// 4p + 2s + d. An operand matters if flipping its bit changes some result, so the halves of the
// table for s = 1 and s = 0 are compared. For 0xCC they are 0x33 and 0, hence the source is used;
// for 0xF0 both are 0x30, hence it is not.
bool UsesSource(std::uint32_t rop) {
    unsigned c = Code(rop);
    return ((c >> 2) & 0x33u) != (c & 0x33u);
}

bool UsesPattern(std::uint32_t rop) {
    unsigned c = Code(rop);
    return ((c >> 4) & 0x0Fu) != (c & 0x0Fu);
}

bool UsesDestination(std::uint32_t rop) {
    unsigned c = Code(rop);
    return ((c >> 1) & 0x55u) != (c & 0x55u);
}

// Works on all 32 bits at once, so inversions also set bits above the pixel width and callers must
// mask the result before storing it.
std::uint32_t Rop3(unsigned code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    switch (code) {
        case 0xCC: return s;
        case 0x88: return s & d;
        case 0xEE: return s | d;
        case 0x66: return s ^ d;
        case 0x33: return ~s;
        case 0xF0: return p;
        case 0x55: return ~d;
        case 0x00: return 0;
        case 0xFF: return ~0u;
        default: break;
    }
    std::uint32_t r = 0;
    // Each set bit of the code adds the positions where p, s and d match its index. Code 0x5A has
    // bits 1, 3, 4 and 6 set: the first two select d without p, the others p without d, which
    // together make p ^ d.
    for (unsigned i = 0; i < 8; ++i) {
        if (!((code >> i) & 1u)) continue;
        std::uint32_t m = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        r |= m;
    }
    return r;
}

// Covers x0 up to but not including x1, with raw already in the destination's format. The 8-, 24-
// and 32-bit cases write straight into the row, so the span must lie inside the bitmap.
void FillSpan(Bitmap& dst, int y, int x0, int x1, std::uint32_t raw) {
    if (x1 <= x0) return;
    std::uint8_t* row = dst.Row(y);
    switch (dst.Bits()) {
        case 8: std::memset(row + x0, static_cast<int>(raw & 0xFF), static_cast<std::size_t>(x1 - x0)); return;
        case 24: {
            std::uint8_t* p = row + 3 * x0;
            const std::uint8_t b = static_cast<std::uint8_t>(raw), g = static_cast<std::uint8_t>(raw >> 8),
                               r = static_cast<std::uint8_t>(raw >> 16);
            for (int x = x0; x < x1; ++x, p += 3) {
                p[0] = b;
                p[1] = g;
                p[2] = r;
            }
            return;
        }
        case 32: {
            std::uint32_t v = raw & 0x00FFFFFFu;
            std::uint8_t* p = row + 4 * x0;
            for (int x = x0; x < x1; ++x, p += 4) std::memcpy(p, &v, 4);
            return;
        }
        default:
            for (int x = x0; x < x1; ++x) dst.WriteRaw(x, y, raw);
    }
}

void FillSolid(Bitmap& dst, const Rect& r, COLORREF colour) {
    std::uint32_t raw = dst.RawFromColour(colour);
    for (int y = r.top; y < r.bottom; ++y) FillSpan(dst, y, r.left, r.right, raw);
}

void FillRop(Bitmap& dst, const Rect& r, COLORREF pattern, std::uint32_t rop) {
    unsigned code = Code(rop);
    if (code == 0xF0) {
        FillSolid(dst, r, pattern);
        return;
    }
    const std::uint32_t p = dst.RawFromColour(pattern), mask = PixelMask(dst.Bits());
    // There is no source here, so 0 stands in for it. The operation acts on raw values: DSTINVERT
    // on an 8-bit pixel of 0x12 gives 0xFFFFFFED, masked to 0xED, which is another palette index
    // and not necessarily the opposite colour.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) dst.WriteRaw(x, y, Rop3(code, p, 0, dst.ReadRaw(x, y)) & mask);
}

void Blit(Bitmap& dst, const Rect& d, const Bitmap& src, int sx, int sy, std::uint32_t rop, COLORREF pattern) {
    const int w = d.Width(), h = d.Height();
    if (w <= 0 || h <= 0) return;
    const unsigned code = Code(rop);
    const bool same = &src == &dst;
    // Overlapping rows inside one bitmap: walk away from the overlap.
    const bool upward = same && d.top > sy;
    const bool simple = code == 0xCC || code == 0x88 || code == 0xEE || code == 0x66;

    auto rowIndex = [&](int i) { return upward ? h - 1 - i : i; };

    if (simple && SameFormat(src, dst) && src.Bits() >= 8) {
        const int bpp = src.Bits() / 8;
        const std::size_t n = static_cast<std::size_t>(w) * bpp;
        const auto dstRows = RowsOf(dst, d.left, d.top, bpp);
        const auto srcRows = RowsOf(src, sx, sy, bpp);
        for (int i = 0; i < h; ++i) {
            int r = rowIndex(i);
            std::uint8_t* dp = dstRows(r);
            const std::uint8_t* sp = srcRows(r);
            switch (code) {
                case 0xCC: std::memmove(dp, sp, n); break;
                case 0x88: BytewiseRow(dp, sp, n, [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a & b); }); break;
                case 0xEE: BytewiseRow(dp, sp, n, [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a | b); }); break;
                default: BytewiseRow(dp, sp, n, [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a ^ b); }); break;
            }
        }
        return;
    }
    if (simple && Direct(src) && Direct(dst) && !same) {
        const int ds = dst.Bits() / 8, ss = src.Bits() / 8;
        const auto dstRows = RowsOf(dst, d.left, d.top, ds);
        const auto srcRows = RowsOf(src, sx, sy, ss);
        for (int r = 0; r < h; ++r) DirectRow(dstRows(r), ds, srcRows(r), ss, w, code);
        return;
    }

    if (simple && src.Bits() <= 8 && Direct(dst) && !same) {
        // Palette or mask source onto direct colour: a table per index.
        std::uint8_t lut[256][3];
        for (int i = 0; i < (1 << src.Bits()); ++i) {
            std::uint32_t raw = dst.RawFromColour(src.ColourFromRaw(static_cast<std::uint32_t>(i)));
            lut[i][0] = static_cast<std::uint8_t>(raw);
            lut[i][1] = static_cast<std::uint8_t>(raw >> 8);
            lut[i][2] = static_cast<std::uint8_t>(raw >> 16);
        }
        const int ds = dst.Bits() / 8;
        const int sbits = src.Bits();
        const bool blackWhite = sbits == 1 && std::memcmp(lut[0], "\0\0\0", 3) == 0 &&
                                std::memcmp(lut[1], "\xFF\xFF\xFF", 3) == 0;
        if (blackWhite && code == 0x88) {
            // A transparency mask: white keeps the destination, black clears it.
            for (int r = 0; r < h; ++r) {
                const std::uint8_t* sp = src.Row(sy + r);
                std::uint8_t* dp = dst.Row(d.top + r) + static_cast<std::ptrdiff_t>(d.left) * ds;
                int x = 0;
                while (x < w) {
                    const int sxx = sx + x;
                    int run = 1;
                    const bool keep = (sp[sxx >> 3] >> (7 - (sxx & 7))) & 1u;
                    const std::uint8_t same = keep ? 0xFF : 0x00;
                    while (x + run < w) {
                        const int pos = sxx + run;
                        if ((pos & 7) == 0 && x + run + 8 <= w && sp[pos >> 3] == same) {
                            run += 8;  // a whole mask byte of the same kind
                            continue;
                        }
                        if ((((sp[pos >> 3] >> (7 - (pos & 7))) & 1u) != 0) != keep) break;
                        ++run;
                    }
                    if (!keep) std::memset(dp + static_cast<std::ptrdiff_t>(x) * ds, 0, static_cast<std::size_t>(run) * ds);
                    x += run;
                }
            }
            return;
        }
        if (code == 0xCC) {
            std::uint32_t quad[256];
            for (int i = 0; i < (1 << sbits); ++i) quad[i] = lut[i][0] | lut[i][1] << 8 | lut[i][2] << 16;
            auto copy = sbits == 8 ? PaletteRowCopy<8> : sbits == 4 ? PaletteRowCopy<4> : PaletteRowCopy<1>;
            for (int r = 0; r < h; ++r)
                copy(dst.Row(d.top + r) + static_cast<std::ptrdiff_t>(d.left) * ds, ds, src.Row(sy + r), sx, w, quad);
            return;
        }
        for (int r = 0; r < h; ++r) {
            const std::uint8_t* sp = src.Row(sy + r);
            std::uint8_t* dp = dst.Row(d.top + r) + static_cast<std::ptrdiff_t>(d.left) * ds;
            for (int x = 0; x < w; ++x, dp += ds) {
                const int sxx = sx + x;
                unsigned idx = sbits == 8 ? sp[sxx]
                               : sbits == 4 ? ((sxx & 1) ? (sp[sxx >> 1] & 0x0Fu) : (sp[sxx >> 1] >> 4))
                                            : ((sp[sxx >> 3] >> (7 - (sxx & 7))) & 1u);
                const std::uint8_t* c = lut[idx];
                switch (code) {
                    case 0xCC: dp[0] = c[0]; dp[1] = c[1]; dp[2] = c[2]; if (ds == 4) dp[3] = 0; break;
                    case 0x88: dp[0] &= c[0]; dp[1] &= c[1]; dp[2] &= c[2]; break;
                    case 0xEE: dp[0] |= c[0]; dp[1] |= c[1]; dp[2] |= c[2]; break;
                    default: dp[0] ^= c[0]; dp[1] ^= c[1]; dp[2] ^= c[2]; break;
                }
            }
        }
        return;
    }

    Converter convert(src, dst);
    const std::uint32_t p = UsesPattern(rop) ? dst.RawFromColour(pattern) : 0;
    const std::uint32_t mask = PixelMask(dst.Bits());
    std::vector<std::uint32_t> buffer(static_cast<std::size_t>(w));
    for (int i = 0; i < h; ++i) {
        int r = rowIndex(i);
        for (int x = 0; x < w; ++x) buffer[x] = convert(src.ReadRaw(sx + x, sy + r));
        const int y = d.top + r;
        if (code == 0xCC) {
            for (int x = 0; x < w; ++x) dst.WriteRaw(d.left + x, y, buffer[x]);
        } else {
            for (int x = 0; x < w; ++x)
                dst.WriteRaw(d.left + x, y, Rop3(code, p, buffer[x], dst.ReadRaw(d.left + x, y)) & mask);
        }
    }
}

namespace {

// Each mask byte's eight bits as bytes of 0 or 0xFF, three and four a pixel.
struct SpreadTables {
    std::uint8_t three[256][24];
    std::uint8_t four[256][32];
    SpreadTables() {
        for (int v = 0; v < 256; ++v)
            for (int k = 0; k < 8; ++k) {
                // Mask byte 0x80 yields 0xFF for the first pixel's three or four bytes and zeros
                // for the other seven pixels.
                const std::uint8_t b = (v & (0x80 >> k)) ? 0xFF : 0x00;
                std::memset(&three[v][3 * k], b, 3);
                std::memset(&four[v][4 * k], b, 4);
            }
    }
};
const SpreadTables kSpread;

// __restrict promises that the rows do not overlap, so the compiler may combine many bytes at a
// time. MaskedBlit keeps the promise by sending the cases where dst is also src or mask to Blit.
void CombineRow(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, const std::uint8_t* __restrict m,
                std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) d[i] = static_cast<std::uint8_t>(s[i] | (d[i] & m[i]));
}

// Whether bits [from, from + n) of a row, the first the top bit of its byte, are all clear.
bool NoBitSet(const std::uint8_t* row, int from, int n) {
    const int last = from + n - 1;
    const int first = from >> 3, lastByte = last >> 3;
    // head drops the bits before the range and tail those after it. For from = 10 and n = 4 they
    // are 0x3F and 0xFC, which leave 0x3C, the bits of columns 10 to 13 in byte 1. n must be at
    // least 1.
    const unsigned head = 0xFFu >> (from & 7), tail = (0xFF00u >> ((last & 7) + 1)) & 0xFFu;
    if (first == lastByte) return (row[first] & head & tail) == 0;
    if (row[first] & head || row[lastByte] & tail) return false;
    for (int b = first + 1; b < lastByte; ++b)
        if (row[b]) return false;
    return true;
}

}  // namespace

void MaskedBlit(Bitmap& dst, const Rect& d, const Bitmap& src, const Bitmap& mask, int sx, int sy) {
    const int w = d.Width(), h = d.Height();
    if (w <= 0 || h <= 0) return;
    const bool blackWhite = mask.Bits() == 1 && (mask.ColourFromRaw(0) & 0xFFFFFF) == 0 &&
                            (mask.ColourFromRaw(1) & 0xFFFFFF) == 0xFFFFFF;
    if (!blackWhite || !Direct(src) || src.Bits() != dst.Bits() || &src == &dst || &mask == &dst) {
        Blit(dst, d, mask, sx, sy, SRCAND, 0);
        Blit(dst, d, src, sx, sy, SRCPAINT, 0);
        return;
    }
    // A set mask bit keeps the destination (AND white) before the OR, a
    // clear one blackens it: per byte d = s | (d & m), m spread from the
    // mask bits eight pixels at a time.
    const int bpp = src.Bits() / 8;
    const int maskBytes = (mask.Width() + 7) / 8;
    constexpr int kChunk = 256;  // pixels spread at a time, a multiple of eight
    std::uint8_t spread[kChunk * 4];
    const auto maskRows = RowsOf(mask, 0, sy, 0);
    const auto srcRows = RowsOf(src, sx, sy, bpp);
    const auto dstRows = RowsOf(dst, d.left, d.top, bpp);
    for (int r = 0; r < h; ++r) {
        const std::uint8_t* mp = maskRows(r);
        const std::uint8_t* sp = srcRows(r);
        std::uint8_t* dp = dstRows(r);
        if (NoBitSet(mp, sx, w)) {
            std::memcpy(dp, sp, static_cast<std::size_t>(w) * bpp);  // an opaque row
            continue;
        }
        auto eightAt = [&](int pos) -> unsigned {
            const int byte = pos >> 3, shift = pos & 7;
            unsigned v = static_cast<unsigned>(mp[byte]) << 8;
            if (shift && byte + 1 < maskBytes) v |= mp[byte + 1];
            return (v >> (8 - shift)) & 0xFFu;
        };
        for (int x0 = 0; x0 < w; x0 += kChunk) {
            const int end = std::min(w, x0 + kChunk);
            std::uint8_t* m = spread;
            if (bpp == 3) {
                for (int x = x0; x < end; x += 8, m += 24) std::memcpy(m, kSpread.three[eightAt(sx + x)], 24);
            } else {
                for (int x = x0; x < end; x += 8, m += 32) std::memcpy(m, kSpread.four[eightAt(sx + x)], 32);
            }
            const std::size_t at = static_cast<std::size_t>(x0) * bpp;
            CombineRow(dp + at, sp + at, spread, static_cast<std::size_t>(end - x0) * bpp);
        }
    }
}

namespace {

struct Tap {
    int index;
    float weight;
};

// For each destination position i in [0, dn), the source positions its
// area covers in [s0, s0 + sn) with their share, clamped to [0, limit):
// taps[first[i]] .. taps[first[i + 1] - 1].
struct Taps {
    std::vector<Tap> taps;
    std::vector<int> first;
};

// Shrinking 3 pixels to 2 gives a scale of 1.5: position 0 takes source 0 with weight 0.667 and
// source 1 with 0.333, and position 1 takes source 1 with 0.333 and source 2 with 0.667. Each
// position's weights add up to 1 within rounding, so brightness is kept.
Taps AreaTaps(int dn, int s0, int sn, int limit) {
    Taps t;
    t.first.reserve(static_cast<std::size_t>(dn) + 1);
    const double scale = static_cast<double>(sn) / dn;
    for (int i = 0; i < dn; ++i) {
        t.first.push_back(static_cast<int>(t.taps.size()));
        double a = i * scale, b = (i + 1) * scale;
        int k0 = static_cast<int>(std::floor(a)), k1 = static_cast<int>(std::ceil(b));
        for (int k = k0; k < k1; ++k) {
            double lo = std::max(a, static_cast<double>(k)), hi = std::min(b, static_cast<double>(k + 1));
            if (hi <= lo) continue;
            // Clamping the index but not the weight repeats the edge pixel for areas outside the
            // bitmap.
            t.taps.push_back({std::clamp(s0 + k, 0, limit - 1), static_cast<float>((hi - lo) / scale)});
        }
    }
    // The closing entry lets the last position find the end of its taps like the others.
    t.first.push_back(static_cast<int>(t.taps.size()));
    return t;
}

}  // namespace

void Stretch(Bitmap& dst, const Rect& d, const Rect& visible, const Bitmap& src, const Rect& s, std::uint32_t rop,
             COLORREF pattern, bool halftone) {
    Rect v = visible.Intersect(d);
    if (v.IsEmpty() || s.IsEmpty()) return;
    const unsigned code = Code(rop);
    const int dw = d.Width(), dh = d.Height(), sw = s.Width(), sh = s.Height();
    const std::uint32_t p = UsesPattern(rop) ? dst.RawFromColour(pattern) : 0;
    const std::uint32_t mask = PixelMask(dst.Bits());
    auto put = [&](int x, int y, std::uint32_t raw) {
        if (code == 0xCC) dst.WriteRaw(x, y, raw);
        else dst.WriteRaw(x, y, Rop3(code, p, raw, dst.ReadRaw(x, y)) & mask);
    };

    if (!halftone) {
        Converter convert(src, dst);
        std::vector<int> cols(static_cast<std::size_t>(v.Width()));
        for (int x = v.left; x < v.right; ++x)
            cols[x - v.left] = std::clamp(s.left + static_cast<int>(static_cast<long long>(x - d.left) * sw / dw), 0,
                                          src.Width() - 1);
        for (int y = v.top; y < v.bottom; ++y) {
            int syy = std::clamp(s.top + static_cast<int>(static_cast<long long>(y - d.top) * sh / dh), 0, src.Height() - 1);
            for (int x = v.left; x < v.right; ++x) put(x, y, convert(src.ReadRaw(cols[x - v.left], syy)));
        }
        return;
    }

    const Taps xt = AreaTaps(dw, s.left, sw, src.Width());
    const Taps yt = AreaTaps(dh, s.top, sh, src.Height());
    // The source columns and rows that the visible part reads.
    auto span = [](const Taps& t, int from, int to, int* lo, int* hi) {
        *lo = std::numeric_limits<int>::max();
        *hi = 0;
        for (int k = t.first[static_cast<std::size_t>(from)]; k < t.first[static_cast<std::size_t>(to)]; ++k) {
            *lo = std::min(*lo, t.taps[static_cast<std::size_t>(k)].index);
            *hi = std::max(*hi, t.taps[static_cast<std::size_t>(k)].index + 1);
        }
    };
    int c0, c1, r0, r1;
    span(xt, v.left - d.left, v.right - d.left, &c0, &c1);
    span(yt, v.top - d.top, v.bottom - d.top, &r0, &r1);
    if (c1 <= c0 || r1 <= r0) return;
    const std::size_t cols = static_cast<std::size_t>(c1 - c0);
    // A palette source's colours as the three channels summed below.
    std::vector<float> lut;
    const int sbits = src.Bits();
    const bool palette = sbits == 1 || sbits == 4 || sbits == 8;
    if (palette) {
        lut.resize(256 * 3);
        for (int i = 0; i < 256; ++i) {
            const COLORREF c = src.ColourFromRaw(static_cast<std::uint32_t>(i));
            lut[3 * i] = static_cast<float>(GetRValue(c));
            lut[3 * i + 1] = static_cast<float>(GetGValue(c));
            lut[3 * i + 2] = static_cast<float>(GetBValue(c));
        }
    }
    auto paletteRow = [&](auto bits, const std::uint8_t* p, float* out) {
        for (int k = c0; k < c1; ++k, out += 3)
            std::memcpy(out, &lut[3 * IndexAt<decltype(bits)::value>(p, k)], 3 * sizeof(float));
    };
    // Converted source rows, kept for the rows that more than one
    // destination row reads; the whole block when it is small.
    const bool whole = cols * static_cast<std::size_t>(r1 - r0) <= (1u << 20);
    std::vector<float> colours(cols * 3 * (whole ? static_cast<std::size_t>(r1 - r0) : 1));
    int cachedRow = -1;
    auto convertRow = [&](int row, float* out) {
        if (Direct(src)) {
            const int step = src.Bits() / 8;
            const std::uint8_t* p = src.Row(row) + static_cast<std::ptrdiff_t>(c0) * step;
            for (int k = c0; k < c1; ++k, out += 3, p += step) {
                out[0] = p[2];
                out[1] = p[1];
                out[2] = p[0];
            }
            return;
        }
        if (palette) {
            const std::uint8_t* p = src.Row(row);
            if (sbits == 1) paletteRow(std::integral_constant<int, 1>{}, p, out);
            else if (sbits == 4) paletteRow(std::integral_constant<int, 4>{}, p, out);
            else paletteRow(std::integral_constant<int, 8>{}, p, out);
            return;
        }
        for (int k = c0; k < c1; ++k, out += 3) {
            const COLORREF c = src.ColourFromRaw(src.ReadRaw(k, row));
            out[0] = static_cast<float>(GetRValue(c));
            out[1] = static_cast<float>(GetGValue(c));
            out[2] = static_cast<float>(GetBValue(c));
        }
    };
    if (whole)
        for (int row = r0; row < r1; ++row) convertRow(row, &colours[static_cast<std::size_t>(row - r0) * cols * 3]);
    auto rowColours = [&](int row) -> const float* {
        if (whole) return &colours[static_cast<std::size_t>(row - r0) * cols * 3];
        if (row != cachedRow) {
            convertRow(row, colours.data());
            cachedRow = row;
        }
        return colours.data();
    };

    std::vector<float> acc(static_cast<std::size_t>(v.Width()) * 3);
    Quantiser quantise(dst);
    for (int y = v.top; y < v.bottom; ++y) {
        std::fill(acc.begin(), acc.end(), 0.0f);
        const int yi = y - d.top;
        for (int ky = yt.first[static_cast<std::size_t>(yi)]; ky < yt.first[static_cast<std::size_t>(yi) + 1]; ++ky) {
            const Tap& ty = yt.taps[static_cast<std::size_t>(ky)];
            const float* rc = rowColours(ty.index);
            float* a = acc.data();
            for (int x = v.left; x < v.right; ++x, a += 3) {
                const int xi = x - d.left;
                for (int kx = xt.first[static_cast<std::size_t>(xi)]; kx < xt.first[static_cast<std::size_t>(xi) + 1]; ++kx) {
                    const Tap& tx = xt.taps[static_cast<std::size_t>(kx)];
                    const float w = tx.weight * ty.weight;
                    const float* c = rc + static_cast<std::size_t>(tx.index - c0) * 3;
                    a[0] += w * c[0];
                    a[1] += w * c[1];
                    a[2] += w * c[2];
                }
            }
        }
        const float* a = acc.data();
        auto ch = [](float f) { return static_cast<std::uint8_t>(std::clamp(static_cast<int>(f + 0.5f), 0, 255)); };
        if (Direct(dst) && (code == 0xCC || code == 0x88 || code == 0xEE)) {
            const int step = dst.Bits() / 8;
            std::uint8_t* p = dst.Row(y) + static_cast<std::ptrdiff_t>(v.left) * step;
            for (int x = v.left; x < v.right; ++x, a += 3, p += step) {
                const std::uint8_t b = ch(a[2]), g = ch(a[1]), r = ch(a[0]);
                if (code == 0xCC) {
                    p[0] = b;
                    p[1] = g;
                    p[2] = r;
                } else if (code == 0x88) {
                    p[0] &= b;
                    p[1] &= g;
                    p[2] &= r;
                } else {
                    p[0] |= b;
                    p[1] |= g;
                    p[2] |= r;
                }
            }
            continue;
        }
        for (int x = v.left; x < v.right; ++x, a += 3) put(x, y, quantise(Rgb(ch(a[0]), ch(a[1]), ch(a[2]))));
    }
}

}  // namespace tsukimado::raster
