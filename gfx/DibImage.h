#pragma once
// DibImage: the one image type. A device-independent bitmap (bottom-up rows,
// padded to 4 bytes) with its header and colour table, a palette, an optional
// colour key with its 1-bit mask, and its own recursive lock. Every drawing
// operation takes the lock and draws through a DibDC; BeginDraw/EndDraw keep
// one DibDC and the lock across a group of operations.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "gfx/Bitmap.h"
#include "gfx/DeviceContext.h"
#include "gfx/GdiObjects.h"
#include "gfx/GdiTypes.h"
#include "gfx/ImageLock.h"

namespace tsukimado {

class DibImage;

// The device context through which one operation (or one BeginDraw group)
// draws on an image.
class DibDC : public CDC {
public:
    enum class Way { Own, Borrowed };
    // Borrowed from the image's held DibDC when it has one, else its own.
    explicit DibDC(DibImage& image);
    DibDC(DibImage& image, Way way);
    ~DibDC() override;

    // Remembered selections: the first selection of each kind remembers what
    // it replaced; an owning DibDC puts those back when it ends.
    CFont* SelectFont(CFont* font);
    CPen* SelectPen(CPen* pen);
    CBrush* SelectBrush(CBrush* brush);
    CBitmap* SelectBitmap(CBitmap* bitmap);
    CGdiObject* SelectObject(CGdiObject* object);  // not remembered
    using CDC::SelectObject;

    bool OwnsHandle() const { return owns_; }

private:
    int savedState_ = 0;
    bool owns_ = false;
    DibDC* lender_ = nullptr;
    template <class T>
    struct Remembered {
        T* previous = nullptr;
        bool valid = false;
    };
    // Selects object; the first selection of its kind remembers what it replaced.
    template <class T>
    T* SelectRemembered(Remembered<T>& slot, T* object);
    template <class T>
    void PutBack(const Remembered<T>& slot) {
        if (slot.valid) CDC::SelectObject(slot.previous);
    }
    Remembered<CPen> pen_;
    Remembered<CBrush> brush_;
    Remembered<CFont> font_;
    Remembered<CBitmap> bitmap_;

    friend class DibImage;
};

// Flags of Render.
constexpr unsigned RENDER_PLAIN = 0;
constexpr unsigned RENDER_STRETCH = 0x8000;
constexpr unsigned RENDER_TILE = 0x4000;

// A header block with the default colour table of the depth (0: the
// screen's). The block is 1064 bytes; size receives the used part.
// Depths other than 0, 1, 4, 8, 16, 24, 32 fail.
BOOL MakeBitmapInfo(int bits, std::unique_ptr<std::uint8_t[]>* block, std::size_t* size, int width, int height);

// A packed DIB (header, colour table or masks, pixels) of a bitmap; empty
// for a null handle.
std::vector<std::uint8_t> DibFromBitmap(HBITMAP bitmap);
// A screen-format bitmap made from a packed DIB; null when it is malformed.
HBITMAP DdbFromPackedDib(const void* block, std::size_t size);

// One copy of a tiled fill: w x h from image position (sx, sy) to (x, y).
struct TilePiece {
    int x, y, w, h, sx, sy;
    friend bool operator==(const TilePiece&, const TilePiece&) = default;
};
// The copies that fill w x h at (x, y) with an image, starting at image
// position (sx, sy): a first row and column from there, then whole tiles.
std::vector<TilePiece> TilePlan(int x, int y, int w, int h, int sx, int sy, int imageWidth, int imageHeight);

// One stretched copy of StretchInTiles.
struct StretchPiece {
    int x, y, w, h, sx, sy, sw, sh;
    friend bool operator==(const StretchPiece&, const StretchPiece&) = default;
};
// Splits a stretch so that no source piece is larger than the screen.
std::vector<StretchPiece> StretchTilePlan(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                                          int screenWidth, int screenHeight);

class DibImage : public CBitmap {
public:
    DibImage();
    DibImage(int bits, int width, int height, int key);               // Create
    DibImage(const void* module, int resourceId, int key);           // LoadResourceBitmap
    DibImage(HBITMAP handle, int key);                               // AttachBitmap
    DibImage(const void* packedDib, std::size_t size, int key);      // AttachBitmap of a block
    // (an int second argument selects the resource form, a std::size_t the block)
    ~DibImage() override;

