#pragma once
// The device context: the target of every raster operation. It draws into a
// bitmap (any depth) through an origin offset and a clip rectangle, keeps the
// drawing state (colours, modes, selected font, pen, brush, palette, current
// position) and reports every changed rectangle to an optional listener.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "gfx/Bitmap.h"
#include "gfx/FontEngine.h"
#include "gfx/GdiObjects.h"
#include "gfx/GdiTypes.h"
#include "gfx/ImageLock.h"

namespace tsukimado {

// Receives each changed rectangle in target (bitmap) coordinates, after the
// operation and while the target's lock (if any) is still held.
using DamageListener = std::function<void(const Rect&)>;

// Selectable drawing state; what SaveDC saves and RestoreDC brings back.
struct DcState {
    COLORREF textColour = 0x000000;
    COLORREF bkColour = 0xFFFFFF;
    int bkMode = OPAQUE;
    int mapMode = MM_TEXT;
    int stretchMode = BLACKONWHITE;
    int polyFillMode = ALTERNATE;
    Point brushOrg;
    Point position;
    Point origin;  // logical (0, 0) in target coordinates
    Rect clip;     // target coordinates; empty with hasClip means nothing drawn
    bool hasClip = false;

    CPen* pen = nullptr;  // null: the stock object
    CBrush* brush = nullptr;
    CFont* font = nullptr;
    CBitmap* bitmap = nullptr;  // the target
    CPalette* palette = nullptr;
    // Copies taken at selection, so drawing never reads a deleted wrapper.
    int penStyle = PS_SOLID;
    int penWidth = 1;
    COLORREF penColour = 0;
    bool brushHollow = false;
    COLORREF brushColour = 0xFFFFFF;
    std::shared_ptr<FontInstance> fontInstance;
};

// The object behind a device-context handle.
struct DeviceContext {
    DcState state;
    std::vector<DcState> saved;
    DamageListener damage;
    ImageLock* lock = nullptr;  // taken for each operation when set
};
using HDC = DeviceContext*;

// GetDeviceCaps indices.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int RASTERCAPS = 38;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;

class CDC {
public:
    CDC() = default;
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // A memory device context with no bitmap selected (other is not needed).
    BOOL CreateCompatibleDC(CDC* other);
    // A device context drawing into target, whose logical (0, 0) is origin in
    // the target and which draws only inside clip (target coordinates). With a
    // lock, every operation holds it (a window's front buffer).
    BOOL CreateForTarget(CBitmap* target, Point origin, const Rect& clip, DamageListener damage = {},
                         ImageLock* lock = nullptr);
    BOOL DeleteDC();
    BOOL Attach(HDC hdc);
    HDC Detach();
    HDC GetSafeHdc() const { return m_hDC; }

    int SaveDC();
    BOOL RestoreDC(int saved);  // negative: relative to the latest

    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    CGdiObject* SelectObject(CGdiObject* object);
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
    int RealizePalette();
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;
    HBITMAP GetTargetBitmap() const;

    COLORREF SetTextColor(COLORREF c);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF c);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    int SetMapMode(int mode);
    int GetMapMode() const;
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const;
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const;
    Point SetBrushOrg(int x, int y);
    Point SetViewportOrg(int x, int y);
    Point GetViewportOrg() const;
    void SetClipRect(const Rect& targetRect);  // replaces the clip (target coordinates)
    int GetClipBox(Rect* logical) const;       // 1 with a visible area, 0 without
    int GetDeviceCaps(int index) const;

    // Text: UTF-8, top-left alignment.
    BOOL TextOut(int x, int y, std::string_view text);
    BOOL ExtTextOut(int x, int y, unsigned options, const Rect* rect, std::string_view text);
    int DrawText(std::string_view text, Rect* rect, unsigned format);  // text height, 0 on failure
    Size GetTextExtent(std::string_view text) const;
    BOOL GetTextMetrics(TextMetrics* out) const;

    COLORREF GetPixel(int x, int y) const;  // CLR_INVALID outside the clip
    COLORREF GetPixel(Point p) const { return GetPixel(p.x, p.y); }
    COLORREF SetPixel(int x, int y, COLORREF c);  // the colour set, or CLR_INVALID
    COLORREF SetPixel(Point p, COLORREF c) { return SetPixel(p.x, p.y, c); }
    BOOL SetPixelV(int x, int y, COLORREF c);
    BOOL SetPixelV(Point p, COLORREF c) { return SetPixelV(p.x, p.y, c); }

    void FillSolidRect(int x, int y, int w, int h, COLORREF c);  // leaves the background colour c
    void FillSolidRect(const Rect& r, COLORREF c);
    BOOL FillRect(const Rect& r, CBrush* brush);
    BOOL FrameRect(const Rect& r, CBrush* brush);
    BOOL PatBlt(int x, int y, int w, int h, std::uint32_t rop);

    Point MoveTo(int x, int y);
    Point MoveTo(Point p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);  // the end point stays unpainted
    BOOL LineTo(Point p) { return LineTo(p.x, p.y); }
    BOOL Polyline(const Point* points, int count);
    BOOL Polygon(const Point* points, int count);
    BOOL PolyPolygon(const Point* points, const int* counts, int polygons);
    BOOL Rectangle(int l, int t, int r, int b);
    BOOL Rectangle(const Rect& rc) { return Rectangle(rc.left, rc.top, rc.right, rc.bottom); }
    BOOL Ellipse(int l, int t, int r, int b);
    BOOL Ellipse(const Rect& rc) { return Ellipse(rc.left, rc.top, rc.right, rc.bottom); }
    BOOL RoundRect(int l, int t, int r, int b, int cw, int ch);
    BOOL RoundRect(const Rect& rc, Point corner) { return RoundRect(rc.left, rc.top, rc.right, rc.bottom, corner.x, corner.y); }
    BOOL Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2);
    BOOL Chord(const Rect& rc, Point a, Point b) { return Chord(rc.left, rc.top, rc.right, rc.bottom, a.x, a.y, b.x, b.y); }
    BOOL Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2);
    BOOL Pie(const Rect& rc, Point a, Point b) { return Pie(rc.left, rc.top, rc.right, rc.bottom, a.x, a.y, b.x, b.y); }

    // Copies between device contexts (either may be a window's). Pixels are
    // converted through each bitmap's own colour table (a 1-bit mask is black
    // and white); raster operations combine the converted values. A null
    // source is allowed for raster operations that do not read one.
    BOOL BitBlt(int x, int y, int w, int h, CDC* source, int sx, int sy, std::uint32_t rop);
    // BitBlt of mask with SRCAND, then of the source with SRCPAINT, in one
    // pass; mask lies over the source's bitmap (same size).
    BOOL MaskedBitBlt(int x, int y, int w, int h, CDC* source, int sx, int sy, const Bitmap& mask);
    // HALFTONE mode averages areas; the other modes pick the nearest pixel.
    BOOL StretchBlt(int x, int y, int w, int h, CDC* source, int sx, int sy, int sw, int sh, std::uint32_t rop);

protected:
    HDC m_hDC = nullptr;
    bool ownsHandle_ = false;  // made by CreateCompatibleDC / CreateForTarget

private:
    BOOL CopyFrom(int x, int y, int w, int h, CDC* source, int sx, int sy, std::uint32_t rop, const Bitmap* mask);
};

}  // namespace tsukimado
