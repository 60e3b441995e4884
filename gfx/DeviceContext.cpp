#include "gfx/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gfx/Raster.h"
#include "gfx/Screen.h"
#include "util/Utf8.h"

namespace tsukimado {
namespace {

// Characters that may not begin a line in Japanese text.
bool StartsWithNoBreakBefore(std::string_view s, std::size_t pos) {
    // pos is a by-value copy, so decoding moves only the local and the caller's position stays on
    // the same character.
    static constexpr std::u32string_view kNoLineStart =
        U"、。，．・：；？！ー）」』】〕〉》｝］ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々ゝゞヽヾ,.!?:;)]}";
    const char32_t c = DecodeUtf8(s, pos);
    return kNoLineStart.find(c) != std::u32string_view::npos;
}

// One operation on a device context: holds the target's lock (window
// buffers) and reports what changed when it ends.
class Op {
public:
    // Operations can nest on one context: ArcShape keeps its Op open while LineTo opens another,
    // so the same thread must be able to acquire the lock again while holding it.
    explicit Op(HDC h) : h_(h) {
        if (h_ && h_->lock) h_->lock->Acquire();
    }
    ~Op() {
        if (!h_) return;
        // The listener runs before the release, so it is called with the lock still held, and not
        // at all when nothing was touched. It gets one bounding rectangle in target coordinates,
        // however many pieces were painted.
        if (!damage_.IsEmpty() && h_->damage) h_->damage(damage_);
        if (h_->lock) h_->lock->Release();
    }
    Op(const Op&) = delete;
    Op& operator=(const Op&) = delete;
    void Touch(const Rect& r) { damage_ = damage_.Union(r); }

private:
    HDC h_;
    Rect damage_;
};

// Null when no bitmap is selected; callers must test it before they draw.
Bitmap* TargetOf(const DcState& s) { return s.bitmap ? s.bitmap->GetSafeHandle() : nullptr; }

// The clip is already in target coordinates, so the viewport origin must not be added to it.
// Intersecting with the bitmap bounds is what keeps direct pixel writes inside the bitmap even
// when the clip is larger.
Rect Visible(const DcState& s, const Bitmap& bm) {
    Rect r = bm.Bounds();
    if (s.hasClip) r = r.Intersect(s.clip);
    return r;
}

// Lets callers pass corners in either order: (10, 8, 2, 3) becomes left 2, top 3, right 10, bottom
// 8.
Rect Normalised(int l, int t, int r, int b) {
    return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

// Removes '&' markers: "&&" stays one '&'.
std::string StripPrefixes(std::string_view text) {
    // For example "a&&b&c" gives "a&bc", and a single '&' at the very end is dropped.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out.push_back('&');
                ++i;
            }
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

// A filled shape given as one span per row; the outline is the shape minus
// the same shape shrunk by the pen width.
template <typename SpanFn>
void PaintShape(Bitmap& bm, const Rect& vis, const Rect& box, SpanFn span, bool fill, std::uint32_t brushRaw,
                bool outline, int penWidth, std::uint32_t penRaw, Op& op) {
    // span(y, shrink, &a, &b) gives the half-open column range of row y after moving the shape's
    // border inwards by shrink, or false when that row is empty. Rows are limited to the visible
    // area here, while columns are limited in run, so the span function itself needs no clipping.
    for (int y = std::max(box.top, vis.top); y < std::min(box.bottom, vis.bottom); ++y) {
        int a = 0, b = 0;
        if (!span(y, 0, &a, &b) || b <= a) continue;
        int c = a, d = a;  // inner span
        if (outline) {
            // A row that the shrunken shape doesn't reach belongs wholly to the outline. Setting c
            // and d to b makes the first pen run cover a to b and leaves the second run and the
            // brush run empty.
            if (!span(y, penWidth, &c, &d) || d <= c) c = d = b;
        } else {
            c = a;
            d = b;
        }
        auto run = [&](int x0, int x1, std::uint32_t raw) {
            x0 = std::max(x0, vis.left);
            x1 = std::min(x1, vis.right);
            if (x1 > x0) raster::FillSpan(bm, y, x0, x1, raw);
        };
        // With a row from 0 to 10 and a pen width of 2, the inner span is 2 to 8: the pen paints 0
        // to 2 and 8 to 10, the brush 2 to 8. The runs don't overlap, so the order of pen and
        // brush doesn't matter.
        if (outline) {
            run(a, std::min(c, b), penRaw);
            run(std::max(d, a), b, penRaw);
        }
        if (fill && d > c) run(c, d, brushRaw);
        op.Touch(Rect{std::max(a, vis.left), y, std::min(b, vis.right), y + 1});
    }
}

bool InEllipse(double px, double py, double cx, double cy, double rx, double ry) {
    // A shape shrunk to nothing contains no point; the test also keeps the divisions below away
    // from zero.
    if (rx <= 0 || ry <= 0) return false;
    double dx = (px - cx) / rx, dy = (py - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

}  // namespace

CDC::~CDC() {
    // An attached handle belongs to whoever created it, so only a context created by this object
    // is deleted.
    if (ownsHandle_ && m_hDC) delete m_hDC;
    m_hDC = nullptr;
}

BOOL CDC::CreateCompatibleDC(CDC*) {
    // Fails if a context is already held, since replacing the pointer would leak it. The argument
    // isn't read, and no bitmap is selected here.
    if (m_hDC) return 0;
    m_hDC = new DeviceContext;
    ownsHandle_ = true;
    return 1;
}

// Makes a context that draws into an existing image. Target and lock are kept as plain pointers
// and never deleted here, so both must outlive the context. The clip is in target coordinates,
// independent of origin.
BOOL CDC::CreateForTarget(CBitmap* target, Point origin, const Rect& clip, DamageListener damage, ImageLock* lock) {
    if (m_hDC || !target) return 0;
    m_hDC = new DeviceContext;
    ownsHandle_ = true;
    m_hDC->state.bitmap = target;
    m_hDC->state.origin = origin;
    m_hDC->state.clip = clip;
    m_hDC->state.hasClip = true;
    m_hDC->damage = std::move(damage);
    m_hDC->lock = lock;
    return 1;
}

BOOL CDC::DeleteDC() {
    if (!m_hDC) return 0;
    if (ownsHandle_) delete m_hDC;
    m_hDC = nullptr;
    ownsHandle_ = false;
    return 1;
}

BOOL CDC::Attach(HDC hdc) {
    if (m_hDC || !hdc) return 0;
    m_hDC = hdc;
    ownsHandle_ = false;
    return 1;
}

// Hands the handle over without deleting it. If this object created the context, the caller now
// has to dispose of it.
HDC CDC::Detach() {
    HDC h = m_hDC;
    m_hDC = nullptr;
    ownsHandle_ = false;
    return h;
}

// Pushes a copy of the whole state and returns its level, counted from 1, so 0 is free to mean
// failure.
int CDC::SaveDC() {
    if (!m_hDC) return 0;
    m_hDC->saved.push_back(m_hDC->state);
    return static_cast<int>(m_hDC->saved.size());
}

BOOL CDC::RestoreDC(int saved) {
    if (!m_hDC) return 0;
    int n = static_cast<int>(m_hDC->saved.size());
    // Negative values count back from the newest save: with three saves, -1 gives level 3 and -3
    // gives level 1. Zero and levels outside 1 to n are refused.
    int level = saved < 0 ? n + 1 + saved : saved;
    if (level < 1 || level > n) return 0;
    m_hDC->state = m_hDC->saved[static_cast<std::size_t>(level - 1)];
    // Drops the restored level together with those saved after it, so restoring level 1 of 3
    // empties the stack and a level can be restored only once.
    m_hDC->saved.resize(static_cast<std::size_t>(level - 1));
    return 1;
}

CPen* CDC::SelectObject(CPen* pen) {
    if (!m_hDC) return nullptr;
    CPen* old = GetCurrentPen();
    // A null or invalid pen selects the stock pen instead of failing. The stock pen is stored as a
    // null pointer, which GetCurrentPen turns back into the stock object, so the returned old pen
    // is usable for reselecting.
    CPen* use = (pen && pen->IsValid()) ? pen : CPen::Stock();
    DcState& s = m_hDC->state;
    s.pen = use == CPen::Stock() ? nullptr : use;
    // Lines and outlines read these copies and not the pen object, so the values are fixed at the
    // moment of selection.
    s.penStyle = use->Style();
    s.penWidth = use->Width();
    s.penColour = use->Colour();
    return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
    if (!m_hDC) return nullptr;
    CBrush* old = GetCurrentBrush();
    CBrush* use = (brush && brush->IsValid()) ? brush : CBrush::Stock();
    DcState& s = m_hDC->state;
    s.brush = use == CBrush::Stock() ? nullptr : use;
    // As with pens, the shape fills read these copies; FillRect is different and uses the brush
    // passed to it.
    s.brushHollow = use->IsHollow();
    s.brushColour = use->Colour();
    return old;
}

CFont* CDC::SelectObject(CFont* font) {
    if (!m_hDC) return nullptr;
    CFont* old = GetCurrentFont();
    DcState& s = m_hDC->state;
    if (font && font->IsValid() && font != CFont::Stock()) {
        s.font = font;
        // Text calls read this instance through FontOf; an empty one means the stock font, so it
        // must be reset whenever the font pointer is cleared.
        s.fontInstance = font->Instance();
    } else {
        s.font = nullptr;
        s.fontInstance.reset();
    }
    return old;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    if (!m_hDC) return nullptr;
    CBitmap* old = m_hDC->state.bitmap;
    // Null is accepted and deselects the bitmap; drawing calls that need a target then fail until
    // another one is selected.
    m_hDC->state.bitmap = bitmap;
    return old;
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
    if (!object) return nullptr;
    // The casts rely on GetKind matching the object's real class. An unknown kind returns null,
    // the same as a failed selection.
    switch (object->GetKind()) {
        case CGdiObject::Kind::Pen: return SelectObject(static_cast<CPen*>(object));
        case CGdiObject::Kind::Brush: return SelectObject(static_cast<CBrush*>(object));
        case CGdiObject::Kind::Font: return SelectObject(static_cast<CFont*>(object));
        case CGdiObject::Kind::Bitmap: return SelectObject(static_cast<CBitmap*>(object));
        case CGdiObject::Kind::Palette: return SelectPalette(static_cast<CPalette*>(object), 0);
        default: return nullptr;
    }
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL) {
    if (!m_hDC) return nullptr;
    CPalette* old = m_hDC->state.palette;
    m_hDC->state.palette = palette;
    return old;
}

// Drawing uses each bitmap's own colour table, so realising maps nothing.
int CDC::RealizePalette() { return 0; }

CPen* CDC::GetCurrentPen() const { return m_hDC && m_hDC->state.pen ? m_hDC->state.pen : CPen::Stock(); }
CBrush* CDC::GetCurrentBrush() const { return m_hDC && m_hDC->state.brush ? m_hDC->state.brush : CBrush::Stock(); }
CFont* CDC::GetCurrentFont() const { return m_hDC && m_hDC->state.font ? m_hDC->state.font : CFont::Stock(); }
CBitmap* CDC::GetCurrentBitmap() const { return m_hDC ? m_hDC->state.bitmap : nullptr; }
HBITMAP CDC::GetTargetBitmap() const { return m_hDC ? TargetOf(m_hDC->state) : nullptr; }

// Generates a setter that returns the previous value and its getter; both return the given failure
// value without a context. The new value is stored unchecked, so SetBkMode, which restricts its
// modes, is written out by hand.
#define TSUKIMADO_DC_SETTER(Name, Getter, field, Type, failure) \
    Type CDC::Name(Type v) {                                  \
        if (!m_hDC) return failure;                           \
        Type old = m_hDC->state.field;                        \
        m_hDC->state.field = v;                               \
        return old;                                           \
    }                                                         \
    Type CDC::Getter() const { return m_hDC ? m_hDC->state.field : failure; }

COLORREF CDC::SetTextColor(COLORREF c) {
    if (!m_hDC) return CLR_INVALID;
    COLORREF old = m_hDC->state.textColour;
    // Keeping only the three colour bytes means a stored colour can't equal CLR_INVALID, which
    // callers take as failure.
    m_hDC->state.textColour = c & 0xFFFFFF;
    return old;
}
COLORREF CDC::GetTextColor() const { return m_hDC ? m_hDC->state.textColour : CLR_INVALID; }
COLORREF CDC::SetBkColor(COLORREF c) {
    if (!m_hDC) return CLR_INVALID;
    COLORREF old = m_hDC->state.bkColour;
    m_hDC->state.bkColour = c & 0xFFFFFF;
    return old;
}
COLORREF CDC::GetBkColor() const { return m_hDC ? m_hDC->state.bkColour : CLR_INVALID; }
TSUKIMADO_DC_SETTER(SetMapMode, GetMapMode, mapMode, int, 0)
TSUKIMADO_DC_SETTER(SetStretchBltMode, GetStretchBltMode, stretchMode, int, 0)
TSUKIMADO_DC_SETTER(SetPolyFillMode, GetPolyFillMode, polyFillMode, int, 0)
#undef TSUKIMADO_DC_SETTER

int CDC::SetBkMode(int mode) {
    if (!m_hDC || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int old = m_hDC->state.bkMode;
    m_hDC->state.bkMode = mode;
    return old;
}
int CDC::GetBkMode() const { return m_hDC ? m_hDC->state.bkMode : 0; }

Point CDC::SetBrushOrg(int x, int y) {
    if (!m_hDC) return {};
    Point old = m_hDC->state.brushOrg;
    m_hDC->state.brushOrg = {x, y};
    return old;
}

Point CDC::SetViewportOrg(int x, int y) {
    if (!m_hDC) return {};
    Point old = m_hDC->state.origin;
    // Only logical coordinates move with the origin: the clip stays where it is on the target, and
    // the current position is kept in logical units, so a following LineTo starts from the shifted
    // place.
    m_hDC->state.origin = {x, y};
    return old;
}

Point CDC::GetViewportOrg() const { return m_hDC ? m_hDC->state.origin : Point{}; }

void CDC::SetClipRect(const Rect& targetRect) {
    if (!m_hDC) return;
    // Replaces the earlier clip and doesn't intersect with it, so a caller can also widen the
    // area.
    m_hDC->state.clip = targetRect;
    m_hDC->state.hasClip = true;
}

int CDC::GetClipBox(Rect* logical) const {
    if (!m_hDC) return 0;
    Bitmap* bm = TargetOf(m_hDC->state);
    Rect v = bm ? Visible(m_hDC->state, *bm) : Rect{};
    // Subtracts the origin to turn the target rectangle into logical coordinates: a visible left
    // edge of 0 with an origin of 5 is reported as -5. An empty area returns 0 but still fills in
    // the rectangle.
    if (logical) *logical = v.Offset(-m_hDC->state.origin.x, -m_hDC->state.origin.y);
    return v.IsEmpty() ? 0 : 1;
}

int CDC::GetDeviceCaps(int index) const {
    switch (index) {
        case HORZRES: return ScreenWidth();
        case VERTRES: return ScreenHeight();
        case BITSPIXEL: return kScreenBitsPerPixel;
        case LOGPIXELSX:
        case LOGPIXELSY: return kScreenDpi;
        default: return 0;
    }
}

// --- text ------------------------------------------------------------------

namespace {
// The instance held by the state comes first; without one the stock font serves, and callers still
// check the result for null.
const FontInstance* FontOf(const DcState& s) {
    if (s.fontInstance) return s.fontInstance.get();
    CFont* stock = CFont::Stock();
    return stock->Instance().get();
}
}  // namespace

Size CDC::GetTextExtent(std::string_view text) const {
    if (!m_hDC) return {};
    const FontInstance* f = FontOf(m_hDC->state);
    if (!f) return {};
    // The height is the font's line height whatever the text. No bitmap has to be selected for
    // measuring.
    return {f->MeasureLine(text), f->Metrics().height};
}

BOOL CDC::GetTextMetrics(TextMetrics* out) const {
    if (!m_hDC || !out) return 0;
    const FontInstance* f = FontOf(m_hDC->state);
    if (!f) return 0;
    *out = f->Metrics();
    return 1;
}

BOOL CDC::TextOut(int x, int y, std::string_view text) { return ExtTextOut(x, y, 0, nullptr, text); }

BOOL CDC::ExtTextOut(int x, int y, unsigned options, const Rect* rect, std::string_view text) {
    if (!m_hDC) return 0;
    Op op(m_hDC);
    DcState& s = m_hDC->state;
    Bitmap* bm = TargetOf(s);
    if (!bm) return 0;
    const Point o = s.origin;
    Rect vis = Visible(s, *bm);
    // The rectangle is filled before the check for empty text, because FillSolidRect uses this
    // call with no text purely to fill.
    if (rect && (options & ETO_OPAQUE)) {
        Rect r = Normalised(rect->left, rect->top, rect->right, rect->bottom).Offset(o.x, o.y).Intersect(vis);
        raster::FillSolid(*bm, r, s.bkColour);
        op.Touch(r);
    }
    if (text.empty()) return 1;
    const FontInstance* f = FontOf(s);
    if (!f) return 0;
    Rect clip = vis;
    if (rect && (options & ETO_CLIPPED)) clip = clip.Intersect(rect->Offset(o.x, o.y));
    const int dx = x + o.x, dy = y + o.y;
    // The background behind the text is skipped when the rectangle has just been filled with the
    // same colour. It has to be painted before the glyphs, or it would cover them.
    if (s.bkMode == OPAQUE && !(rect && (options & ETO_OPAQUE))) {
        Rect cell = Rect{dx, dy, dx + f->MeasureLine(text), dy + f->Metrics().height}.Intersect(clip);
        raster::FillSolid(*bm, cell, s.bkColour);
        op.Touch(cell);
    }
    op.Touch(f->DrawLine(*bm, dx, dy, text, s.textColour, clip));
    return 1;
}

// Works in three stages: split the text into lines, measure them, then either return the size
// (DT_CALCRECT) or draw. Measuring needs no bitmap, so the target is looked up only after the
// second stage.
int CDC::DrawText(std::string_view text, Rect* rect, unsigned format) {
    if (!m_hDC || !rect) return 0;
    Op op(m_hDC);
    DcState& s = m_hDC->state;
    const FontInstance* f = FontOf(s);
    if (!f) return 0;
    const TextMetrics& tm = f->Metrics();
    // The same tab width has to go to both MeasureLine and DrawLine, or wrapping and alignment
    // would not match what is drawn. Zero is passed when tabs aren't to be expanded.
    const int tab = (format & DT_EXPANDTABS) ? 8 * tm.aveCharWidth : 0;
    const int lineHeight = tm.height + ((format & DT_EXTERNALLEADING) ? tm.externalLeading : 0);
    std::string body = (format & DT_NOPREFIX) ? std::string(text) : StripPrefixes(text);

    std::vector<std::string> lines;
    if (format & DT_SINGLELINE) {
        // Line breaks are removed and not turned into spaces, so "ab\ncd" becomes "abcd". This
        // branch also bypasses wrapping, which makes DT_SINGLELINE win over DT_WORDBREAK.
        std::string one;
        for (char c : body)
            if (c != '\r' && c != '\n') one.push_back(c);
        lines.push_back(std::move(one));
    } else {
        std::string cur;
        for (char c : body) {
            if (c == '\r') continue;
            if (c == '\n') {
                lines.push_back(std::move(cur));
                // A moved-from string has an unspecified value, so it is cleared before the next
                // line is collected.
                cur.clear();
            } else {
                cur.push_back(c);
            }
        }
        // The text after the last break is always a line, even when empty: "ab\n" gives two lines
        // and so counts two line heights.
        lines.push_back(std::move(cur));
        if (format & DT_WORDBREAK) {
            // Greedy wrapping at the box width: after a space when there is
            // one on the line, else between any two characters.
            const int limit = rect->Width();
            std::vector<std::string> wrapped;
            for (const std::string& line : lines) {
                std::size_t start = 0;
                while (start < line.size()) {
                    // All are byte offsets: fit is the end of the text that fits, beforeFit the
                    // end one character earlier, and lastSpace the position just after the last
                    // space that fits.
                    std::size_t pos = start, lastSpace = std::string::npos, fit = start, beforeFit = start;
                    while (pos < line.size()) {
                        std::size_t next = pos;
                        DecodeUtf8(line, next);
                        // The fit > start condition accepts the first character even when it is
                        // wider than the limit, so a very narrow box still gets one character per
                        // line and the loop moves on.
                        if (f->MeasureLine(std::string_view(line).substr(start, next - start), tab) > limit && fit > start) break;
                        if (line[pos] == ' ') lastSpace = next;
                        beforeFit = fit;
                        fit = next;
                        pos = next;
                    }
                    std::size_t end = fit;
                    // With 10-pixel characters and a limit of 50, "ab cdef" stops at 'e' with
                    // lastSpace at 3, giving "ab " and "cdef". "あいう。" with room for three
                    // characters stops at "。", so "う" moves down as well, giving "あい" and "う。". If
                    // the rest of the line fits, pos is at the end and neither case applies.
                    if (pos < line.size() && lastSpace != std::string::npos && lastSpace > start) {
                        end = lastSpace;
                    } else if (pos < line.size() && beforeFit > start && StartsWithNoBreakBefore(line, pos)) {
                        // Japanese line breaking: punctuation and small kana never
                        // open a line, so the character before them moves down too.
                        end = beforeFit;
                    }
                    wrapped.push_back(line.substr(start, end - start));
                    if (end == start && end < line.size()) DecodeUtf8(line, end);  // always advance by a character
                    start = end;
                }
                // The loop above doesn't run for an empty line, so it is added here to keep blank
                // lines in the wrapped text.
                if (line.empty()) wrapped.emplace_back();
            }
            lines = std::move(wrapped);
        }
    }

    std::vector<int> widths;
    int maxWidth = 0;
    for (const std::string& l : lines) {
        widths.push_back(f->MeasureLine(l, tab));
        maxWidth = std::max(maxWidth, widths.back());
    }
    const int total = static_cast<int>(lines.size()) * lineHeight;
    // Only right and bottom are changed, and nothing is drawn. The right edge becomes that of the
    // widest line, so it can move inwards as well as outwards.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + maxWidth;
        rect->bottom = rect->top + ((format & DT_SINGLELINE) ? lineHeight : total);
        return (format & DT_SINGLELINE) ? lineHeight : total;
    }

    Bitmap* bm = TargetOf(s);
    if (!bm) return 0;
    const Point o = s.origin;
    Rect box = rect->Offset(o.x, o.y);
    Rect clip = Visible(s, *bm);
    if (!(format & DT_NOCLIP)) clip = clip.Intersect(box);
    int y = box.top;
    if (format & DT_SINGLELINE) {
        // Vertical alignment applies to single lines only. A 20-pixel line in a box 30 high starts
        // 5 below the top; a line taller than the box gets a negative offset and overhangs on both
        // sides.
        if (format & DT_VCENTER) y = box.top + (box.Height() - lineHeight) / 2;
        else if (format & DT_BOTTOM) y = box.bottom - lineHeight;
    }
    const int first = y;
    for (std::size_t i = 0; i < lines.size(); ++i, y += lineHeight) {
        int x = box.left;
        // A line wider than the box also stays centred: 140 in a box of 100 starts 20 to the left
        // of it, and the clip cuts both ends unless DT_NOCLIP is set.
        if (format & DT_CENTER) x = box.left + (box.Width() - widths[i]) / 2;
        else if (format & DT_RIGHT) x = box.right - widths[i];
        if (s.bkMode == OPAQUE) {
            // The cell is as high as the font, not the line step, so the gap added by
            // DT_EXTERNALLEADING keeps what was there.
            Rect cell = Rect{x, y, x + widths[i], y + tm.height}.Intersect(clip);
            raster::FillSolid(*bm, cell, s.bkColour);
            op.Touch(cell);
        }
        op.Touch(f->DrawLine(*bm, x, y, lines[i], s.textColour, clip, tab));
    }
    // The distance from the top of the box to the bottom of the text: in the centred example, an
    // offset of 5 plus a height of 20 gives 25.
    return (first - box.top) + total;
}

// --- pixels and fills ------------------------------------------------------

COLORREF CDC::GetPixel(int x, int y) const {
    if (!m_hDC) return CLR_INVALID;
    // Taken only for the lock while reading; nothing is touched, so no damage is reported.
    Op op(m_hDC);
    const DcState& s = m_hDC->state;
    Bitmap* bm = TargetOf(s);
    if (!bm) return CLR_INVALID;
    int dx = x + s.origin.x, dy = y + s.origin.y;
    if (!Visible(s, *bm).Contains(dx, dy)) return CLR_INVALID;
    return bm->ColourFromRaw(bm->ReadRaw(dx, dy));
}

COLORREF CDC::SetPixel(int x, int y, COLORREF c) {
    if (!m_hDC) return CLR_INVALID;
    Op op(m_hDC);
    const DcState& s = m_hDC->state;
    Bitmap* bm = TargetOf(s);
    if (!bm) return CLR_INVALID;
    int dx = x + s.origin.x, dy = y + s.origin.y;
    if (!Visible(s, *bm).Contains(dx, dy)) return CLR_INVALID;
    std::uint32_t raw = bm->RawFromColour(c & 0xFFFFFF);
    bm->WriteRaw(dx, dy, raw);
    op.Touch({dx, dy, dx + 1, dy + 1});
    // Converts the stored value back, so the caller sees the colour the bitmap really holds, which
    // can differ from the requested one when its format can't represent it.
    return bm->ColourFromRaw(raw);
}

BOOL CDC::SetPixelV(int x, int y, COLORREF c) { return SetPixel(x, y, c) != CLR_INVALID; }

void CDC::FillSolidRect(int x, int y, int w, int h, COLORREF c) { FillSolidRect(Rect{x, y, x + w, y + h}, c); }

void CDC::FillSolidRect(const Rect& r, COLORREF c) {
    SetBkColor(c);
    ExtTextOut(0, 0, ETO_OPAQUE, &r, {});
}

BOOL CDC::FillRect(const Rect& r, CBrush* brush) {
    if (!m_hDC || !brush || !brush->IsValid()) return 0;
    // A hollow brush has nothing to paint, which counts as success even without a target bitmap.
    if (brush->IsHollow()) return 1;
    Op op(m_hDC);
    Bitmap* bm = TargetOf(m_hDC->state);
    if (!bm) return 0;
    Rect d = r.Offset(m_hDC->state.origin.x, m_hDC->state.origin.y).Intersect(Visible(m_hDC->state, *bm));
    raster::FillSolid(*bm, d, brush->Colour());
    op.Touch(d);
    return 1;
}

BOOL CDC::FrameRect(const Rect& r, CBrush* brush) {
    if (r.IsEmpty()) return 0;
    // The frame lies inside the rectangle because right and bottom are exclusive: for (0, 0, 10,
    // 5) the last row is 4 and the last column 9. The corners are painted twice, which does no
    // harm with a solid colour.
    BOOL ok = FillRect({r.left, r.top, r.right, r.top + 1}, brush);
    FillRect({r.left, r.bottom - 1, r.right, r.bottom}, brush);
    FillRect({r.left, r.top, r.left + 1, r.bottom}, brush);
    FillRect({r.right - 1, r.top, r.right, r.bottom}, brush);
    return ok;
}

BOOL CDC::PatBlt(int x, int y, int w, int h, std::uint32_t rop) {
    if (!m_hDC) return 0;
    Op op(m_hDC);
    const DcState& s = m_hDC->state;
    Bitmap* bm = TargetOf(s);
    if (!bm) return 0;
    // Negative sizes extend to the left or upwards: x = 10 with w = -4 covers columns 6 to 9.
    Rect d = Normalised(x, y, x + w, y + h).Offset(s.origin.x, s.origin.y).Intersect(Visible(s, *bm));
    // A hollow brush cancels only operations that involve the pattern; the others don't depend on
    // the brush and still run.
    if (raster::UsesPattern(rop) && s.brushHollow) return 1;
    raster::FillRop(*bm, d, s.brushColour, rop);
    op.Touch(d);
    return 1;
}

// --- lines and shapes ------------------------------------------------------

Point CDC::MoveTo(int x, int y) {
    if (!m_hDC) return {};
    Point old = m_hDC->state.position;
    m_hDC->state.position = {x, y};
    return old;
}

namespace {

// Bresenham from a to b without b, in device coordinates; a pen wider than
// one pixel paints a square around each point.
void PenLine(Bitmap& bm, const Rect& vis, Point a, Point b, int width, std::uint32_t raw, Op& op) {
    int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    // dx is positive and dy negative, so err balances the two axes. From (0, 0) to (3, 1) it
    // starts at 2 and the painted points are (0, 0), (1, 0) and (2, 1).
    int err = dx + dy;
    int x = a.x, y = a.y;
    // Splits the width around the point, with the extra pixel of an even width to the right and
    // below: 3 covers -1 to +1, 4 covers -1 to +2.
    const int lo = (width - 1) / 2, hi = width - lo;
    Rect touched;
    // Because the end point is left out, joined segments don't paint their common point twice with
    // a one-pixel pen, and a line with equal ends paints nothing.
    while (x != b.x || y != b.y) {
        if (width <= 1) {
            if (vis.Contains(x, y)) {
                bm.WriteRaw(x, y, raw);
                touched = touched.Union({x, y, x + 1, y + 1});
            }
        } else {
            Rect sq = Rect{x - lo, y - lo, x + hi, y + hi}.Intersect(vis);
            for (int yy = sq.top; yy < sq.bottom; ++yy) raster::FillSpan(bm, yy, sq.left, sq.right, raw);
            touched = touched.Union(sq);
        }
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    op.Touch(touched);
}

}  // namespace

BOOL CDC::LineTo(int x, int y) {
    if (!m_hDC) return 0;
    Op op(m_hDC);
    DcState& s = m_hDC->state;
    Bitmap* bm = TargetOf(s);
    Point from = s.position;
    // The position moves before the checks for a bitmap and a null pen, so a path continues from
    // the right place even when this segment draws nothing.
    s.position = {x, y};
    if (!bm) return 0;
    if (s.penStyle == PS_NULL) return 1;
    PenLine(*bm, Visible(s, *bm), {from.x + s.origin.x, from.y + s.origin.y}, {x + s.origin.x, y + s.origin.y},
            s.penWidth, bm->RawFromColour(s.penColour), op);
    return 1;
}

BOOL CDC::Polyline(const Point* points, int count) {
    if (!m_hDC || !points || count < 2) return 0;
    // The segments are drawn with MoveTo and LineTo, which change the current position, so it is
    // put back afterwards.
    Point keep = m_hDC->state.position;
    MoveTo(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) LineTo(points[i].x, points[i].y);
    m_hDC->state.position = keep;
    return 1;
}

BOOL CDC::Polygon(const Point* points, int count) {
    if (count < 2) return 0;
    return PolyPolygon(points, &count, 1);
}

BOOL CDC::PolyPolygon(const Point* points, const int* counts, int polygons) {
    if (!m_hDC || !points || !counts || polygons < 1) return 0;
    Op op(m_hDC);
    DcState& s = m_hDC->state;
    Bitmap* bm = TargetOf(s);
    if (!bm) return 0;
    const Rect vis = Visible(s, *bm);
    const Point o = s.origin;
    // Edges are stored with y0 above y1; dir remembers whether the original edge ran down (1) or
    // up (-1), which the winding rule needs.
    struct Edge {
        double x0, y0, x1, y1;
        int dir;
    };
    std::vector<Edge> edges;
    int minY = 0, maxY = -1;
    const Point* p = points;
    for (int k = 0; k < polygons; ++k) {
        int n = counts[k];
        if (n < 2) return 0;
        for (int i = 0; i < n; ++i) {
            Point a = p[i], b = p[(i + 1) % n];
            double ax = a.x + o.x, ay = a.y + o.y, bx = b.x + o.x, by = b.y + o.y;
            // maxY below minY means that no vertex has been seen yet. The range has to start from
            // the first edge, or the initial 0 would stretch it to row 0.
            if (edges.empty() && maxY < minY) {
                minY = static_cast<int>(std::min(ay, by));
                maxY = static_cast<int>(std::max(ay, by));
            }
            minY = std::min(minY, static_cast<int>(std::min(ay, by)));
            maxY = std::max(maxY, static_cast<int>(std::max(ay, by)));
            // Horizontal edges are left out: they never cross the centre of a row, and the slope
            // calculation below would divide by zero.
            if (ay != by) edges.push_back(ay < by ? Edge{ax, ay, bx, by, 1} : Edge{bx, by, ax, ay, -1});
        }
        p += n;
    }
    if (!s.brushHollow) {
        const std::uint32_t raw = bm->RawFromColour(s.brushColour);
        std::vector<std::pair<double, int>> xs;
        for (int y = std::max(minY, vis.top); y < std::min(maxY + 1, vis.bottom); ++y) {
            // Rows are sampled at the pixel centre. Vertices have whole-number coordinates, so a
            // sample never falls exactly on one and no crossing is counted twice.
            double cy = y + 0.5;
            xs.clear();
            for (const Edge& e : edges)
                if (cy >= e.y0 && cy < e.y1) xs.push_back({e.x0 + (cy - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.dir});
            std::sort(xs.begin(), xs.end());
            int wind = 0;
            for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
                wind += xs[i].second;
                // Two nested squares drawn in the same direction give winding counts 1, 2, 1
                // between their crossings, so WINDING fills the middle. The alternate rule fills
                // only gaps 0 and 2 and leaves a hole.
                bool inside = s.polyFillMode == WINDING ? wind != 0 : ((i % 2) == 0);
                if (!inside) continue;
                // A pixel belongs to the span when its centre does: crossings at 2.0 and 5.0 fill
                // columns 2 to 4. Both ends round the same way, so neighbouring spans neither
                // overlap nor leave a gap.
                int x0 = std::max(static_cast<int>(std::ceil(xs[i].first - 0.5)), vis.left);
                int x1 = std::min(static_cast<int>(std::ceil(xs[i + 1].first - 0.5)), vis.right);
                if (x1 > x0) {
                    raster::FillSpan(*bm, y, x0, x1, raw);
                    op.Touch({x0, y, x1, y + 1});
                }
            }
        }
    }
    // The outline is drawn after the fill because the pen straddles the edges and must cover the
    // brush there. PenLine is used directly, which leaves the current position alone; the modulo
    // closes each polygon.
    if (s.penStyle != PS_NULL) {
        const std::uint32_t raw = bm->RawFromColour(s.penColour);
        p = points;
        for (int k = 0; k < polygons; ++k) {
            int n = counts[k];
            for (int i = 0; i < n; ++i) {
                Point a = p[i], b = p[(i + 1) % n];
                PenLine(*bm, vis, {a.x + o.x, a.y + o.y}, {b.x + o.x, b.y + o.y}, s.penWidth, raw, op);
            }
            p += n;
        }
    }
    return 1;
}

namespace {

// A shape inside a box: makeSpan(box, pen) gives the function of PaintShape
// that spans each row (device coordinates); the brush fills it and the pen,
// unless it is the null pen, outlines it.
template <typename MakeSpan>
BOOL PaintBoxShape(HDC h, int l, int t, int r, int b, MakeSpan makeSpan) {
    if (!h) return 0;
    Op op(h);
    const DcState& s = h->state;
    Bitmap* bm = TargetOf(s);
    if (!bm) return 0;
    Rect box = Normalised(l, t, r, b).Offset(s.origin.x, s.origin.y);
    const bool pen = s.penStyle != PS_NULL;
    const auto span = makeSpan(box, pen);
    PaintShape(*bm, Visible(s, *bm), box, span, !s.brushHollow, bm->RawFromColour(s.brushColour), pen,
               pen ? s.penWidth : 0, bm->RawFromColour(s.penColour), op);
    return 1;
}

}  // namespace

BOOL CDC::Rectangle(int l, int t, int r, int b) {
    return PaintBoxShape(m_hDC, l, t, r, b, [](Rect& box, bool pen) {
        // Without a pen the right and bottom edges stay unpainted.
        if (!pen) box = {box.left, box.top, box.right - 1, box.bottom - 1};
        return [&box](int y, int shrink, int* a, int* e) {
            if (y < box.top + shrink || y >= box.bottom - shrink) return false;
            *a = box.left + shrink;
            *e = box.right - shrink;
            return true;
        };
    });
}

BOOL CDC::RoundRect(int l, int t, int r, int b, int cw, int ch) {
    return PaintBoxShape(m_hDC, l, t, r, b, [cw, ch](const Rect& box, bool) {
        const double rx0 = std::min(std::abs(cw), box.Width()) / 2.0, ry0 = std::min(std::abs(ch), box.Height()) / 2.0;
        return [box, rx0, ry0](int y, int shrink, int* a, int* e) {
            double left = box.left + shrink, right = box.right - shrink, top = box.top + shrink,
                   bottom = box.bottom - shrink;
            double rx = rx0 - shrink, ry = ry0 - shrink;
            double cy = y + 0.5;
            if (cy < top || cy > bottom) return false;
            double inset = 0;
            if (rx > 0 && ry > 0) {
                double dy = 0;
                if (cy < top + ry) dy = top + ry - cy;
                else if (cy > bottom - ry) dy = cy - (bottom - ry);
                if (dy > 0) inset = rx - rx * std::sqrt(std::max(0.0, 1 - (dy / ry) * (dy / ry)));
            }
            *a = static_cast<int>(std::lround(left + inset));
            *e = static_cast<int>(std::lround(right - inset));
            return *e > *a;
        };
    });
}

BOOL CDC::Ellipse(int l, int t, int r, int b) {
    return PaintBoxShape(m_hDC, l, t, r, b, [](const Rect& box, bool) {
        const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
        return [box, cx, cy](int y, int shrink, int* a, int* e) {
            double rx = box.Width() / 2.0 - shrink, ry = box.Height() / 2.0 - shrink;
            if (rx <= 0 || ry <= 0) return false;
            double dy = (y + 0.5 - cy) / ry;
            if (dy * dy > 1) return false;
            double half = rx * std::sqrt(1 - dy * dy);
            *a = static_cast<int>(std::lround(cx - half));
            *e = static_cast<int>(std::lround(cx + half));
            return *e > *a;
        };
    });
}

namespace {

// Chord and pie: a per-pixel test inside the ellipse; the arc runs
// counter-clockwise (as seen on screen) from the first radial to the second.
BOOL ArcShape(CDC& dc, HDC h, int l, int t, int r, int b, int x1, int y1, int x2, int y2, bool pie) {
    if (!h) return 0;
    Op op(h);
    DcState& s = h->state;
    Bitmap* bm = TargetOf(s);
    if (!bm) return 0;
    const Point o = s.origin;
    Rect box = Normalised(l, t, r, b).Offset(o.x, o.y);
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double rx = box.Width() / 2.0, ry = box.Height() / 2.0;
    // An empty ellipse succeeds without drawing.
    if (rx <= 0 || ry <= 0) return 1;
    // Screen y grows downwards, so it is negated to make the angles increase counter-clockwise as
    // seen.
    const double a1 = std::atan2(-(y1 + o.y - cy), x1 + o.x - cx), a2 = std::atan2(-(y2 + o.y - cy), x2 + o.x - cx);
    // Brought into the range above 0 up to a full turn: from 90 to -90 degrees gives -180, which
    // becomes 180. Equal radials give a full turn, so the pie is the whole ellipse.
    double sweep = a2 - a1;
    while (sweep <= 0) sweep += 2 * M_PI;
    const Point e1{static_cast<int>(std::lround(cx + rx * std::cos(a1))), static_cast<int>(std::lround(cy - ry * std::sin(a1)))};
    const Point e2{static_cast<int>(std::lround(cx + rx * std::cos(a2))), static_cast<int>(std::lround(cy - ry * std::sin(a2)))};
    auto inRegion = [&](double px, double py, double shrink) {
        if (!InEllipse(px, py, cx, cy, rx - shrink, ry - shrink)) return false;
        if (pie) {
            double a = std::atan2(-(py - cy), px - cx) - a1;
            while (a < 0) a += 2 * M_PI;
            return a <= sweep;
        }
        // chord: the arc side of the line e1 -> e2 (math orientation)
        double ux = e2.x - e1.x, uy = -(e2.y - e1.y), vx = px - e1.x, vy = -(py - e1.y);
        // With y upwards, e1 = (1, 0) and e2 = (0, 1), the arc point (0.7, 0.7) gives -0.4 and is
        // inside, while the centre gives +1 and is outside. If both ends coincide the value is 0,
        // so the whole ellipse is kept.
        return ux * vy - uy * vx <= 0;
    };
    const Rect vis = Visible(s, *bm).Intersect(box);
    const bool pen = s.penStyle != PS_NULL;
    const std::uint32_t brushRaw = bm->RawFromColour(s.brushColour), penRaw = bm->RawFromColour(s.penColour);
    for (int y = vis.top; y < vis.bottom; ++y)
        for (int x = vis.left; x < vis.right; ++x) {
            double px = x + 0.5, py = y + 0.5;
            if (!inRegion(px, py, 0)) continue;
            // Marks only the curved rim, between the ellipse and the one shrunk by the pen width.
            // The straight sides are drawn afterwards as lines.
            bool edge = pen && !inRegion(px, py, s.penWidth) && !InEllipse(px, py, cx, cy, rx - s.penWidth, ry - s.penWidth);
            if (edge) bm->WriteRaw(x, y, penRaw);
            else if (!s.brushHollow) bm->WriteRaw(x, y, brushRaw);
            op.Touch({x, y, x + 1, y + 1});
        }
    if (pen) {
        Point keep = s.position;
        // MoveTo and LineTo take logical coordinates and the origin is added again when drawing,
        // so it has to be subtracted from these target coordinates.
        Point c{static_cast<int>(std::lround(cx)) - o.x, static_cast<int>(std::lround(cy)) - o.y};
        if (pie) {
            dc.MoveTo(c.x, c.y);
            dc.LineTo(e1.x - o.x, e1.y - o.y);
            dc.MoveTo(c.x, c.y);
            dc.LineTo(e2.x - o.x, e2.y - o.y);
        } else {
            dc.MoveTo(e1.x - o.x, e1.y - o.y);
            dc.LineTo(e2.x - o.x, e2.y - o.y);
        }
        // s is the same state that MoveTo and LineTo changed, so this undoes their effect on the
        // current position.
        s.position = keep;
    }
    return 1;
}

}  // namespace

BOOL CDC::Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    return ArcShape(*this, m_hDC, l, t, r, b, x1, y1, x2, y2, false);
}

BOOL CDC::Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    return ArcShape(*this, m_hDC, l, t, r, b, x1, y1, x2, y2, true);
}

// --- block copies ------------------------------------------------------------

BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* source, int sx, int sy, std::uint32_t rop) {
    return CopyFrom(x, y, w, h, source, sx, sy, rop, nullptr);
}

BOOL CDC::MaskedBitBlt(int x, int y, int w, int h, CDC* source, int sx, int sy, const Bitmap& mask) {
    // SRCPAINT serves to take the path in CopyFrom that reads a source; with a mask the operation
    // code isn't passed on to the blit.
    return CopyFrom(x, y, w, h, source, sx, sy, SRCPAINT, &mask);
}

BOOL CDC::CopyFrom(int x, int y, int w, int h, CDC* source, int sx, int sy, std::uint32_t rop, const Bitmap* mask) {
    if (!m_hDC) return 0;
    Op op(m_hDC);
    const DcState& s = m_hDC->state;
    Bitmap* dst = TargetOf(s);
    if (!dst) return 0;
    if (w <= 0 || h <= 0) return 1;
    Rect d = Rect{x, y, x + w, y + h}.Offset(s.origin.x, s.origin.y).Intersect(Visible(s, *dst));
    // Operations that don't read a source are plain fills, so source may be null here.
    if (!raster::UsesSource(rop)) {
        if (raster::UsesPattern(rop) && s.brushHollow) return 1;
        raster::FillRop(*dst, d, s.brushColour, rop);
        op.Touch(d);
        return 1;
    }
    if (!source || !source->m_hDC) return 0;
    HDC sh = source->m_hDC;
    // The Op already holds the destination's lock, so a source sharing it isn't locked again. This
    // lock is released by hand below, so no return may be added in between.
    const bool lockSource = sh->lock && sh->lock != m_hDC->lock;
    if (lockSource) sh->lock->Acquire();
    Bitmap* src = TargetOf(sh->state);
    BOOL ok = 0;
    // The mask is read at the same position as the source, so the two must have the same size.
    if (src && (!mask || (mask->Width() == src->Width() && mask->Height() == src->Height()))) {
        // Source origin in its bitmap for the device rectangle's corner.
        const int ox = sx + sh->state.origin.x - (x + s.origin.x), oy = sy + sh->state.origin.y - (y + s.origin.y);
        // Trims to the source as well, then shifts back, so destination pixels with no source
        // pixel stay unchanged. Copying source column 3 to column 10 gives ox = -7; if the clip
        // starts at 12, reading starts at column 5.
        Rect inSource = d.Offset(ox, oy).Intersect(src->Bounds());
        Rect dd = inSource.Offset(-ox, -oy);
        if (mask)
            raster::MaskedBlit(*dst, dd, *src, *mask, inSource.left, inSource.top);
        else
            raster::Blit(*dst, dd, *src, inSource.left, inSource.top, rop, s.brushColour);
        op.Touch(dd);
        ok = 1;
    }
    if (lockSource) sh->lock->Release();
    return ok;
}

BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* source, int sx, int sy, int sw, int sh, std::uint32_t rop) {
    // Equal sizes need no scaling, so the plain copy handles them.
    if (w == sw && h == sh) return BitBlt(x, y, w, h, source, sx, sy, rop);
    if (!m_hDC) return 0;
    if (!raster::UsesSource(rop)) return BitBlt(x, y, w, h, source, sx, sy, rop);
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return 0;
    if (!source || !source->m_hDC) return 0;
    Op op(m_hDC);
    const DcState& s = m_hDC->state;
    Bitmap* dst = TargetOf(s);
    if (!dst) return 0;
    HDC shdc = source->m_hDC;
    // Same rule as in CopyFrom: lock the source only if its lock differs from the destination's,
    // and release it before returning.
    const bool lockSource = shdc->lock && shdc->lock != m_hDC->lock;
    if (lockSource) shdc->lock->Acquire();
    Bitmap* src = TargetOf(shdc->state);
    BOOL ok = 0;
    if (src) {
        // The destination isn't clipped here; the visible area is passed separately so that the
        // scale follows from the full rectangles. Clipping d first would squeeze the whole source
        // into the visible part.
        Rect d = Rect{x, y, x + w, y + h}.Offset(s.origin.x, s.origin.y);
        Rect sr = Rect{sx, sy, sx + sw, sy + sh}.Offset(shdc->state.origin.x, shdc->state.origin.y);
        Rect vis = Visible(s, *dst);
        raster::Stretch(*dst, d, vis, *src, sr, rop, s.brushColour, s.stretchMode == HALFTONE);
        op.Touch(d.Intersect(vis));
        ok = 1;
    }
    if (lockSource) shdc->lock->Release();
    return ok;
}

}  // namespace tsukimado
