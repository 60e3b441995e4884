#include "app/LinkCursor.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/Cursor.h"
#include "platform/Platform.h"

namespace tsukimado {

const std::uint8_t kLinkCursorMask[kLinkPatternHeight][kLinkPatternWidth] = {
    {1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1},
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1},
    {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1},
    {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1},
    {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1},
    {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1},
};

const std::uint8_t kLinkCursorColour[kLinkPatternHeight][kLinkPatternWidth] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
    {0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
    {0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
    {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
    {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
    {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

namespace {

std::mutex g_mutex;
std::unique_ptr<Cursor>* g_cursor = nullptr;  // never freed: shared by every label until the end
std::atomic<int> g_builds{0};

}  // namespace

CursorPlanes BuildLinkCursorPlanes(int width, int height) {
    CursorPlanes planes;
    if (width <= 0 || height <= 0 || width % 8 != 0) return planes;
    const int stride = width / 8;
    planes.and_plane.assign(static_cast<std::size_t>(stride) * height, 0xFF);
    planes.xor_plane.assign(static_cast<std::size_t>(stride) * height, 0x00);
    for (int y = 0; y < kLinkPatternHeight && y < height; ++y) {
        for (int x = 0; x < kLinkPatternWidth && x < width; ++x) {
            const std::size_t byte = static_cast<std::size_t>(y) * stride + x / 8;
            const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
            if (kLinkCursorMask[y][x] == 0) planes.and_plane[byte] &= static_cast<std::uint8_t>(~bit);
            if (kLinkCursorColour[y][x] == 1) planes.xor_plane[byte] |= bit;
        }
    }
    return planes;
}

const Cursor* LinkHandCursor() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_cursor) return g_cursor->get();
    const Size size = SystemCursorSize();
    CursorPlanes planes = BuildLinkCursorPlanes(size.cx, size.cy);
    if (planes.and_plane.empty()) return nullptr;
    std::unique_ptr<Cursor> cursor =
        Cursor::FromPlanes(planes.and_plane.data(), planes.xor_plane.data(), size.cx, size.cy, 0, 0);
    if (!cursor) return nullptr;
    g_cursor = new std::unique_ptr<Cursor>(std::move(cursor));
    g_builds.fetch_add(1);
    return g_cursor->get();
}

int LinkHandCursorBuildCount() { return g_builds.load(); }

}  // namespace tsukimado
