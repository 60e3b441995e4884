#pragma once
// Mouse cursors: the system arrow and up-arrow, colour cursors made from an
// image, and two-colour cursors made from AND and XOR bit planes.
//
// A Cursor may be made on any thread; it is shown with SetCursor
// (platform/Platform.h) on the window thread. Headless, cursors keep their
// picture only, so tests can look at it.
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/Bitmap.h"
#include "gfx/GdiTypes.h"

namespace tsukimado {

class Cursor {
public:
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Process-wide cursors, never freed.
    static const Cursor* Arrow();
    static const Cursor* UpArrow();

    // From AND and XOR planes of width x height bits, rows of width / 8
    // bytes, most significant bit leftmost (the desktop's CreateCursor
    // layout): AND 1 XOR 0 transparent, 0 0 black, 0 1 white, 1 1 inverted.
    // Width must be a multiple of 8. Null on bad arguments.
    static std::unique_ptr<Cursor> FromPlanes(const std::uint8_t* and_plane, const std::uint8_t* xor_plane, int width,
                                              int height, int hot_x, int hot_y);
    // A colour cursor from a bitmap of any depth; pixels of the transparent
    // colour (CLR_INVALID: none) are clear.
    static std::unique_ptr<Cursor> FromBitmap(const Bitmap& image, int hot_x, int hot_y, COLORREF transparent);
    // Cursor resource id (a .bmp in the resource store, magenta transparent,
    // hot spot at the top left corner); null when it does not exist.
    static std::unique_ptr<Cursor> LoadResource(int id);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Point HotSpot() const { return {hot_x_, hot_y_}; }
    bool IsSystem() const { return system_ != 0; }
    // The picture as 0xAARRGGBB: clear pixels are 0; an inverting pixel of a
    // two-colour cursor is 0x00FFFFFF (no alpha, white).
    std::uint32_t Pixel(int x, int y) const;

    // SDL's cursor, made on first use (window thread).
    void* Native() const;
    void ReleaseNative() const;

private:
    Cursor() = default;

    int width_ = 0, height_ = 0, hot_x_ = 0, hot_y_ = 0;
    int system_ = 0;                  // 1 arrow
    bool mono_ = false;
    std::vector<std::uint32_t> argb_; // colour cursors and the preview of mono ones
    std::vector<std::uint8_t> data_, mask_;  // mono: SDL's planes
    mutable void* native_ = nullptr;
};

}  // namespace tsukimado
