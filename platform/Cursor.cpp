/*
 * Keeps each cursor as a picture in memory and makes the SDL cursor only when Native is first
 * called, so cursors can be built with no video running. FromPlanes and FromBitmap fill the
 * picture, and LoadResource decodes a stored bitmap and passes it to FromBitmap. Cursors holding
 * an SDL cursor are listed in a set guarded by g_live_mutex. ReleaseAllNativeCursors must run
 * before SDL shuts down, or the listed cursors would keep pointers SDL has freed.
 */
#include "platform/Cursor.h"

#include <SDL.h>

#include <cstring>
#include <mutex>
#include <set>

#include "util/Resources.h"

namespace tsukimado {

namespace {

// Live cursors with an SDL cursor, so that SDL's shut-down (which frees
// every cursor itself) can be told first.
std::mutex g_live_mutex;
// Callers hold g_live_mutex. Being local, the set is built at first use, whatever the order of
// static initialisation.
std::set<const Cursor*>& Live() {
    static std::set<const Cursor*> live;
    return live;
}

bool Bit(const std::uint8_t* plane, int stride, int x, int y) {
    // The leftmost pixel is the top bit: x = 10 is in byte 1, shifted right by 5, the bit 0x20.
    return (plane[y * stride + x / 8] >> (7 - x % 8)) & 1;
}

}  // namespace

void ReleaseAllNativeCursors() {
    std::lock_guard<std::mutex> lock(g_live_mutex);
    // ReleaseNative neither locks the mutex nor changes the set, so calling it inside this loop is
    // sound. The Cursor objects live on and can make a new SDL cursor later.
    for (const Cursor* c : Live()) c->ReleaseNative();
    Live().clear();
}

Cursor::~Cursor() {
    {
        std::lock_guard<std::mutex> lock(g_live_mutex);
        // Unlisted first, so ReleaseAllNativeCursors cannot reach a cursor being destroyed.
        // Erasing one that was never listed does nothing.
        Live().erase(this);
    }
    ReleaseNative();
}

const Cursor* Cursor::Arrow() {
    static Cursor* arrow = [] {
        auto* c = new Cursor;
        // No picture is stored for the system arrow, so Pixel returns 0 everywhere; 32 by 32 is
        // only its reported size.
        c->system_ = 1;
        c->width_ = c->height_ = 32;
        return c;
    }();
    return arrow;
}

const Cursor* Cursor::UpArrow() {
    // A vertical arrow, tip at (8, 0): a head of eight rows, then the shaft.
    static Cursor* up = [] {
        constexpr int kSize = 32;
        auto inside = [](int x, int y) {
            // Head row y spans 8 - y to 8 + y: row 0 is the single pixel x = 8, row 7 runs from 1
            // to 15.
            if (y >= 0 && y < 8) return x >= 8 - y && x <= 8 + y;
            if (y >= 8 && y < 22) return x >= 5 && x <= 11;
            return false;
        };
        std::uint8_t and_plane[kSize * kSize / 8];
        std::uint8_t xor_plane[kSize * kSize / 8];
        // AND all ones with XOR all zeros is fully transparent; the loop then cuts the arrow out
        // of it.
        std::memset(and_plane, 0xFF, sizeof and_plane);
        std::memset(xor_plane, 0, sizeof xor_plane);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                if (!inside(x, y)) continue;
                // A pixel with a neighbour outside the shape stays black as outline, the rest turn
                // white: (8, 0) has nothing above it and is black, (8, 4) is surrounded and is
                // white.
                bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
                and_plane[y * 4 + x / 8] &= static_cast<std::uint8_t>(~(0x80 >> (x % 8)));
                if (!edge) xor_plane[y * 4 + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        return FromPlanes(and_plane, xor_plane, kSize, kSize, 8, 0).release();
    }();
    return up;
}

std::unique_ptr<Cursor> Cursor::FromPlanes(const std::uint8_t* and_plane, const std::uint8_t* xor_plane, int width,
                                           int height, int hot_x, int hot_y) {
    // Rows must be whole bytes, as the stride is width / 8 with no padding.
    if (!and_plane || !xor_plane || width <= 0 || height <= 0 || width % 8 || width > 256 || height > 256) return nullptr;
    if (hot_x < 0 || hot_y < 0 || hot_x >= width || hot_y >= height) return nullptr;
    std::unique_ptr<Cursor> c(new Cursor);
    c->width_ = width;
    c->height_ = height;
    c->hot_x_ = hot_x;
    c->hot_y_ = hot_y;
    c->mono_ = true;
    const int stride = width / 8;
    c->data_.assign(static_cast<std::size_t>(stride) * height, 0);
    c->mask_.assign(static_cast<std::size_t>(stride) * height, 0);
    c->argb_.assign(static_cast<std::size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool a = Bit(and_plane, stride, x, y);
            bool xo = Bit(xor_plane, stride, x, y);
            // SDL's planes: data 1 mask 1 black, 0 1 white, 0 0 clear, 1 0 inverted.
            std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
            // Equal bits set data: AND 0 XOR 0 gives data 1 mask 1, black; AND 1 XOR 1 gives data
            // 1 mask 0, inverted.
            if (a == xo) c->data_[y * stride + x / 8] |= bit;
            if (!a) c->mask_[y * stride + x / 8] |= bit;
            std::uint32_t& p = c->argb_[static_cast<std::size_t>(y) * width + x];
            if (!a) p = xo ? 0xFFFFFFFFu : 0xFF000000u;
            else p = xo ? 0x00FFFFFFu : 0u;
        }
    }
    return c;
}

std::unique_ptr<Cursor> Cursor::FromBitmap(const Bitmap& image, int hot_x, int hot_y, COLORREF transparent) {
    const int w = image.Width(), h = image.Height();
    if (w <= 0 || h <= 0 || w > 256 || h > 256) return nullptr;
    if (hot_x < 0 || hot_y < 0 || hot_x >= w || hot_y >= h) return nullptr;
    std::unique_ptr<Cursor> c(new Cursor);
    c->width_ = w;
    c->height_ = h;
    c->hot_x_ = hot_x;
    c->hot_y_ = hot_y;
    c->argb_.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            COLORREF colour = image.ColourFromRaw(image.ReadRaw(x, y)) & 0xFFFFFF;
            std::uint32_t& p = c->argb_[static_cast<std::size_t>(y) * w + x];
            // CLR_INVALID is tested unmasked, because its low 24 bits equal white and would
            // otherwise make white pixels clear.
            if (transparent != CLR_INVALID && colour == (transparent & 0xFFFFFF)) {
                p = 0;
            } else {
                // COLORREF holds red in its low byte, SDL's format holds blue there: Rgb(255, 128,
                // 0) is 0x000080FF and becomes 0xFFFF8000.
                p = 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
                    (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | static_cast<std::uint32_t>(GetBValue(colour));
            }
        }
    }
    return c;
}