    // --- creation and lifetime (no lock) -------------------------------
    BOOL Create(int bits, int width, int height, int key);
    BOOL CreateFromInfo(const BitmapInfo* info, const void* pixels, int key);
    // The block's size bounds every read; a malformed block gives 0.
    BOOL CreateFromPackedDib(const void* block, std::size_t size, int key);
    BOOL LoadResourceBitmap(int id, int key);
    BOOL LoadResourceBitmap(std::string_view name, int key);  // "#123" or "123"
    BOOL LoadBitmapFile(std::string_view path, int key);
    BOOL AttachBitmap(HBITMAP handle, int key);
    BOOL AttachBitmap(const void* packedDib, std::size_t size, int key);
    BOOL Release();
    HBITMAP DetachBitmap();

    // --- colour key -----------------------------------------------------
    void SetColorKey(int colour);  // -1: no transparency
    int GetColorKey() const { return colourKey_; }
    CBitmap* GetMask() { return mask_.GetSafeHandle() ? &mask_ : nullptr; }
    // Mask helpers, used on the 1-bit mask image.
    void FillMaskBits();
    void ClearMaskBit(int x, int y);
    void BuildMask32(int colour);
    void BuildMask24(int colour);
    void BuildMask16(int colour);
    void BuildMask8(int colour);
    void BuildMask4(int colour);

    // --- accessors --------------------------------------------------------
    bool IsValid() const { return handle_ != nullptr; }
    CBitmap* GetBitmap() { return this; }
    int GetWidth() const { return IsValid() ? width_ : 0; }
    int GetHeight() const { return IsValid() ? height_ : 0; }
    std::size_t GetImageSize() const;
    std::uint8_t* GetBits(std::size_t* size = nullptr);
    BitmapInfo* GetInfo() { return IsValid() ? info_ : nullptr; }
    const BitmapInfo* GetInfo() const { return IsValid() ? info_ : nullptr; }
    std::uint8_t* GetPixelAddress(int x, int y);
    int GetColourCount() const { return colourCount_; }
    const std::string& GetModeText() const { return modeText_; }
    CPalette* GetPalette() { return palette_.IsValid() ? &palette_ : nullptr; }
    const BitmapDesc& GetBitmapDesc() const { return desc_; }
    ImageLock& GetLock() { return lock_; }
    DibDC* GetHeldDC() const { return heldDC_.get(); }

    // Replaces colour-table entries of a palette image (pixels, header copy
    // and palette alike).
    void SetColourTable(int first, int count, const RgbQuad* entries);

    void SelectPaletteInto(CDC* dc);
    COLORREF NearestColor(COLORREF colour) const;

    std::vector<std::uint8_t> ToBmpImage() const;  // a whole .bmp file; empty on failure
    BOOL SaveBmpFile(std::string_view path) const;
    // Pixels that differ from key (-1: the colour key), as 1-pixel-high runs.
    std::unique_ptr<CRgn> CreateRegion(int key);

    // --- copying onto device contexts -------------------------------------
    void Render(CDC* target, int x, int y, int w, int h, int sx, int sy, int sw, int sh, std::uint32_t rop,
                unsigned flags);
    void StretchInTiles(CDC* target, int dx, int dy, int dw, int dh, CDC* source, int sx, int sy, int sw, int sh,
                        std::uint32_t rop);
    void PaintTo(CDC* target, int x, int y, int w, int h, int sx, int sy, std::uint32_t rop);
    void PaintStretchedTo(CDC* target, int x, int y, int w, int h, int sx, int sy, int sw, int sh, std::uint32_t rop);
    void PaintTiledTo(CDC* target, int x, int y, int w, int h, int sx, int sy, std::uint32_t rop);
    int DrawDib(CDC* target, int x, int y, int w, int h, int sx, int sy);
    int DrawDibStretched(CDC* target, int x, int y, int w, int h, int sx, int sy, int sw, int sh);

