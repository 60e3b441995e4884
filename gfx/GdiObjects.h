#pragma once
// Handle-holding wrappers of the raster layer's objects: bitmaps, pens,
// brushes, fonts, palettes and regions.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/Bitmap.h"
#include "gfx/GdiTypes.h"

namespace tsukimado {

class CDC;
class FontInstance;  // gfx/FontEngine.h

class CGdiObject {
public:
    enum class Kind { Bitmap, Pen, Brush, Font, Palette, Region };
    explicit CGdiObject(Kind kind) : kind_(kind) {}
    virtual ~CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    Kind GetKind() const { return kind_; }

private:
    Kind kind_;
};

// Owns its bitmap handle (deleted with the wrapper) unless detached.
class CBitmap : public CGdiObject {
public:
    CBitmap() : CGdiObject(Kind::Bitmap) {}
    ~CBitmap() override { DeleteObject(); }

    BOOL CreateBitmap(int width, int height, int bits);  // zeroed, default colour table
    BOOL Attach(HBITMAP handle);                         // fails while one is held
    HBITMAP Detach();
    BOOL DeleteObject();
    HBITMAP GetSafeHandle() const { return handle_; }
    operator HBITMAP() const { return handle_; }
    int GetBitmap(BitmapDesc* out) const;  // bytes filled, 0 without a handle

protected:
    HBITMAP handle_ = nullptr;
};

class CPen : public CGdiObject {
public:
    CPen() : CGdiObject(Kind::Pen) {}
    CPen(int style, int width, COLORREF colour) : CGdiObject(Kind::Pen) { CreatePen(style, width, colour); }

    BOOL CreatePen(int style, int width, COLORREF colour);
    BOOL DeleteObject();
    bool IsValid() const { return valid_; }
    int Style() const { return style_; }
    int Width() const { return width_; }
    COLORREF Colour() const { return colour_; }

    static CPen* Stock();  // black, solid, one pixel

private:
    bool valid_ = false;
    int style_ = PS_SOLID;
    int width_ = 1;
    COLORREF colour_ = 0;
};

class CBrush : public CGdiObject {
public:
    CBrush() : CGdiObject(Kind::Brush) {}
    explicit CBrush(COLORREF colour) : CGdiObject(Kind::Brush) { CreateSolidBrush(colour); }

    BOOL CreateSolidBrush(COLORREF colour);
    BOOL CreateHollowBrush();
    BOOL DeleteObject();
    bool IsValid() const { return valid_; }
    bool IsHollow() const { return style_ == BS_NULL; }
    COLORREF Colour() const { return colour_; }

    static CBrush* Stock();        // white, solid
    static CBrush* StockHollow();  // paints nothing

private:
    bool valid_ = false;
    int style_ = BS_SOLID;
    COLORREF colour_ = 0xFFFFFF;
};

// The description a font is made from. A negative height is the character
// (em) height in pixels, a positive one the cell height.
struct LogFont {
    int height = 0;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charSet = 1;
    std::string faceName;  // UTF-8; at most 31 characters are used
};

class CFont : public CGdiObject {
public:
    CFont() : CGdiObject(Kind::Font) {}
    ~CFont() override;

    // Size in tenths of a point at the resolution of dc (96 dpi without one).
    BOOL CreatePointFont(int tenths, std::string_view face, CDC* dc = nullptr);
    BOOL CreatePointFontIndirect(const LogFont& lf, CDC* dc = nullptr);
    BOOL CreateFontIndirect(const LogFont& lf);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, bool italic,
                    bool underline, bool strikeOut, int charSet, std::string_view face);
    BOOL DeleteObject();
    bool IsValid() const { return instance_ != nullptr; }
    int GetLogFont(LogFont* out) const;  // 1, or 0 without a font
    const std::shared_ptr<FontInstance>& Instance() const { return instance_; }

    // The device context's font before anything is selected:
    // "ＭＳ ゴシック", 16 pixels.
    static CFont* Stock();

private:
    LogFont logFont_;
    std::shared_ptr<FontInstance> instance_;
};

struct PaletteEntry {
    std::uint8_t peRed = 0;
    std::uint8_t peGreen = 0;
    std::uint8_t peBlue = 0;
    std::uint8_t peFlags = 0;
};

class CPalette : public CGdiObject {
public:
    CPalette() : CGdiObject(Kind::Palette) {}

    BOOL CreatePalette(const PaletteEntry* entries, int count);  // 1 to 256 entries
    BOOL CreateHalftonePalette();                                // 6x6x6 cube and greys
    BOOL DeleteObject();
    bool IsValid() const { return !entries_.empty(); }
    int GetEntryCount() const { return static_cast<int>(entries_.size()); }
    int GetPaletteEntries(int first, int count, PaletteEntry* out) const;
    int GetNearestPaletteIndex(COLORREF colour) const;  // -1 without entries

private:
    std::vector<PaletteEntry> entries_;
};

// A set of pixels kept as rectangles.
class CRgn : public CGdiObject {
public:
    CRgn() : CGdiObject(Kind::Region) {}

    void AddRect(const Rect& r);  // OR-combine
    BOOL DeleteObject();
    bool IsValid() const { return valid_; }
    void MakeEmpty() { rects_.clear(); valid_ = true; }
    bool PtInRegion(int x, int y) const;
    Rect GetRgnBox() const;
    const std::vector<Rect>& Rects() const { return rects_; }

private:
    bool valid_ = false;
    std::vector<Rect> rects_;
};

}  // namespace tsukimado
