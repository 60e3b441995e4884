#include "gfx/DibImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "gfx/DefaultColours.h"
#include "gfx/Screen.h"
#include "util/FileUtil.h"
#include "util/Resources.h"
#include "util/SaveReport.h"

namespace tsukimado {
namespace {

// Draws with a temporary font selected (when it could be made), the colour
// set unless it is -1, and a transparent background; the font goes again
// before the device context's group continues.
template <class Draw>
auto DrawInTemporaryFont(DibDC& dc, CFont& font, bool made, int colour, Draw draw) {
    // The font has to leave the context before the caller's CFont goes out of scope, so the old
    // one is selected again right after drawing. When no font was made, the text appears in the
    // font already selected. Text colour and background mode are not put back: a temporary context
    // takes them with it, but in an open group they stay changed. The draw callable must return a
    // value, hence the lambdas that end in return 0.
    CFont* previous = made ? dc.SelectFont(&font) : nullptr;
    if (colour != -1) dc.SetTextColor(static_cast<COLORREF>(colour));
    dc.SetBkMode(TRANSPARENT);
    auto result = draw();
    if (made) dc.SelectFont(previous);
    return result;
}

// A face name as the font record takes it (at most 31 characters).
std::string_view FaceName(std::string_view face) { return face.substr(0, std::min<std::size_t>(face.size(), 31 * 3)); }

// A 40-byte header and 256 colour entries of four bytes: 40 + 1024 = 1064.
constexpr std::size_t kInfoBlock = 1064;
// Room for the largest header (124 bytes), 256 entries and three masks.
constexpr std::size_t kInfoCopy = 124 + 1024 + 16;

bool ValidDepth(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Gives 256 for 8 bits, 65536 for 16 and 16777216 for 24. For 32 bits the shift would overflow an
// int, so the largest int stands in. BuildPalette only asks whether the count is above 256.
int FullColourCount(int bits) {
    if (bits <= 8) return 1 << bits;
    return bits >= 31 ? std::numeric_limits<int>::max() : 1 << bits;
}

// Colour entries (or mask bytes) that follow a header of this layout, or -1
// for a layout that cannot be read.
long TableBytes(const BitmapInfoHeader& h) {
    // Callers use a non-negative result to size copies into a kInfoCopy block, so the limits here
    // are what keep those copies inside it: at most 124 header bytes and 1024 table bytes.
    if (h.biSize < 40 || h.biSize > 124 || !ValidDepth(h.biBitCount)) return -1;
    if (h.biBitCount <= 8) {
        if (h.biCompression != BI_RGB) return -1;
        // A used count of 0, or one above the depth's maximum, means a full table. With 8 bits,
        // biClrUsed 16 gives 64 bytes, while 0 or 300 gives 1024.
        std::uint32_t full = 1u << h.biBitCount;
        std::uint32_t n = (h.biClrUsed >= 1 && h.biClrUsed <= full) ? h.biClrUsed : full;
        return static_cast<long>(n) * 4;
    }
    // Three 4-byte masks follow a plain 40-byte header (12 bytes). Headers of 52 bytes or more
    // hold the masks inside themselves, so nothing follows; sizes between the two are refused.
    if (h.biCompression == BI_BITFIELDS) {
        if (h.biBitCount != 16 && h.biBitCount != 32) return -1;
        if (h.biSize == 40) return 12;
        return h.biSize >= 52 ? 0 : -1;
    }
    return h.biCompression == BI_RGB ? 0 : -1;
}

// Checks a header's size fields; the pixel byte count, or -1.
long long PixelBytes(const BitmapInfoHeader& h) {
    // Both sides are widened before the sign is turned, because the lowest 32-bit height has no
    // positive counterpart in 32 bits. A negative height marks a top-down picture and counts by
    // its magnitude; zero in either direction is refused.
    long long w = h.biWidth;
    long long ht = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
    if (w <= 0 || ht <= 0 || w > Bitmap::kMaxSide || ht > Bitmap::kMaxSide) return -1;
    long long bytes = DibStride(w, h.biBitCount) * ht;
    return bytes > Bitmap::kMaxBytes ? -1 : bytes;
}

// Copies pixel rows into a bitmap; a top-down source is turned bottom-up.
void CopyPixels(Bitmap& bm, const std::uint8_t* pixels, bool topDown) {
    // The source must hold ImageSize() bytes with the same padded stride as the bitmap; nothing is
    // checked here. Bottom-up rows already lie in the bitmap's memory order and go over in one
    // block, while top-down rows are placed one by one through Row.
    const std::size_t stride = static_cast<std::size_t>(bm.Stride());
    if (!topDown) {
        std::memcpy(bm.Pixels(), pixels, bm.ImageSize());
        return;
    }
    for (int y = 0; y < bm.Height(); ++y) std::memcpy(bm.Row(y), pixels + stride * static_cast<std::size_t>(y), stride);
}

// Copies the bytes instead of casting the pointer, since file fields and pixels need not be
// aligned for T: the pixel offset of a bitmap file, for instance, sits at byte 10.
template <typename T>
T ReadAt(const std::uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

// --- helpers outside the class ---------------------------------------------

BOOL MakeBitmapInfo(int bits, std::unique_ptr<std::uint8_t[]>* block, std::size_t* size, int width, int height) {
    std::unique_ptr<std::uint8_t[]> b(new (std::nothrow) std::uint8_t[kInfoBlock]());
    if (!b) return 0;
    // This first value is what the caller sees if the depth turns out to be unsupported; on
    // success it is replaced by the bytes in use. The block itself is handed over only on success.
    if (size) *size = kInfoBlock;
    // Depth 0 asks for the screen's depth. This must come before the header is filled, because the
    // depth field, the colour count and the table all derive from it.
    if (bits == 0) bits = kScreenBitsPerPixel;
    auto* h = reinterpret_cast<BitmapInfoHeader*>(b.get());
    h->biSize = 40;
    h->biWidth = width;
    h->biHeight = height;
    h->biPlanes = 1;
    h->biBitCount = static_cast<std::uint16_t>(bits);
    h->biCompression = BI_RGB;
    h->biClrUsed = (bits >= 1 && bits <= 8) ? (1u << bits) : 0;
    std::size_t used = 0;
    if (bits > 16 && (bits == 24 || bits == 32)) {
        used = 40;
    } else if (bits == 16) {
        h->biCompression = BI_BITFIELDS;
        // The usual 5-6-5 split: red in the top five bits, green in the middle six, blue in the
        // low five.
        const std::uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
        std::memcpy(b.get() + 40, masks, sizeof masks);
        used = 104;
    } else if (bits == 1 || bits == 4 || bits == 8) {
        // The table takes 4 << bits bytes: 8 for 1 bit, 64 for 4 bits and 1024 for 8 bits. The
        // last case fills the 1064-byte block exactly, and the sizes reported are 48, 104 and
        // 1064.
        std::memcpy(b.get() + 40, DefaultColourTable(bits), static_cast<std::size_t>(4) << bits);
        used = 40 + (static_cast<std::size_t>(4) << bits);
        if (bits == 4) used = 104;
        if (bits == 1) used = 48;
    } else {
        return 0;
    }
    if (size) *size = used;
    if (block) *block = std::move(b);
    return 1;
}

// Lays out header, colour table or masks, and pixels in one block, the form CreateFromPackedDib
// reads back. The height is written as positive, so the rows count as bottom-up. A null bitmap
// gives an empty vector.
std::vector<std::uint8_t> DibFromBitmap(HBITMAP bitmap) {
    std::vector<std::uint8_t> out;
    if (!bitmap) return out;
    const int bits = bitmap->Bits();
    BitmapInfoHeader h{};
    h.biSize = 40;
    h.biWidth = bitmap->Width();
    h.biHeight = bitmap->Height();
    h.biPlanes = 1;
    h.biBitCount = static_cast<std::uint16_t>(bits);
    h.biCompression = bits == 16 ? BI_BITFIELDS : BI_RGB;
    h.biSizeImage = static_cast<std::uint32_t>(bitmap->ImageSize());
    h.biXPelsPerMeter = h.biYPelsPerMeter = 3780;  // 96 dpi
    h.biClrUsed = bits <= 8 ? static_cast<std::uint32_t>(bitmap->ColourCount()) : 0;
    // Up to 8 bits a colour table follows the header, at 16 bits the three masks, at 24 and 32
    // bits nothing. An 8-bit picture of 10 by 10 with 256 colours takes 40 + 1024 + 12 * 10 = 1184
    // bytes, each row being padded from 10 to 12.
    std::size_t table = bits <= 8 ? static_cast<std::size_t>(bitmap->ColourCount()) * 4 : bits == 16 ? 12 : 0;
    out.resize(40 + table + bitmap->ImageSize());
    std::memcpy(out.data(), &h, 40);
    if (bits <= 8) {
        std::memcpy(out.data() + 40, bitmap->Colours(), table);
    } else if (bits == 16) {
        const std::uint32_t masks[3] = {bitmap->RedMask(), bitmap->GreenMask(), bitmap->BlueMask()};
        std::memcpy(out.data() + 40, masks, 12);
    }
    std::memcpy(out.data() + 40 + table, bitmap->Pixels(), bitmap->ImageSize());
    return out;
}

// Key -1 keeps the pixels as they were, since setting a key would blacken some. DetachBitmap takes
// the bitmap out before temp is destroyed, so the caller owns the result and must delete it; null
// means the block could not be read.
HBITMAP DdbFromPackedDib(const void* block, std::size_t size) {
    DibImage temp;
    if (!temp.CreateFromPackedDib(block, size, -1)) return nullptr;
    return temp.DetachBitmap();
}

std::vector<TilePiece> TilePlan(int x, int y, int w, int h, int sx, int sy, int imageWidth, int imageHeight) {
    std::vector<TilePiece> out;
    if (w <= 0 || h <= 0 || imageWidth <= 0 || imageHeight <= 0) return out;
    // An offset outside the image would never finish a row; fold it in.
    sx = ((sx % imageWidth) + imageWidth) % imageWidth;
    // The remainder of a negative number is negative in C++, so the size is added and the
    // remainder taken again: -3 with a size of 10 becomes 7. With the offset inside the image,
    // every piece is at least one pixel long and the loops below end.
    sy = ((sy % imageHeight) + imageHeight) % imageHeight;
    // Only the first row and column start at the offset; later ones start at 0, and the last is
    // cut to what remains. For w = 25, an image 10 wide and sx = 3, the column widths are 7, 10
    // and 8, read from 3, 0 and 0.
    for (int rows = 0, j = 0; rows < h; ++j) {
        int th = j == 0 ? std::min(imageHeight - sy, h) : std::min(imageHeight, h - rows);
        int fromY = j == 0 ? sy : 0;
        for (int cols = 0, i = 0; cols < w; ++i) {
            int tw = i == 0 ? std::min(imageWidth - sx, w) : std::min(imageWidth, w - cols);
            int fromX = i == 0 ? sx : 0;
            out.push_back({x + cols, y + rows, tw, th, fromX, fromY});
            cols += tw;
        }
        rows += th;
    }
    return out;
}

std::vector<StretchPiece> StretchTilePlan(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                                          int screenWidth, int screenHeight) {
    std::vector<StretchPiece> out;
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return out;
    // A source that fits the screen in both directions goes in one piece. Negative sizes pass this
    // test too and reach StretchBlt as given.
    if (sw <= screenWidth && sh <= screenHeight) {
        out.push_back({dx, dy, dw, dh, sx, sy, sw, sh});
        return out;
    }
    // Source and target are cut into the same n by m grid, so piece i of one belongs to piece i of
    // the other. With a source 2500 wide and a screen 1000 wide, n is 3 and stw is 2500 / 3 + 1 =
    // 834; the last piece is 2500 % 834 = 832, and 834 + 834 + 832 makes 2500.
    const int n = (sw + screenWidth - 1) / screenWidth, m = (sh + screenHeight - 1) / screenHeight;
    const int stw = sw / n + 1, sth = sh / m + 1, dtw = dw / n + 1, dth = dh / m + 1;
    auto last = [](int total, int tile) {
        int r = total % tile;
        return r == 0 ? tile : r;
    };
    for (int j = 0; j < m; ++j) {
        const bool lastRow = j == m - 1;
        const int s_h = lastRow ? last(sh, sth) : sth, d_h = lastRow ? last(dh, dth) : dth;
        for (int i = 0; i < n; ++i) {
            const bool lastCol = i == n - 1;
            const int s_w = lastCol ? last(sw, stw) : stw, d_w = lastCol ? last(dw, dtw) : dtw;
            out.push_back({dx + i * dtw, dy + j * dth, d_w, d_h, sx + i * stw, sy + j * sth, s_w, s_h});
        }
    }
    return out;
}

// --- DibDC -----------------------------------------------------------------

DibDC::DibDC(DibImage& image) : DibDC(image, image.heldDC_ ? Way::Borrowed : Way::Own) {}

// Borrowing moves the handle out of the held context instead of sharing it, so one object has it
// at a time. If the handle is already lent, as in a drawing call made from within another, the
// held context has none to give and a fresh one is built instead; that one does not see the
// group's colours or selections.
DibDC::DibDC(DibImage& image, Way way) {
    DibDC* held = image.heldDC_.get();
    if (way == Way::Borrowed && held && held->m_hDC) {
        m_hDC = held->m_hDC;
        held->m_hDC = nullptr;
        lender_ = held;
        owns_ = false;
        ownsHandle_ = false;
    } else {
        CreateCompatibleDC(nullptr);
        // The state is saved before the image is selected, so that RestoreDC in the destructor
        // returns to a context without it.
        savedState_ = SaveDC();
        SelectBitmap(&image);
        owns_ = true;
    }
    // Runs for a borrowed context as well, so each drawing call of a group starts in MM_TEXT
    // whatever mapping mode an earlier one chose.
    SetMapMode(MM_TEXT);
}

// An own context gives back its remembered selections, restores the saved state and is then
// deleted. A borrowed one undoes nothing: the handle returns to its lender with everything still
// selected, which is how a group keeps its font or pen between calls. Clearing m_hDC leaves the
// base destructor no handle.
DibDC::~DibDC() {
    if (owns_) {
        PutBack(bitmap_);
        PutBack(pen_);
        PutBack(brush_);
        PutBack(font_);
        RestoreDC(savedState_);
        DeleteDC();
    } else if (lender_) {
        lender_->m_hDC = m_hDC;
        m_hDC = nullptr;
    }
}

// Selects the first, original object again before the new one, so the slot keeps holding the
// original however many selections follow. With A in the context, selecting B and then C on the
// same DibDC returns A both times. The separate valid flag is needed because the original may
// itself be null.
template <class T>
T* DibDC::SelectRemembered(Remembered<T>& slot, T* object) {
    if (slot.valid) CDC::SelectObject(slot.previous);
    slot.valid = true;
    slot.previous = CDC::SelectObject(object);
    return slot.previous;
}

CFont* DibDC::SelectFont(CFont* font) { return SelectRemembered(font_, font); }
CPen* DibDC::SelectPen(CPen* pen) { return SelectRemembered(pen_, pen); }
CBrush* DibDC::SelectBrush(CBrush* brush) { return SelectRemembered(brush_, brush); }
CBitmap* DibDC::SelectBitmap(CBitmap* bitmap) { return SelectRemembered(bitmap_, bitmap); }

// Goes past the remembered slots. In an own context it is RestoreDC that undoes such a selection;
// in a borrowed one it stays for the rest of the group.
CGdiObject* DibDC::SelectObject(CGdiObject* object) { return CDC::SelectObject(object); }

// --- DibImage: construction ------------------------------------------------

DibImage::DibImage() { ResetFields(); }

// A constructor has no result to return, so a failed creation or load shows only in the object: it
// is left without a bitmap.
DibImage::DibImage(int bits, int width, int height, int key) {
    ResetFields();
    Create(bits, width, height, key);
}

DibImage::DibImage(const void*, int resourceId, int key) {
    ResetFields();
    LoadResourceBitmap(resourceId, key);
}

DibImage::DibImage(HBITMAP handle, int key) {
    ResetFields();
    AttachBitmap(handle, key);
}

DibImage::DibImage(const void* packedDib, std::size_t size, int key) {
    ResetFields();
    AttachBitmap(packedDib, size, key);
}

DibImage::~DibImage() { Release(); }

// Meant for objects under construction. It sets handle_ to null without deleting or detaching
// anything, so on an image that already has a bitmap it would lose the pointer; Release is the
// call for that case.
void DibImage::ResetFields() {
    handle_ = nullptr;
    info_ = nullptr;
    bits_ = nullptr;
    heldDC_.reset();
    mask_.DeleteObject();
    colourKey_ = -1;
    modeText_.clear();
}

BOOL DibImage::TakeBitmap(std::unique_ptr<Bitmap> bitmap) {
    if (!bitmap) return 0;
    // From here handle_ is a plain owning pointer that Release must free. bits_ points into the
    // bitmap's own memory, so it is valid only as long as the bitmap is.
    handle_ = bitmap.release();
    desc_ = handle_->Describe();
    width_ = desc_.bmWidth;
    height_ = desc_.bmHeight;
    bits_ = static_cast<std::uint8_t*>(desc_.bmBits);
    return 1;
}

BOOL DibImage::Create(int bits, int width, int height, int key) {
    std::unique_ptr<std::uint8_t[]> block;
    if (!MakeBitmapInfo(bits, &block, nullptr, width, height)) {
        // CreateFromInfo would have emptied the image, but it is not reached for an unsupported
        // depth; releasing here makes both failures leave the same empty state.
        Release();
        return 0;
    }
    return CreateFromInfo(reinterpret_cast<const BitmapInfo*>(block.get()), nullptr, key);
}

BOOL DibImage::CreateFromInfo(const BitmapInfo* info, const void* pixels, int key) {
    // The old contents go first, so info and pixels must not point into this image. Every failure
    // after this leaves it empty.
    Release();
    if (!info) return 0;
    const BitmapInfoHeader& h = info->bmiHeader;
    long table = TableBytes(h);
    if (table < 0 || PixelBytes(h) < 0) return 0;
    const int bits = h.biBitCount;
    // Here the count follows the table actually supplied: an 8-bit header with biClrUsed 16 gives
    // 16 colours, not 256.
    colourCount_ = bits < 16 ? static_cast<int>(table / 4) : FullColourCount(bits);

    std::unique_ptr<std::uint8_t[]> copy(new (std::nothrow) std::uint8_t[kInfoCopy]());
    if (!copy) return 0;
    std::memcpy(copy.get(), info, h.biSize + static_cast<std::size_t>(table));
    auto* stored = reinterpret_cast<BitmapInfo*>(copy.get());

    std::unique_ptr<Bitmap> bm = Bitmap::Create(stored);
    if (!bm) return 0;
    // The bitmap stores its rows bottom-up, so once it exists the kept header is given a positive
    // height. The original sign has to be read first, as CopyPixels needs it to place the rows.
    // The length of pixels is not checked; it must cover the whole image.
    const bool topDown = stored->bmiHeader.biHeight < 0;
    if (topDown) stored->bmiHeader.biHeight = -stored->bmiHeader.biHeight;
    if (pixels) CopyPixels(*bm, static_cast<const std::uint8_t*>(pixels), topDown);
    TakeBitmap(std::move(bm));
    infoBlock_ = std::move(copy);
    info_ = stored;
    modeText_ = "CREATE_BITMAP|ALLOC_INFO";
    // The palette has to exist before the key is set: the 4- and 8-bit mask builders look up the
    // key and black in it.
    BuildPalette();
    SetColorKey(key);
    return 1;
}

BOOL DibImage::CreateFromPackedDib(const void* block, std::size_t size, int key) {
    Release();
    if (!block || size < 40) return 0;
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    BitmapInfoHeader h;
    std::memcpy(&h, bytes, 40);
    long table = TableBytes(h);
    long long pixels = PixelBytes(h);
    if (table < 0 || pixels < 0) return 0;
    const unsigned long long offset = h.biSize + static_cast<unsigned long long>(table);
    // The sum is made in 64 bits and so cannot wrap. A 10 by 10 picture of 8 bits with a full
    // table needs 40 + 1024 + 120 = 1184 bytes; one byte less is refused before any of it is
    // copied.
    if (offset + static_cast<unsigned long long>(pixels) > size) return 0;
    // The header is copied out first so that a block of any alignment serves.
    std::unique_ptr<std::uint8_t[]> header(new (std::nothrow) std::uint8_t[kInfoCopy]());
    if (!header) return 0;
    std::memcpy(header.get(), bytes, static_cast<std::size_t>(offset));
    return CreateFromInfo(reinterpret_cast<const BitmapInfo*>(header.get()), bytes + offset, key);
}

BOOL DibImage::LoadBmpBytes(const std::uint8_t* data, std::size_t size, std::string mode, bool infoInPlace, int key) {
    // Both callers have released the image already; this function does not do so itself and would
    // overwrite a live handle_ otherwise.
    if (!data || size < 14 + 40) return 0;
    // The letters BM, read as a little-endian 16-bit number.
    if (ReadAt<std::uint16_t>(data) != 0x4D42) return 0;
    const std::uint32_t offBits = ReadAt<std::uint32_t>(data + 10);
    BitmapInfoHeader h;
    std::memcpy(&h, data + 14, 40);
    long table = TableBytes(h);
    long long pixels = PixelBytes(h);
    if (table < 0 || pixels < 0) return 0;
    const unsigned long long headerEnd = 14ull + h.biSize + static_cast<unsigned long long>(table);
    if (headerEnd > size) return 0;
    // A pixel offset of 0 means the pixels follow directly after the table. Any other offset must
    // lie behind the header, though not necessarily behind the table, and the pixels from there
    // must fit into the data. The 64-bit sum keeps a large offset from wrapping.
    unsigned long long start = offBits != 0 ? offBits : headerEnd;
    if (start < 14ull + h.biSize || start + static_cast<unsigned long long>(pixels) > size) return 0;

    std::unique_ptr<std::uint8_t[]> header(new (std::nothrow) std::uint8_t[kInfoCopy]());
    if (!header) return 0;
    std::memcpy(header.get(), data + 14, static_cast<std::size_t>(headerEnd - 14));
    std::unique_ptr<Bitmap> bm = Bitmap::Create(reinterpret_cast<const BitmapInfo*>(header.get()));
    if (!bm) return 0;
    CopyPixels(*bm, data + start, h.biHeight < 0);

    if (infoInPlace) {
        // The resource's own header, read-only and not owned.
        info_ = reinterpret_cast<BitmapInfo*>(const_cast<std::uint8_t*>(data + 14));
        // No copy is made, so the resource data must outlive its use by this image. infoBlock_
        // stays empty, which is how SetColourTable knows that it must not write to this header.
        resourceMemory_ = data;
    } else {
        // Up to 1064 bytes that follow the file header.
        std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[kInfoCopy]());
        if (!block) return 0;
        std::memcpy(block.get(), data + 14, std::min<std::size_t>(kInfoBlock, size - 14));
        info_ = reinterpret_cast<BitmapInfo*>(block.get());
        infoBlock_ = std::move(block);
    }
    // Taken over after the last allocation that returns 0 on failure; until then bm still owns the
    // bitmap and frees it.
    TakeBitmap(std::move(bm));
    // Counts the full range of the depth, not biClrUsed: an 8-bit file that lists 16 colours gets
    // 256 here, while CreateFromInfo would record 16.
    colourCount_ = FullColourCount(h.biBitCount);
    modeText_ = std::move(mode);
    BuildPalette();
    SetColorKey(key);
    return 1;
}

BOOL DibImage::LoadResourceBitmap(int id, int key) {
    Release();
    ResourceBytes res = FindResource(ResourceKind::Bitmap, id);
    if (!res) return 0;
    return LoadBmpBytes(res.data, res.size, "RESOURCE_BITMAP", true, key);
}

BOOL DibImage::LoadResourceBitmap(std::string_view name, int key) {
    if (!name.empty() && name.front() == '#') name.remove_prefix(1);
    // Accepts plain decimal numbers, with or without one leading #, so "#120" loads resource 120.
    // Nine digits at most keep std::stoi inside an int, as 999999999 is below 2147483647. An empty
    // name or any other character empties the image and fails.
    if (name.empty() || name.size() > 9 || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        Release();
        return 0;
    }
    return LoadResourceBitmap(std::stoi(std::string(name)), key);
}

BOOL DibImage::LoadBitmapFile(std::string_view path, int key) {
    // Releasing before the read means a file that cannot be loaded leaves an empty image and not
    // the previous picture.
    Release();
    std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(path);
    if (!bytes) return 0;
    std::string mode(path);
    mode += "|ALLOC_INFO|LOAD_FILE";
    return LoadBmpBytes(bytes->data(), bytes->size(), std::move(mode), false, key);
}

BOOL DibImage::AttachBitmap(HBITMAP handle, int key) {
    // The image only refers to the handle: the caller still owns it and must keep it alive while
    // it is attached. It must not be a bitmap this image owns, because Release would delete it
    // before it is used. A key other than -1 blackens the matching pixels in the caller's own
    // bitmap.
    Release();
    if (!handle) return 0;
    BitmapDesc d = handle->Describe();
    std::unique_ptr<std::uint8_t[]> block;
    if (!MakeBitmapInfo(d.bmBitsPixel, &block, nullptr, d.bmWidth, d.bmHeight)) return 0;
    // The table describing the pixels is the bitmap's own.
    if (handle->Bits() <= 8)
        std::memcpy(block.get() + 40, handle->Colours(), static_cast<std::size_t>(4) << handle->Bits());
    handle_ = handle;
    desc_ = d;
    width_ = d.bmWidth;
    height_ = d.bmHeight;
    bits_ = static_cast<std::uint8_t*>(d.bmBits);
    colourCount_ = FullColourCount(d.bmBitsPixel);
    info_ = reinterpret_cast<BitmapInfo*>(block.get());
    infoBlock_ = std::move(block);
    modeText_ = "ATTACH_BITMAP|ALLOC_INFO";
    BuildPalette();
    SetColorKey(key);
    return 1;
}

BOOL DibImage::AttachBitmap(const void* packedDib, std::size_t size, int key) {
    Release();
    HBITMAP made = DdbFromPackedDib(packedDib, size);
    if (!made) return 0;
    // The attaching overload treats the bitmap as foreign. On failure it must therefore be deleted
    // here, or nobody would.
    if (!AttachBitmap(made, key)) {
        delete made;
        return 0;
    }
    // Replaces the attached marking, so that Release deletes this bitmap: it was made here and has
    // no other owner.
    modeText_ = "CREATE_BITMAP|ALLOC_INFO";
    return 1;
}

BOOL DibImage::Release() {
    if (handle_) {
        // The mode text decides ownership: an attached bitmap is let go and stays with its owner,
        // while the others are deleted. Each path that fills handle_ must set modeText_ to match.
        if (modeText_.find("ATTACH_BITMAP") != std::string::npos) Detach();
        else DeleteObject();  // RESOURCE_BITMAP, LOAD_FILE and created bitmaps alike
    }
    handle_ = nullptr;
    resourceMemory_ = nullptr;
    // An owned header block exists exactly for the "ALLOC_INFO" kinds; a
    // resource's header is only pointed at.
    infoBlock_.reset();
    info_ = nullptr;
    bits_ = nullptr;
    palette_.DeleteObject();
    mask_.DeleteObject();
    heldDC_.reset();
    modeText_.clear();
    return 1;
}

HBITMAP DibImage::DetachBitmap() {
    // Detaching has to come first, since Release deletes an owned bitmap while handle_ is set. The
    // caller takes over whatever ownership the image had.
    HBITMAP h = Detach();
    Release();
    return h;
}

void DibImage::BuildPalette() {
    palette_.DeleteObject();
    // Up to 256 colours the palette copies the bitmap's own table, so handle_ must already be set;
    // without a table the entries are zero. Deeper images, such as a 16-bit one with 65536
    // colours, get a halftone palette, and a count of zero or less leaves none.
    if (colourCount_ >= 1 && colourCount_ <= 256) {
        PaletteEntry entries[256];
        const RgbQuad* table = handle_ ? handle_->Colours() : nullptr;
        for (int i = 0; i < colourCount_; ++i)
            entries[i] = table ? PaletteEntry{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0} : PaletteEntry{};
        palette_.CreatePalette(entries, colourCount_);
    } else if (colourCount_ > 256) {
        palette_.CreateHalftonePalette();
    }
}

void DibImage::SetColourTable(int first, int count, const RgbQuad* entries) {
    // The colours live in three places: the bitmap's table, the header copy and palette_. All
    // three are brought into line here, except a resource header, which is read-only and skipped.
    // Entries outside the table are ignored in the header copy. An existing mask keeps its shape,
    // as the key is not applied again.
    if (!handle_ || !entries || handle_->Bits() > 8) return;
    handle_->SetColours(first, count, entries);
    if (infoBlock_ && info_ == reinterpret_cast<BitmapInfo*>(infoBlock_.get())) {
        const int limit = std::min(colourCount_, 256);
        for (int i = 0; i < count; ++i)
            if (first + i >= 0 && first + i < limit) info_->bmiColors[first + i] = entries[i];
    }
    BuildPalette();
}

// --- colour key --------------------------------------------------------------

void DibImage::SetColorKey(int colour) {
    // The key is remembered even when there is no bitmap yet. Applying it changes the picture: key
    // pixels are blackened and marked in mask_, so choosing another key or -1 later does not bring
    // their colour back. 1-bit images fall to the default case and get no mask.
    colourKey_ = colour;
    if (!info_ || !bits_) return;
    mask_.DeleteObject();
    if (colour == -1) return;
    switch (handle_->Bits()) {
        case 4: BuildMask4(colour); break;
        case 8: BuildMask8(colour); break;
        case 16: BuildMask16(colour); break;
        case 24: BuildMask24(colour); break;
        case 32: BuildMask32(colour); break;
        default: break;
    }
}

// Starts a mask with every bit set, padding included. A set bit means the target shows through;
// the builders then clear the bits of visible pixels.
void DibImage::FillMaskBits() {
    std::size_t n = 0;
    if (std::uint8_t* b = GetBits(&n)) std::memset(b, 0xFF, n);
}

void DibImage::ClearMaskBit(int x, int y) {
    // The limit for x is the padded row, not the width, so padding bits can be cleared as well.
    // Row 0 is the top one and lies last in memory. For x = 10 the byte is 1 and the bit 0x80 >> 2
    // = 0x20.
    if (!IsValid() || y < 0 || y >= height_ || x < 0 || x >= handle_->Stride() * 8) return;
    std::uint8_t* row = bits_ + static_cast<std::ptrdiff_t>(handle_->Stride()) * (height_ - 1 - y);
    row[x >> 3] &= static_cast<std::uint8_t>(~(0x80 >> (x & 7)));
}

// Finds how the key colour looks in memory by drawing it and reading it back, so the packing of
// each depth need not be repeated here. The bytes read are the first of the bitmap, so the pixel
// drawn must be the one stored there.
std::uint32_t DibImage::KeyValue(int colour, int bytes) {
    auto rawAtStart = [&] {
        std::uint32_t v = 0;
        std::memcpy(&v, bits_, static_cast<std::size_t>(bytes));
        return v;
    };
    const COLORREF c = static_cast<COLORREF>(colour) & 0xFFFFFF;
    // In a bottom-up bitmap the first bytes belong to the bottom row, otherwise to the top one, so
    // both left corners are tried. Drawing the inverse colour as well shows whether the probe
    // really reaches those bytes; if they do not change, the value read belongs to another pixel.
    // The old colour is put back each time.
    const Point probes[2] = {{0, 0}, {0, height_ - 1}};
    for (const Point& p : probes) {
        COLORREF old = GetPixel(p);
        SetPixel(p, c);
        std::uint32_t v = rawAtStart();
        SetPixel(p, c ^ 0xFFFFFF);
        bool changed = rawAtStart() != v;
        SetPixel(p, old);
        if (changed) return v;
    }
    // Used when neither probe altered the first bytes. The 24-bit form swaps red and blue to the
    // memory order blue, green, red: pure red, 0x0000FF as a colour, becomes 0xFF0000.
    switch (bytes) {
        case 2: return static_cast<std::uint32_t>(colour) & 0xFFFF;
        case 3: return static_cast<std::uint32_t>(GetBValue(c) | (GetGValue(c) << 8) | (GetRValue(c) << 16));
        default: return static_cast<std::uint32_t>(colour);
    }
}

namespace {

// The shared walk of the mask builders: memory rows bottom-up, pixels left
// to right; a key pixel is blackened, any other clears its mask bit.
template <typename Match, typename Blacken>
void WalkMask(std::uint8_t* bits, int stride, int height, int pixelsPerRow, std::uint8_t* maskBits, int maskStride,
              Match match, Blacken blacken) {
    // Image and mask are both bottom-up, so memory row r of one matches row r of the other and no
    // flipping is needed. The mask must arrive with all bits set, since bits are only ever cleared
    // here.
    for (int r = 0; r < height; ++r) {
        std::uint8_t* row = bits + static_cast<std::ptrdiff_t>(stride) * r;
        std::uint8_t* m = maskBits + static_cast<std::ptrdiff_t>(maskStride) * r;
        // Eight pixels make one mask byte; bits past the walk stay set.
        for (int x0 = 0; x0 < pixelsPerRow; x0 += 8) {
            std::uint8_t byte = m[x0 >> 3];
            // For 10 pixels the second pass ends at 10: pixels 8 and 9 may clear the top two bits
            // of mask byte 1, and its other six keep their ones.
            const int end = std::min(x0 + 8, pixelsPerRow);
            for (int x = x0; x < end; ++x) {
                if (match(row, x)) blacken(row, x);
                else byte &= static_cast<std::uint8_t>(~(0x80 >> (x & 7)));
            }
            m[x0 >> 3] = byte;
        }
    }
}

// The key pixels of a 24-bit row in [from, to): blackened, and every other
// pixel's mask bit cleared.
void WalkKey24(std::uint8_t* row, std::uint8_t* m, int from, int to, const std::uint8_t* k) {
    for (int x = from; x < to; ++x) {
        std::uint8_t* p = row + 3 * x;
        if (p[0] == k[0] && p[1] == k[1] && p[2] == k[2])
            std::memset(p, 0, 3);
        else
            m[x >> 3] &= static_cast<std::uint8_t>(~(0x80 >> (x & 7)));
    }
}

// The key's bytes repeated over 96 bytes (32 pixels).
struct KeyPattern24 {
    std::uint8_t k[3];
    std::uint8_t bytes[96];
    explicit KeyPattern24(std::uint32_t key)
        : k{static_cast<std::uint8_t>(key), static_cast<std::uint8_t>(key >> 8), static_cast<std::uint8_t>(key >> 16)} {
        for (int i = 0; i < 96; ++i) bytes[i] = k[i % 3];
    }
};

// Groups of pixels are compared with the key at once; a group without the
// key clears its mask bytes, the rare group with one is walked pixel by
// pixel. Each returns where it stopped.
#if defined(__SSE2__)
// Sixteen pixels (48 bytes) a group.
int MaskGroups24Sse2(std::uint8_t* row, std::uint8_t* m, int width, const KeyPattern24& key) {
    const __m128i p0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key.bytes));
    const __m128i p1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key.bytes + 16));
    const __m128i p2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key.bytes + 32));
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const std::uint8_t* p = row + 3 * x;
        const std::uint64_t equal =
            static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), p0))) |
            static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)), p1))) << 16 |
            static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32)), p2))) << 32;
        // Bit 3i: all three bytes of pixel i equal the key's.
        if ((equal & (equal >> 1) & (equal >> 2) & 0x249249249249ull) == 0) {
            m[x >> 3] = 0;
            m[(x >> 3) + 1] = 0;
        } else {
            WalkKey24(row, m, x, x + 16, key.k);
        }
    }
    return x;
}