    // --- copying into this image (destination locked before source) --------
    void PasteImage(DibImage* source, int x, int y, int w, int h, int sx, int sy, std::uint32_t rop);
    void PasteImageStretched(DibImage* source, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                             std::uint32_t rop);
    void PasteImageTiled(DibImage* source, int x, int y, int w, int h, int sx, int sy, std::uint32_t rop);
    void PasteHandle(HBITMAP handle, int x, int y, int w, int h, int sx, int sy, std::uint32_t rop);
    void PasteHandleStretched(HBITMAP handle, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                              std::uint32_t rop);
    void PasteHandleTiled(HBITMAP handle, int x, int y, int w, int h, int sx, int sy, std::uint32_t rop);
    void PasteImageFitted(DibImage* source, int x, int y, int bw, int bh, std::uint32_t rop);
    void PasteRotated(DibImage* source, int x, int y, int w, int h, int sx, int sy, double degrees,
                      Rect* out = nullptr);
    void DarkenByMask(DibImage* mask, int x, int y, int w, int h, int mx, int my);
    void BitBltFrom(CDC* source, int x, int y, int w, int h, int sx, int sy, std::uint32_t rop);
    int GrabScreen(int x, int y, int w, int h, int screenX, int screenY);

    // --- drawing groups ---------------------------------------------------
    void BeginDraw();
    void EndDraw();

    // --- drawing operations (each under the lock, through a DibDC) ---------
    // These are the device context's calls of the same name, with every form
    // CDC gives them (coordinates, a point or a rectangle), run in the frame
    // of one operation (see Forward); only DrawTextBox has a name of its own.
#define TSUKIMADO_DRAWING_CALL_AS(Name, Call, ...)                                        \
    template <typename... A>                                                             \
    auto Name(A&&... args) -> decltype(std::declval<DibDC&>().Call(std::forward<A>(args)...)) { \
        return Forward([&](DibDC& dc) { return dc.Call(std::forward<A>(args)...); } __VA_OPT__(, ) __VA_ARGS__); \
    }
#define TSUKIMADO_DRAWING_CALL(Name) TSUKIMADO_DRAWING_CALL_AS(Name, Name)
    TSUKIMADO_DRAWING_CALL(SetTextColor)
    TSUKIMADO_DRAWING_CALL(GetTextColor)
    TSUKIMADO_DRAWING_CALL(SetBkColor)
    TSUKIMADO_DRAWING_CALL(GetBkColor)
    TSUKIMADO_DRAWING_CALL_AS(SetBkMode, SetBkMode, 2)
    TSUKIMADO_DRAWING_CALL(GetBkMode)
    TSUKIMADO_DRAWING_CALL_AS(SetMapMode, SetMapMode, 2)
    TSUKIMADO_DRAWING_CALL(GetMapMode)
    TSUKIMADO_DRAWING_CALL(SetPolyFillMode)
    TSUKIMADO_DRAWING_CALL(GetPolyFillMode)
    TSUKIMADO_DRAWING_CALL(TextOut)
    TSUKIMADO_DRAWING_CALL_AS(DrawTextBox, DrawText)
    TSUKIMADO_DRAWING_CALL(GetPixel)
    TSUKIMADO_DRAWING_CALL(SetPixel)
    TSUKIMADO_DRAWING_CALL(SetPixelV)
    TSUKIMADO_DRAWING_CALL(FillSolidRect)
    TSUKIMADO_DRAWING_CALL(Polygon)
    TSUKIMADO_DRAWING_CALL(Polyline)
    TSUKIMADO_DRAWING_CALL(PolyPolygon)
    TSUKIMADO_DRAWING_CALL(Ellipse)
    TSUKIMADO_DRAWING_CALL(Rectangle)
    TSUKIMADO_DRAWING_CALL(RoundRect)
    TSUKIMADO_DRAWING_CALL(Chord)
    TSUKIMADO_DRAWING_CALL(Pie)
    TSUKIMADO_DRAWING_CALL(MoveTo)
    TSUKIMADO_DRAWING_CALL(LineTo)
    TSUKIMADO_DRAWING_CALL(SelectObject)  // not remembered
    TSUKIMADO_DRAWING_CALL(SelectBitmap)  // the four remembered selections of DibDC
    TSUKIMADO_DRAWING_CALL(SelectFont)
    TSUKIMADO_DRAWING_CALL(SelectBrush)
    TSUKIMADO_DRAWING_CALL(SelectPen)
#undef TSUKIMADO_DRAWING_CALL
#undef TSUKIMADO_DRAWING_CALL_AS

    // The forms of a text and its byte count (a negative count: up to the
    // terminating zero, for DrawTextBox).
    BOOL TextOut(int x, int y, const char* text, int count);
    int DrawTextBox(const char* text, int count, Rect* rect, unsigned format);

