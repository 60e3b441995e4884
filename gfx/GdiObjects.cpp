/*
 * Gives each wrapped resource an empty and a filled state: the create calls return 0 and change
 * nothing when the object is already filled, and DeleteObject empties it for reuse. Pens and
 * brushes are plain values behind a flag, a bitmap owns a raw pointer, a font shares a
 * FontInstance, and a palette counts as filled while its entry list is not empty. Regions differ
 * in that AddRect keeps accumulating. The font calls all end in CreateFontIndirect, whichever one
 * was used.
 */
#include "gfx/GdiObjects.h"

#include <algorithm>

#include "gfx/DefaultColours.h"
#include "gfx/DeviceContext.h"
#include "gfx/FontEngine.h"
#include "gfx/Screen.h"

namespace tsukimado {

// --- CBitmap ---------------------------------------------------------------

BOOL CBitmap::CreateBitmap(int width, int height, int bits) {
    if (handle_) return 0;
    // release() passes ownership to handle_, so DeleteObject frees the bitmap from here on; a null
    // result leaves the wrapper empty.
    handle_ = Bitmap::Create(bits, width, height).release();
    return handle_ != nullptr;
}

BOOL CBitmap::Attach(HBITMAP handle) {
    if (handle_ || !handle) return 0;
    handle_ = handle;
    return 1;
}

HBITMAP CBitmap::Detach() {
    HBITMAP h = handle_;
    // The caller now owns the bitmap; clearing the handle keeps the destructor from deleting it as
    // well.
    handle_ = nullptr;
    return h;
}

BOOL CBitmap::DeleteObject() {
    if (!handle_) return 0;
    delete handle_;
    handle_ = nullptr;
    return 1;
}

int CBitmap::GetBitmap(BitmapDesc* out) const {
    if (!handle_ || !out) return 0;
    *out = handle_->Describe();
    return static_cast<int>(sizeof(BitmapDesc));
}

// --- CPen, CBrush ----------------------------------------------------------

BOOL CPen::CreatePen(int style, int width, COLORREF colour) {
    if (valid_) return 0;
    style_ = style;
    width_ = width < 1 ? 1 : width;
    colour_ = colour & 0xFFFFFF;
    valid_ = true;
    return 1;
}

BOOL CPen::DeleteObject() {
    bool was = valid_;
    // Only the flag falls: style, width and colour keep their old values, so IsValid has to be
    // asked first.
    valid_ = false;
    return was;
}

CPen* CPen::Stock() {
    static CPen pen(PS_SOLID, 1, 0);
    return &pen;
}

BOOL CBrush::CreateSolidBrush(COLORREF colour) {
    if (valid_) return 0;
    style_ = BS_SOLID;
    colour_ = colour & 0xFFFFFF;
    valid_ = true;
    return 1;
}

BOOL CBrush::CreateHollowBrush() {
    if (valid_) return 0;
    style_ = BS_NULL;
    valid_ = true;
    return 1;
}

BOOL CBrush::DeleteObject() {
    bool was = valid_;
    valid_ = false;
    return was;
}

CBrush* CBrush::Stock() {
    static CBrush brush(0xFFFFFF);
    return &brush;
}

CBrush* CBrush::StockHollow() {
    static CBrush* brush = [] {
        auto* b = new CBrush;
        b->CreateHollowBrush();
        return b;
    }();
    return brush;
}

// --- CFont -----------------------------------------------------------------

CFont::~CFont() = default;

BOOL CFont::CreatePointFont(int tenths, std::string_view face, CDC* dc) {
    LogFont lf;
    lf.height = tenths;
    lf.faceName = std::string(face);
    return CreatePointFontIndirect(lf, dc);
}

BOOL CFont::CreatePointFontIndirect(const LogFont& lf, CDC* dc) {
    int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : kScreenDpi;
    LogFont copy = lf;
    int tenths = lf.height < 0 ? -lf.height : lf.height;
    // Tenths of a point become pixels, with 720 tenths to the inch: 90 at 96 dpi gives 90 * 96 /
    // 720 = 12. The minus sign marks it as an em height rather than a cell height.
    copy.height = -std::abs(MulDiv(tenths, dpi, 720));
    return CreateFontIndirect(copy);
}

BOOL CFont::CreateFontIndirect(const LogFont& lf) {
    if (instance_) return 0;
    // Stored before the lookup, so it stays set if that fails; GetLogFont tests instance_ and
    // still returns 0.
    logFont_ = lf;
    instance_ = FontInstance::Get(lf);
    return instance_ != nullptr;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, bool italic,
                       bool underline, bool strikeOut, int charSet, std::string_view face) {
    LogFont lf;
    lf.height = height;
    lf.width = width;
    lf.escapement = escapement;
    lf.orientation = orientation;
    lf.weight = weight;
    lf.italic = italic;
    lf.underline = underline;
    lf.strikeOut = strikeOut;
    lf.charSet = charSet;
    lf.faceName = std::string(face);
    return CreateFontIndirect(lf);
}

BOOL CFont::DeleteObject() {
    if (!instance_) return 0;
    // Gives up this wrapper's share only; anyone who copied Instance() keeps the font alive.
    instance_.reset();
    return 1;
}

int CFont::GetLogFont(LogFont* out) const {
    if (!instance_ || !out) return 0;
    *out = logFont_;
    return 1;
}

CFont* CFont::Stock() {
    static CFont* font = [] {
        auto* f = new CFont;
        f->CreateFont(-16, 0, 0, 0, FW_NORMAL, false, false, false, 1, "ＭＳ ゴシック");
        return f;
    }();
    return font;
}

// --- CPalette --------------------------------------------------------------

BOOL CPalette::CreatePalette(const PaletteEntry* entries, int count) {
    if (!entries_.empty() || !entries || count < 1 || count > 256) return 0;
    entries_.assign(entries, entries + count);
    return 1;
}

BOOL CPalette::CreateHalftonePalette() {
    if (!entries_.empty()) return 0;
    const RgbQuad* table = HalftoneColourTable();
    entries_.resize(256);
    for (int i = 0; i < 256; ++i) entries_[i] = PaletteEntry{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
    return 1;
}

BOOL CPalette::DeleteObject() {
    if (entries_.empty()) return 0;
    entries_.clear();
    return 1;
}

int CPalette::GetPaletteEntries(int first, int count, PaletteEntry* out) const {
    int n = 0;
    // Stops at the end of the palette, so fewer than count may be written: first 250 and count 10
    // in 256 entries give 6. A negative first gives 0.
    for (int i = first; i < first + count && i >= 0 && i < GetEntryCount(); ++i) out[n++] = entries_[i];
    return n;
}

int CPalette::GetNearestPaletteIndex(COLORREF colour) const {
    if (entries_.empty()) return -1;
    int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    int best = 0;
    long bestD = -1;
    for (int i = 0; i < GetEntryCount(); ++i) {
        int dr = entries_[i].peRed - r, dg = entries_[i].peGreen - g, db = entries_[i].peBlue - b;
        long d = static_cast<long>(dr) * dr + static_cast<long>(dg) * dg + static_cast<long>(db) * db;
        // The strict comparison lets the lowest index win a tie: red 10 lies at distance 100 from
        // both red 0 and red 20, and the earlier entry is kept.
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

// --- CRgn ------------------------------------------------------------------

void CRgn::AddRect(const Rect& r) {
    // Set even for an empty rectangle, so a region without pixels still counts as valid.
    valid_ = true;
    if (!r.IsEmpty()) rects_.push_back(r);
}

BOOL CRgn::DeleteObject() {
    bool was = valid_;
    valid_ = false;
    rects_.clear();
    return was;
}

bool CRgn::PtInRegion(int x, int y) const {
    return std::any_of(rects_.begin(), rects_.end(), [&](const Rect& r) { return r.Contains(x, y); });
}

Rect CRgn::GetRgnBox() const {
    Rect box;
    for (const Rect& r : rects_) box = box.Union(r);
    return box;
}

}  // namespace tsukimado