// One bit a byte of the 32 at p: equal to the pattern's.
__attribute__((target("avx2"))) inline std::uint64_t Matches32(const std::uint8_t* p, const std::uint8_t* pattern) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i want = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pattern));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, want)));
}

// Thirty-two pixels (96 bytes) a group: the byte matches of pixels 0 to 21
// fill one 64-bit word, those of 21 to 31 the next.
__attribute__((target("avx2"))) int MaskGroups24Avx2(std::uint8_t* row, std::uint8_t* m, int width,
                                                      const KeyPattern24& key) {
    int x = 0;
    for (; x + 32 <= width; x += 32) {
        const std::uint8_t* p = row + 3 * x;
        const std::uint64_t lo = Matches32(p, key.bytes) | Matches32(p + 32, key.bytes + 32) << 32,
                            hi = Matches32(p + 64, key.bytes + 64);
        // Bit 3i of lo (pixels 0 to 21, the last one reaching into hi) and
        // bit 3i - 64 of hi (pixels 22 to 31): the pixel's three bytes match.
        const std::uint64_t found = (lo & (lo >> 1 | hi << 63) & (lo >> 2 | hi << 62) & 0x9249249249249249ull) |
                                    (hi & (hi >> 1) & (hi >> 2) & 0x24924924ull);
        if (found == 0)
            std::memset(m + (x >> 3), 0, 4);
        else
            WalkKey24(row, m, x, x + 32, key.k);
    }
    return x;
}
#endif