    // An empty face keeps the current font, colour -1 the current colour;
    // the background mode becomes transparent.
    void TextOutWithFont(int x, int y, std::string_view text, int colour, int tenths, std::string_view face);
    void TextOutWithFont(int x, int y, const char* text, int count, int colour, int tenths, std::string_view face);
    int DrawTextBoxWithFont(std::string_view text, Rect* rect, unsigned format, int colour, int tenths,
                            std::string_view face);
    int DrawTextBoxWithFont(const char* text, int count, Rect* rect, unsigned format, int colour, int tenths,
                            std::string_view face);
    // Draws nothing; rect becomes the extent of the text.
    void MeasureTextWithFont(Rect* rect, std::string_view text, int tenths, std::string_view face);

    // Draws an image with its colour key (an icon) at (x, y).
    BOOL DrawIcon(int x, int y, DibImage* icon);
    BOOL DrawIcon(Point p, DibImage* icon) { return DrawIcon(p.x, p.y, icon); }
    BOOL DrawIconEx(int x, int y, DibImage* icon, int w, int h);

    // DrawState forms: content drawn at (x, y) in its normal state (the brush
    // is accepted for the disabled look, which nothing here uses).
    BOOL DrawState(CDC* target, int x, int y, CBrush* brush);  // this image onto target
    BOOL DrawStateBitmap(HBITMAP bitmap, int x, int y, CBrush* brush);
    BOOL DrawStateIcon(DibImage* icon, int x, int y, CBrush* brush);
    BOOL DrawStateText(std::string_view text, int x, int y, CBrush* brush);
    // A caller's drawing routine on this image's device context, its origin
    // moved to (x, y) and clipped to w x h.
    BOOL DrawStateCallback(const std::function<bool(CDC&, int w, int h)>& draw, int x, int y, int w, int h);

    // Text in a face and size, plain or emboldened.
    void GlyphText(int x, int y, std::string_view text, int colour, int tenths, std::string_view face);
    void GlyphTextBold(int x, int y, std::string_view text, int colour, int tenths, std::string_view face);
    void GlyphTextBoldPlain(int x, int y, std::string_view text, int colour, int tenths, std::string_view face);

private:
    void ResetFields();
    void BuildPalette();
    BOOL TakeBitmap(std::unique_ptr<Bitmap> bitmap);  // handle, description, width, height
    BOOL LoadBmpBytes(const std::uint8_t* data, std::size_t size, std::string mode, bool infoInPlace, int key);
    void PaintCommon(CDC* target, int x, int y, int w, int h, int sx, int sy, int sw, int sh, std::uint32_t rop,
                     unsigned flags);
    void TileBlt(CDC* target, CDC* memory, int x, int y, int w, int h, int sx, int sy, std::uint32_t rop, bool masked);
    std::uint32_t KeyValue(int colour, int bytes);
    void FontText(int x, int y, std::string_view text, int colour, int tenths, std::string_view face, int weight);

    template <typename F>
    auto WithDC(F&& body, decltype(body(std::declval<DibDC&>())) failure);
    // The frame of one drawing operation (the lock, a DibDC borrowed or made,
    // both given back) around call; an operation that fails inside it returns
    // failure (0 unless given).
    template <typename Call, typename... Failure>
    auto Forward(Call call, Failure... failure) {
        using R = decltype(call(std::declval<DibDC&>()));
        if constexpr (std::is_void_v<R>) {
            InFrame(call);
        } else {
            R result{failure...};
            auto keep = [&](DibDC& dc) { result = call(dc); };
            InFrame(keep);
            return result;
        }
    }
    template <typename Body>
    void InFrame(Body& body) {
        InFrame(&body, [](void* b, DibDC& dc) { (*static_cast<Body*>(b))(dc); });
    }
    void InFrame(void* body, void (*run)(void*, DibDC&));

    int colourCount_ = 0;
    int height_ = 0;
    int width_ = 0;
    ImageLock lock_;
    BitmapInfo* info_ = nullptr;
    std::unique_ptr<std::uint8_t[]> infoBlock_;  // set when info_ is owned
    std::uint8_t* bits_ = nullptr;
    CPalette palette_;
    BitmapDesc desc_;
    std::string modeText_;
    const std::uint8_t* resourceMemory_ = nullptr;
    int colourKey_ = -1;
    CBitmap mask_;
    std::unique_ptr<DibDC> heldDC_;

    friend class DibDC;
};

}  // namespace tsukimado