std::unique_ptr<Cursor> Cursor::LoadResource(int id) {
    ResourceBytes bytes = FindResource(ResourceKind::Cursor, id);
    if (!bytes || bytes.size < sizeof(BitmapFileHeader) + sizeof(BitmapInfoHeader)) return nullptr;
    BitmapFileHeader file;
    std::memcpy(&file, bytes.data, sizeof file);
    if (file.bfType != 0x4D42) return nullptr;  // "BM"
    const auto* info = reinterpret_cast<const BitmapInfo*>(bytes.data + sizeof file);
    std::unique_ptr<Bitmap> bitmap = Bitmap::Create(info);
    if (!bitmap) return nullptr;
    // The offset is checked first, so the subtraction after it cannot wrap round and let an
    // overlong copy through.
    if (file.bfOffBits > bytes.size || bitmap->ImageSize() > bytes.size - file.bfOffBits) return nullptr;
    std::memcpy(bitmap->Pixels(), bytes.data + file.bfOffBits, bitmap->ImageSize());
    return FromBitmap(*bitmap, 0, 0, Rgb(255, 0, 255));
}

std::uint32_t Cursor::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || argb_.empty()) return 0;
    return argb_[static_cast<std::size_t>(y) * width_ + x];
}

void* Cursor::Native() const {
    if (native_) return native_;
    // Nothing is remembered when video is not running, so a later call tries again.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
    SDL_Cursor* cursor = nullptr;
    if (system_) {
        cursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    } else if (mono_) {
        cursor = SDL_CreateCursor(data_.data(), mask_.data(), width_, height_, hot_x_, hot_y_);
    } else {
        // The surface uses argb_ directly without copying it, and is freed once the cursor is
        // made.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb_.data()), width_,
                                                                  height_, 32, width_ * 4, SDL_PIXELFORMAT_ARGB8888);
        if (surface) {
            cursor = SDL_CreateColorCursor(surface, hot_x_, hot_y_);
            SDL_FreeSurface(surface);
        }
    }
    if (cursor) {
        native_ = cursor;
        std::lock_guard<std::mutex> lock(g_live_mutex);
        Live().insert(this);
    }
    return native_;
}

void Cursor::ReleaseNative() const {
    if (!native_) return;
    // After video has shut down SDL has already freed the cursor, so the pointer is just
    // forgotten.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_FreeCursor(static_cast<SDL_Cursor*>(native_));
    native_ = nullptr;
}

}  // namespace tsukimado