using MaskGroups24 = int (*)(std::uint8_t*, std::uint8_t*, int, const KeyPattern24&);

MaskGroups24 ChooseMaskGroups24() {
#if defined(__SSE2__)
    if (__builtin_cpu_supports("avx2")) return MaskGroups24Avx2;
    return MaskGroups24Sse2;
#else
    return [](std::uint8_t*, std::uint8_t*, int, const KeyPattern24&) { return 0; };
#endif
}

// WalkMask for 24-bit pixels, a group of pixels at a time.
void MaskRows24(std::uint8_t* bits, int stride, int height, int width, std::uint8_t* maskBits, int maskStride,
                std::uint32_t key) {
    static const MaskGroups24 groups = ChooseMaskGroups24();
    const KeyPattern24 pattern(key);
    for (int r = 0; r < height; ++r) {
        std::uint8_t* row = bits + static_cast<std::ptrdiff_t>(stride) * r;
        std::uint8_t* m = maskBits + static_cast<std::ptrdiff_t>(maskStride) * r;
        WalkKey24(row, m, groups(row, m, width, pattern), width, pattern.k);
    }
}

}  // namespace

// Common frame of the mask builders: it makes a 1-bit image of the same size with all bits set,
// lets body clear bits through maskBits and maskStride, then moves its bitmap into mask_. The key
// -1 for temp keeps it from building a mask of its own. The returns leave the calling builder, so
// if the mask cannot be made the picture is unchanged and no mask exists.
#define TSUKIMADO_MASK_FRAME(body)                                                            \
    std::unique_ptr<std::uint8_t[]> block;                                                    \
    if (!MakeBitmapInfo(1, &block, nullptr, width_, height_)) return;                         \
    DibImage temp;                                                                            \
    if (!temp.CreateFromInfo(reinterpret_cast<const BitmapInfo*>(block.get()), nullptr, -1)) \
        return;                                                                               \
    temp.FillMaskBits();                                                                      \
    const int stride = handle_->Stride();                                                     \
    std::uint8_t* maskBits = temp.bits_;                                                      \
    const int maskStride = temp.handle_->Stride();                                            \
    body;                                                                                     \
    mask_.DeleteObject();                                                                     \
    mask_.Attach(temp.DetachBitmap());

void DibImage::BuildMask32(int colour) {
    // The comparison covers all four bytes of a pixel, so one with the key's colour but a
    // different fourth byte than the value read back does not match.
    const std::uint32_t key = KeyValue(colour, 4);
    TSUKIMADO_MASK_FRAME(WalkMask(
        bits_, stride, height_, width_, maskBits, maskStride,
        [&](const std::uint8_t* row, int x) { return ReadAt<std::uint32_t>(row + 4 * x) == key; },
        [](std::uint8_t* row, int x) { std::memset(row + 4 * x, 0, 4); }))
}

void DibImage::BuildMask24(int colour) {
    const std::uint32_t key = KeyValue(colour, 3);
    TSUKIMADO_MASK_FRAME(MaskRows24(bits_, stride, height_, width_, maskBits, maskStride, key))
}

void DibImage::BuildMask16(int colour) {
    const std::uint16_t key = static_cast<std::uint16_t>(KeyValue(colour, 2));
    TSUKIMADO_MASK_FRAME(WalkMask(
        bits_, stride, height_, width_, maskBits, maskStride,
        [&](const std::uint8_t* row, int x) { return ReadAt<std::uint16_t>(row + 2 * x) == key; },
        [](std::uint8_t* row, int x) { std::memset(row + 2 * x, 0, 2); }))
}

void DibImage::BuildMask8(int colour) {
    // Works on palette indices, not colours. The key becomes the nearest entry, so a colour
    // missing from the table still selects some index; a second entry with the same colour is not
    // treated as key. Key pixels receive the index nearest to black. Without a usable index no
    // mask is built.
    const int key = palette_.GetNearestPaletteIndex(static_cast<COLORREF>(colour) & 0xFFFFFF);
    const int black = palette_.GetNearestPaletteIndex(0);
    if (key < 0 || black < 0) return;
    TSUKIMADO_MASK_FRAME(WalkMask(
        bits_, stride, height_, width_, maskBits, maskStride,
        [&](const std::uint8_t* row, int x) { return row[x] == key; },
        [&](std::uint8_t* row, int x) { row[x] = static_cast<std::uint8_t>(black); }))
}

void DibImage::BuildMask4(int colour) {
    const int key = palette_.GetNearestPaletteIndex(static_cast<COLORREF>(colour) & 0xFFFFFF);
    const int black = palette_.GetNearestPaletteIndex(0);
    if (key < 0 || black < 0) return;
    // Every pixel of the padded row: the width rounded up to 8.
    const int padded = (width_ + 7) / 8 * 8;
    // Rows are padded to four bytes, which is eight 4-bit pixels, so a width of 10 is walked as 16
    // without leaving the row. Even pixels sit in the high half of a byte and odd ones in the low
    // half.
    TSUKIMADO_MASK_FRAME(WalkMask(
        bits_, stride, height_, padded, maskBits, maskStride,
        [&](const std::uint8_t* row, int x) { return ((x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4)) == key; },
        [&](std::uint8_t* row, int x) {
            std::uint8_t& b = row[x >> 1];
            // Only this pixel's half is replaced; the other half belongs to its neighbour.
            b = (x & 1) ? static_cast<std::uint8_t>((b & 0xF0) | black) : static_cast<std::uint8_t>((b & 0x0F) | (black << 4));
        }))
}
#undef TSUKIMADO_MASK_FRAME

// --- accessors -----------------------------------------------------------------

std::size_t DibImage::GetImageSize() const {
    if (!info_ || !handle_) return 0;
    return handle_->ImageSize();
}

std::uint8_t* DibImage::GetBits(std::size_t* size) {
    if (size) *size = GetImageSize();
    return info_ ? bits_ : nullptr;
}

std::uint8_t* DibImage::GetPixelAddress(int x, int y) {
    if (!info_ || !bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
    const int bits = handle_->Bits();
    // Row 0 is the top one and lies last in memory. Below 8 bits the result is the byte that
    // contains the pixel: x = 5 at 4 bits gives 5 * 4 / 8 = 2, and the caller must still pick the
    // half.
    return bits_ + static_cast<std::ptrdiff_t>(x) * bits / 8 + static_cast<std::ptrdiff_t>(handle_->Stride()) * (height_ - 1 - y);
}

void DibImage::SelectPaletteInto(CDC* dc) {
    if (!dc || !palette_.IsValid()) return;
    dc->SelectPalette(&palette_, 0);
    dc->RealizePalette();
}

COLORREF DibImage::NearestColor(COLORREF colour) const {
    // Without a palette the colour comes back unchanged. Images deeper than 8 bits carry a
    // halftone palette, so for them the answer is an entry of that palette even though their
    // pixels could hold the exact colour.
    if (!palette_.IsValid()) return colour;
    int i = palette_.GetNearestPaletteIndex(colour);
    PaletteEntry e;
    palette_.GetPaletteEntries(i, 1, &e);
    return Rgb(e.peRed, e.peGreen, e.peBlue);
}

std::vector<std::uint8_t> DibImage::ToBmpImage() const {
    std::vector<std::uint8_t> out;
    if (!handle_) return out;
    std::vector<std::uint8_t> dib = DibFromBitmap(handle_);
    // Whatever is neither the 40-byte header nor pixels is table or masks. For the full 8-bit
    // table this is 1024, so the pixels start at 14 + 40 + 1024 = 1078.
    const std::size_t table = dib.size() - 40 - handle_->ImageSize();
    BitmapFileHeader fh{};
    fh.bfType = 0x4D42;
    fh.bfSize = static_cast<std::uint32_t>(dib.size() + 14);
    // Pixels start after what was actually written before them.
    fh.bfOffBits = static_cast<std::uint32_t>(14 + 40 + table);
    out.resize(14 + dib.size());
    std::memcpy(out.data(), &fh, 14);
    std::memcpy(out.data() + 14, dib.data(), dib.size());
    return out;
}

BOOL DibImage::SaveBmpFile(std::string_view path) const {
    std::vector<std::uint8_t> bytes = ToBmpImage();
    if (bytes.empty()) return 0;
    return WriteWholeFile(path, bytes.data(), bytes.size()) ? 1 : 0;
}

// Gathers each row's visible pixels into runs and adds every run as a rectangle one pixel high.
// Key -1 falls back to the image's own key; if that is -1 too, each row is one full run. Without a
// bitmap the region is empty, never null.
std::unique_ptr<CRgn> DibImage::CreateRegion(int key) {
    auto region = std::make_unique<CRgn>();
    region->MakeEmpty();
    if (!handle_) return region;
    if (key == -1) key = colourKey_;
    const bool anyKey = key != -1;
    const COLORREF k = static_cast<COLORREF>(key) & 0xFFFFFF;
    for (int y = 0; y < height_; ++y) {
        int start = -1;
        // Goes one step past the last pixel, which counts as not solid, so a run that reaches the
        // right edge is closed too. In a row of 5 with the key at x = 2, the runs are 0 to 2 and 3
        // to 5, right edges exclusive.
        for (int x = 0; x <= width_; ++x) {
            bool solid = x < width_ && (!anyKey || handle_->ColourFromRaw(handle_->ReadRaw(x, y)) != k);
            if (solid && start < 0) start = x;
            if (!solid && start >= 0) {
                region->AddRect({start, y, x, y + 1});
                start = -1;
            }
        }
    }
    return region;
}

// --- copying onto device contexts --------------------------------------------

void DibImage::TileBlt(CDC* target, CDC* memory, int x, int y, int w, int h, int sx, int sy, std::uint32_t rop,
                       bool masked) {
    for (const TilePiece& t : TilePlan(x, y, w, h, sx, sy, GetWidth(), GetHeight())) {
        // Where the mask is white (key pixels), AND keeps the target and the blackened picture
        // pixel adds nothing under OR. Where it is black, AND clears the target and OR puts the
        // picture in. The mask must therefore go first, and rop is not used.
        if (masked) {
            memory->SelectObject(&mask_);
            target->BitBlt(t.x, t.y, t.w, t.h, memory, t.sx, t.sy, SRCAND);
            memory->SelectObject(static_cast<CBitmap*>(this));
            target->BitBlt(t.x, t.y, t.w, t.h, memory, t.sx, t.sy, SRCPAINT);
        } else {
            target->BitBlt(t.x, t.y, t.w, t.h, memory, t.sx, t.sy, rop);
        }
    }
}

void DibImage::Render(CDC* target, int x, int y, int w, int h, int sx, int sy, int sw, int sh, std::uint32_t rop,
                      unsigned flags) {
    if (!target) return;
    // Restored at the end, so the palette, stretch mode and brush origin set on the way do not
    // remain in the caller's context.
    const int targetState = target->SaveDC();
    CDC memory;
    memory.CreateCompatibleDC(target);
    memory.SaveDC();
    SelectPaletteInto(target);
    // A size of 0 means the full size of the image; an offset in sx or sy is not taken off it.
    if (w == 0) w = GetWidth();
    if (h == 0) h = GetHeight();
    if (sw == 0) sw = GetWidth();
    if (sh == 0) sh = GetHeight();
    if (mask_.GetSafeHandle()) {
        if (flags & RENDER_STRETCH) {
            target->SetStretchBltMode(HALFTONE);
            memory.SelectObject(&mask_);
            StretchInTiles(target, x, y, w, h, &memory, sx, sy, sw, sh, SRCAND);
            memory.SelectObject(static_cast<CBitmap*>(this));
            StretchInTiles(target, x, y, w, h, &memory, sx, sy, sw, sh, SRCPAINT);
        } else if (flags & RENDER_TILE) {
            TileBlt(target, &memory, x, y, w, h, sx, sy, 0, true);
        } else if (handle_ && mask_.GetSafeHandle()->Width() == handle_->Width() &&
                   mask_.GetSafeHandle()->Height() == handle_->Height()) {
            // MaskedBitBlt gives the result of the AND and OR copies in one pass, but needs a mask
            // of the picture's size, as tested above. Any other mask goes through the two separate
            // copies.
            memory.SelectObject(static_cast<CBitmap*>(this));
            target->MaskedBitBlt(x, y, w, h, &memory, sx, sy, *mask_.GetSafeHandle());
        } else {
            memory.SelectObject(&mask_);
            target->BitBlt(x, y, w, h, &memory, sx, sy, SRCAND);
            memory.SelectObject(static_cast<CBitmap*>(this));
            target->BitBlt(x, y, w, h, &memory, sx, sy, SRCPAINT);
        }
    } else {
        memory.SelectObject(static_cast<CBitmap*>(this));
        if (flags & RENDER_STRETCH) {
            target->SetStretchBltMode(HALFTONE);
            StretchInTiles(target, x, y, w, h, &memory, sx, sy, sw, sh, rop);
        } else if (flags & RENDER_TILE) {
            TileBlt(target, &memory, x, y, w, h, sx, sy, rop, false);
        } else {
            target->BitBlt(x, y, w, h, &memory, sx, sy, rop);
        }
    }
    // Takes the picture or mask out of the memory context before that context is deleted.
    memory.RestoreDC(-1);
    target->RestoreDC(targetState);
    memory.DeleteDC();
}

void DibImage::StretchInTiles(CDC* target, int dx, int dy, int dw, int dh, CDC* source, int sx, int sy, int sw,
                              int sh, std::uint32_t rop) {
    if (!target) return;
    // These settings are left on the target; Render, which calls this, undoes them with its
    // RestoreDC.
    target->SetStretchBltMode(HALFTONE);
    target->SetBrushOrg(0, 0);
    for (const StretchPiece& p : StretchTilePlan(dx, dy, dw, dh, sx, sy, sw, sh, ScreenWidth(), ScreenHeight()))
        target->StretchBlt(p.x, p.y, p.w, p.h, source, p.sx, p.sy, p.sw, p.sh, rop);
}

void DibImage::PaintCommon(CDC* target, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                           std::uint32_t rop, unsigned flags) {
    ImageLockGuard guard(lock_);
    DibDC* held = heldDC_.get();
    // In an open group this image is selected in the held context. It is taken out while Render
    // selects it into its own memory context and put back afterwards, so the group's next drawing
    // call finds its target again.
    if (held) held->SelectBitmap(held->bitmap_.previous);
    Render(target, x, y, w, h, sx, sy, sw, sh, rop, flags);
    if (held) held->SelectBitmap(this);
}

void DibImage::PaintTo(CDC* target, int x, int y, int w, int h, int sx, int sy, std::uint32_t rop) {
    PaintCommon(target, x, y, w, h, sx, sy, 0, 0, rop, RENDER_PLAIN);
}

void DibImage::PaintStretchedTo(CDC* target, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                                std::uint32_t rop) {
    PaintCommon(target, x, y, w, h, sx, sy, sw, sh, rop, RENDER_STRETCH);
}

void DibImage::PaintTiledTo(CDC* target, int x, int y, int w, int h, int sx, int sy, std::uint32_t rop) {
    PaintCommon(target, x, y, w, h, sx, sy, 0, 0, rop, RENDER_TILE);
}

int DibImage::DrawDib(CDC* target, int x, int y, int w, int h, int sx, int sy) {
    if (!target) return 0;
    if (w == 0) w = GetWidth();
    if (h == 0) h = GetHeight();
    CDC memory;
    memory.CreateCompatibleDC(target);
    // Copies the pixels alone: mask and key play no part, so pixels blackened by SetColorKey
    // arrive as black.
    memory.SelectObject(static_cast<CBitmap*>(this));
    target->BitBlt(x, y, w, h, &memory, sx, sy, SRCCOPY);
    return 1;
}

int DibImage::DrawDibStretched(CDC* target, int x, int y, int w, int h, int sx, int sy, int sw, int sh) {
    if (!target) return 0;
    if (w == 0) w = GetWidth();
    if (h == 0) h = GetHeight();
    if (sw == 0) sw = GetWidth();
    if (sh == 0) sh = GetHeight();
    CDC memory;
    memory.CreateCompatibleDC(target);
    memory.SelectObject(static_cast<CBitmap*>(this));
    int mode = target->SetStretchBltMode(HALFTONE);
    target->StretchBlt(x, y, w, h, &memory, sx, sy, sw, sh, SRCCOPY);
    target->SetStretchBltMode(mode);
    return 1;
}

// --- copying into this image ---------------------------------------------------

template <typename F>
auto DibImage::WithDC(F&& body, decltype(body(std::declval<DibDC&>())) failure) {
    using R = decltype(body(std::declval<DibDC&>()));
    ImageLockGuard guard(lock_);
    try {
        DibDC dc(*this);
        return static_cast<R>(body(dc));
    } catch (...) {
        // The copy is lost; the program goes on.
        ReportOnce("a copy into an image failed: " + CurrentExceptionText());
        return failure;
    }
}

void DibImage::PasteImage(DibImage* source, int x, int y, int w, int h, int sx, int sy, std::uint32_t rop) {
    if (!source) return;
    // This image's lock is taken first and the source's after it, inside the paint call. Key and
    // mask of the source apply, in which case rop is not used.
    WithDC([&](DibDC& dc) { source->PaintTo(&dc, x, y, w, h, sx, sy, rop); return 0; }, 0);
}

void DibImage::PasteImageStretched(DibImage* source, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                                   std::uint32_t rop) {
    if (!source) return;
    WithDC([&](DibDC& dc) { source->PaintStretchedTo(&dc, x, y, w, h, sx, sy, sw, sh, rop); return 0; }, 0);
}

void DibImage::PasteImageTiled(DibImage* source, int x, int y, int w, int h, int sx, int sy, std::uint32_t rop) {
    if (!source) return;
    WithDC([&](DibDC& dc) { source->PaintTiledTo(&dc, x, y, w, h, sx, sy, rop); return 0; }, 0);
}

void DibImage::PasteHandle(HBITMAP handle, int x, int y, int w, int h, int sx, int sy, std::uint32_t rop) {
    // The temporary image only attaches the handle, so destroying it leaves the caller's bitmap
    // alive, and key -1 leaves its pixels untouched.
    DibImage temp(handle, -1);
    PasteImage(&temp, x, y, w, h, sx, sy, rop);
}

void DibImage::PasteHandleStretched(HBITMAP handle, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                                    std::uint32_t rop) {
    DibImage temp(handle, -1);
    PasteImageStretched(&temp, x, y, w, h, sx, sy, sw, sh, rop);
}

void DibImage::PasteHandleTiled(HBITMAP handle, int x, int y, int w, int h, int sx, int sy, std::uint32_t rop) {
    DibImage temp(handle, -1);
    PasteImageTiled(&temp, x, y, w, h, sx, sy, rop);
}

void DibImage::PasteImageFitted(DibImage* source, int x, int y, int bw, int bh, std::uint32_t rop) {
    if (!source || source->GetWidth() <= 0 || source->GetHeight() <= 0) return;
    const double sw = source->GetWidth(), sh = source->GetHeight();
    // The smaller ratio makes the whole picture fit. A 200 by 100 source in a 100 by 100 box gives
    // min(0.5, 1) = 0.5, so it is drawn 100 by 50 and centred 25 pixels down. Sizes are rounded
    // down and never exceed the box.
    const double s = std::min(bw / sw, bh / sh);
    const int w = static_cast<int>(std::floor(sw * s)), h = static_cast<int>(std::floor(sh * s));
    WithDC([&](DibDC& dc) {
        source->PaintStretchedTo(&dc, x + (bw - w) / 2, y + (bh - h) / 2, w, h, 0, 0, source->GetWidth(),
                                 source->GetHeight(), rop);
        return 0;
    }, 0);
}

void DibImage::PasteRotated(DibImage* source, int x, int y, int w, int h, int sx, int sy, double degrees, Rect* out) {
    if (!source) return;
    const double theta = degrees * M_PI / 180.0;
    // The rotation centre and the corners use the size as requested; only afterwards is the size
    // cut to what the source has. The box and the reported rectangle therefore follow the request,
    // even where no source pixels exist. A size of 0 is not replaced by the full size here.
    const double cx = w * 0.5, cy = h * 0.5, c = std::cos(theta), s = std::sin(theta);
    const double corners[4][2] = {{0, 0}, {w - 1.0, 0}, {w - 1.0, h - 1.0}, {0, h - 1.0}};
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const auto& p : corners) {
        double rx = cx + c * (p[0] - cx) - s * (p[1] - cy), ry = cy + s * (p[0] - cx) + c * (p[1] - cy);
        minX = std::min(minX, rx);
        maxX = std::max(maxX, rx);
        minY = std::min(minY, ry);
        maxY = std::max(maxY, ry);
    }
    const int bx0 = static_cast<int>(minX), by0 = static_cast<int>(minY), bx1 = static_cast<int>(maxX),
              by1 = static_cast<int>(maxY);
    if (w >= source->GetWidth() - sx) w = source->GetWidth() - sx;
    if (h >= source->GetHeight() - sy) h = source->GetHeight() - sy;

    WithDC([&](DibDC& dc) {
        // Opens a group on the source so that its many GetPixel calls borrow one context instead
        // of building one for every pixel.
        source->BeginDraw();
        for (int Y = by0; Y <= by1; ++Y) {
            for (int X = bx0; X <= bx1; ++X) {
                // Walks the target box and turns each point back into the source. Going the other
                // way would leave gaps, because rotated source pixels do not hit every target
                // pixel. Points that land outside the source leave the target as it was.
                const double u = cx + c * (X - cx) + s * (Y - cy), v = cy - s * (X - cx) + c * (Y - cy);
                const int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
                if (i < 0 || i >= w || j < 0 || j >= h) continue;
                COLORREF c0 = source->GetPixel(sx + i, sy + j);
                // Fractions become weights from 0 to 254, blended first with the right neighbour,
                // then with the pixel below. With values 100 and 200 and a fraction of 0.5, the
                // weight is 127 and the result 99 + 50 = 149. At the last column or row there is
                // no neighbour and that step is left out. The source's mask is not consulted.
                const int fx = static_cast<int>((u - i) * 255), fy = static_cast<int>((v - j) * 255);
                int ch[3] = {GetRValue(c0), GetGValue(c0), GetBValue(c0)};
                if (i + 1 < w) {
                    COLORREF cr = source->GetPixel(sx + i + 1, sy + j);
                    const int rc[3] = {GetRValue(cr), GetGValue(cr), GetBValue(cr)};
                    for (int k = 0; k < 3; ++k) ch[k] = rc[k] * fx / 255 + ch[k] * (255 - fx) / 255;
                }
                if (j + 1 < h) {
                    COLORREF cb = source->GetPixel(sx + i, sy + j + 1);
                    const int bc[3] = {GetRValue(cb), GetGValue(cb), GetBValue(cb)};
                    for (int k = 0; k < 3; ++k) ch[k] = bc[k] * fy / 255 + ch[k] * (255 - fy) / 255;
                }
                dc.SetPixel(X + x - bx0, Y + y - by0, Rgb(ch[0], ch[1], ch[2]));
            }
        }
        source->EndDraw();
        return 0;
    }, 0);
    // bx1 and by1 are the last pixels of the box, so one is added for the exclusive right and
    // bottom edges.
    if (out) *out = Rect{x, y, x + (bx1 - bx0) + 1, y + (by1 - by0) + 1};
}

void DibImage::DarkenByMask(DibImage* mask, int x, int y, int w, int h, int mx, int my) {
    if (!mask) return;
    if (w == 0) w = mask->GetWidth();
    if (h == 0) h = mask->GetHeight();
    // Cuts the area to what the mask covers beyond mx and my. An offset past its edge gives 0, and
    // nothing is drawn.
    w = std::max(0, std::min(w, mask->GetWidth() - mx));
    h = std::max(0, std::min(h, mask->GetHeight() - my));
    WithDC([&](DibDC& dc) {
        mask->BeginDraw();
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                COLORREF m = mask->GetPixel(mx + i, my + j);
                if (m == CLR_INVALID) continue;
                // The mask's red value is the brightness kept: 255 leaves the pixel alone and is
                // skipped, 0 makes it black. A channel of 200 under a mask of 128 becomes 200 *
                // 128 / 255 = 100. Pixels outside either clip read as CLR_INVALID and are skipped
                // too.
                const int r = GetRValue(m);
                if (r == 255) continue;
                COLORREF d = dc.GetPixel(x + i, y + j);
                if (d == CLR_INVALID) continue;
                dc.SetPixelV(x + i, y + j, Rgb(GetRValue(d) * r / 255, GetGValue(d) * r / 255, GetBValue(d) * r / 255));
            }
        mask->EndDraw();
        return 0;
    }, 0);
}

void DibImage::BitBltFrom(CDC* source, int x, int y, int w, int h, int sx, int sy, std::uint32_t rop) {
    // A size of 0 takes the size of this image, the target, not that of the source context.
    if (w == 0) w = GetWidth();
    if (h == 0) h = GetHeight();
    WithDC([&](DibDC& dc) { return dc.BitBlt(x, y, w, h, source, sx, sy, rop); }, 0);
}

int DibImage::GrabScreen(int x, int y, int w, int h, int screenX, int screenY) {
    if (w == 0) w = GetWidth();
    if (h == 0) h = GetHeight();
    // Cuts the requested area to the screen. Where it starts left of or above the screen, the
    // target position moves by the same amount: with screenX = -5, w = 20 and x = 0, columns 0 to
    // 14 of a wide enough screen land at x = 5 onward.
    const int left = std::max(screenX, 0), top = std::max(screenY, 0);
    const int right = std::min(screenX + w, ScreenWidth()), bottom = std::min(screenY + h, ScreenHeight());
    if (right <= left || bottom <= top || (left == 0 && top == 0 && right == 0 && bottom == 0)) return 0;
    DibImage* screen = GetScreenImage();
    // The screen image itself is refused as the target, so source and target are different images
    // below.
    if (!screen || screen == this) return 0;
    CDC screenDC;
    // The context draws nothing here; it makes the screen readable as a blit source and carries
    // the screen's lock, so each operation on it holds that lock.
    if (!screenDC.CreateForTarget(screen, {0, 0}, Rect{0, 0, screen->GetWidth(), screen->GetHeight()}, {},
                                  &screen->GetLock()))
        return 0;
    const int tx = screenX < 0 ? x - screenX : x, ty = screenY < 0 ? y - screenY : y;
    return WithDC([&](DibDC& dc) { return dc.BitBlt(tx, ty, right - left, bottom - top, &screenDC, left, top, SRCCOPY); }, 0);
}

// --- groups ----------------------------------------------------------------------

void DibImage::BeginDraw() {
    // The lock stays held until EndDraw, so the two calls must be paired on the same thread. A
    // second BeginDraw in between starts over with a fresh context: what had been selected or set
    // in the first is gone.
    lock_.Acquire();
    // The old context must give this image's bitmap back before the new one selects it.
    heldDC_.reset();
    heldDC_ = std::make_unique<DibDC>(*this, DibDC::Way::Own);
    SelectPaletteInto(heldDC_.get());
}

void DibImage::EndDraw() {
    // A caller that does not hold the lock has no group to end, so the call does nothing. The
    // context is destroyed first, while the lock still protects the bitmap it returns.
    if (!lock_.HeldByCaller()) return;
    heldDC_.reset();
    lock_.Release();
}

// --- drawing operations ------------------------------------------------------------

void DibImage::InFrame(void* body, void (*run)(void*, DibDC&)) {
    WithDC([&](DibDC& dc) { run(body, dc); return 0; }, 0);
}

BOOL DibImage::TextOut(int x, int y, const char* text, int count) {
    // A negative length is refused here, unlike in DrawTextBox, where it means that the text ends
    // at its zero byte.
    if (!text || count < 0) return 0;
    return TextOut(x, y, std::string_view(text, static_cast<std::size_t>(count)));
}

void DibImage::TextOutWithFont(int x, int y, std::string_view text, int colour, int tenths, std::string_view face) {
    WithDC([&](DibDC& dc) {
        CFont font;
        // Without a face name no font is made and the text uses the one already selected. The font
        // is declared inside the body, so it lives until the old font is back.
        const bool made = !face.empty() && font.CreatePointFont(tenths, FaceName(face), &dc);
        return DrawInTemporaryFont(dc, font, made, colour, [&] { dc.TextOut(x, y, text); return 0; });
    }, 0);
}

void DibImage::TextOutWithFont(int x, int y, const char* text, int count, int colour, int tenths,
                               std::string_view face) {
    if (!text || count < 0) return;
    TextOutWithFont(x, y, std::string_view(text, static_cast<std::size_t>(count)), colour, tenths, face);
}

int DibImage::DrawTextBox(const char* text, int count, Rect* rect, unsigned format) {
    if (!text) return 0;
    // A negative count takes the length from the terminating zero; any other count is trusted and
    // must not exceed the text.
    std::size_t n = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
    return DrawTextBox(std::string_view(text, n), rect, format);
}

int DibImage::DrawTextBoxWithFont(std::string_view text, Rect* rect, unsigned format, int colour, int tenths,
                                  std::string_view face) {
    return WithDC([&](DibDC& dc) {
        CFont font;
        const bool made = !face.empty() && font.CreatePointFont(tenths, FaceName(face), &dc);
        return DrawInTemporaryFont(dc, font, made, colour, [&] { return dc.DrawText(text, rect, format); });
    }, 0);
}

int DibImage::DrawTextBoxWithFont(const char* text, int count, Rect* rect, unsigned format, int colour, int tenths,
                                  std::string_view face) {
    if (!text) return 0;
    std::size_t n = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
    return DrawTextBoxWithFont(std::string_view(text, n), rect, format, colour, tenths, face);
}

void DibImage::MeasureTextWithFont(Rect* rect, std::string_view text, int tenths, std::string_view face) {
    // Asks for the measured rectangle instead of drawing. Colour 0 is a real colour and not the -1
    // that leaves it alone, so within a group the text colour is black afterwards.
    DrawTextBoxWithFont(text, rect, DT_CALCRECT | DT_EXTERNALLEADING | DT_EXPANDTABS, 0, tenths, face);
}

BOOL DibImage::DrawIcon(int x, int y, DibImage* icon) {
    if (!icon || !icon->IsValid()) return 0;
    // Sizes of 0 take the whole icon. SRCCOPY counts only for an icon without a mask; with one,
    // its key pixels leave this image visible.
    PasteImage(icon, x, y, 0, 0, 0, 0, SRCCOPY);
    return 1;
}

BOOL DibImage::DrawIconEx(int x, int y, DibImage* icon, int w, int h) {
    if (!icon || !icon->IsValid()) return 0;
    // A zero w or h means the icon's own size, and the four zeros select all of it as the source.
    PasteImageStretched(icon, x, y, w, h, 0, 0, 0, 0, SRCCOPY);
    return 1;
}

BOOL DibImage::DrawState(CDC* target, int x, int y, CBrush*) {
    if (!target || !IsValid()) return 0;
    PaintTo(target, x, y, 0, 0, 0, 0, SRCCOPY);
    return 1;
}

BOOL DibImage::DrawStateBitmap(HBITMAP bitmap, int x, int y, CBrush*) {
    if (!bitmap) return 0;
    PasteHandle(bitmap, x, y, 0, 0, 0, 0, SRCCOPY);
    return 1;
}

BOOL DibImage::DrawStateIcon(DibImage* icon, int x, int y, CBrush*) { return DrawIcon(x, y, icon); }

BOOL DibImage::DrawStateText(std::string_view text, int x, int y, CBrush*) { return TextOut(x, y, text); }

BOOL DibImage::DrawStateCallback(const std::function<bool(CDC&, int w, int h)>& draw, int x, int y, int w, int h) {
    if (!draw) return 0;
    return WithDC([&](DibDC& dc) {
        const int saved = dc.SaveDC();
        // The clip is set in target coordinates but read in logical ones, so the current box is
        // shifted by the origin before the two are intersected. It must be read before the origin
        // moves. With the origin at 0 and x = 10, y = 20, w = 30, h = 40, the clip is 10, 20, 40,
        // 60, and the callback sees its area as 0, 0 to 30, 40. The callback can narrow the area,
        // but does not start with more than was visible.
        const Point o = dc.GetViewportOrg();
        Rect clip{o.x + x, o.y + y, o.x + x + w, o.y + y + h};
        Rect current;
        clip = dc.GetClipBox(&current) ? clip.Intersect(current.Offset(o.x, o.y)) : Rect{};
        dc.SetViewportOrg(o.x + x, o.y + y);
        dc.SetClipRect(clip);
        const bool ok = draw(dc, w, h);
        dc.RestoreDC(saved);
        return ok ? 1 : 0;
    }, 0);
}

void DibImage::FontText(int x, int y, std::string_view text, int colour, int tenths, std::string_view face, int weight) {
    WithDC([&](DibDC& dc) {
        LogFont lf;
        lf.height = tenths;
        lf.weight = weight;
        lf.faceName = std::string(face);
        CFont font;
        // A font is attempted even for an empty face name, unlike in TextOutWithFont, because the
        // weight has to be carried as well. If it cannot be made, the text is drawn in the
        // selected font without that weight.
        const bool made = font.CreatePointFontIndirect(lf, &dc);
        return DrawInTemporaryFont(dc, font, made, colour, [&] { dc.TextOut(x, y, text); return 0; });
    }, 0);
}

void DibImage::GlyphText(int x, int y, std::string_view text, int colour, int tenths, std::string_view face) {
    FontText(x, y, text, colour, tenths, face, FW_NORMAL);
}

void DibImage::GlyphTextBold(int x, int y, std::string_view text, int colour, int tenths, std::string_view face) {
    FontText(x, y, text, colour, tenths, face, FW_BOLD);
}

void DibImage::GlyphTextBoldPlain(int x, int y, std::string_view text, int colour, int tenths, std::string_view face) {
    FontText(x, y, text, colour, tenths, face, FW_BOLD);
}

}  // namespace tsukimado
