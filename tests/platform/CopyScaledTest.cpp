// The scaled copy of a present writes exactly what a pixel-by-pixel
// N x N repetition writes, whatever the width (the widening's vector steps
// and its tail), the scale and the place, and nothing around it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/Bitmap.h"
#include "platform/WindowSystem.h"

namespace tsukimado {
namespace {

TEST(CopyScaled, WritesEveryPixelNTimesNAndNothingElse) {
    constexpr int kSide = 23;
    std::unique_ptr<Bitmap> source = Bitmap::Create(32, kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) source->WriteRaw(x, y, 0x00010000u * y + 0x101u * x + 1);
    constexpr std::uint32_t kUntouched = 0xDEADBEEF;
    for (int scale = 1; scale <= 8; ++scale) {
        for (const Rect& rect : {Rect{0, 0, kSide, kSide}, Rect{3, 2, 4, 9}, Rect{5, 1, 10, 3}, Rect{2, 4, 9, 5},
                                 Rect{1, 1, 12, 12}, Rect{20, 20, 30, 30}}) {
            SCOPED_TRACE(::testing::Message() << "scale " << scale << " rect " << rect.left << "," << rect.top << " "
                                              << rect.Width() << "x" << rect.Height());
            const int pitch = kSide * scale + 5, rows = kSide * scale + 3;
            const int dest_x = 2, dest_y = 1;
            std::vector<std::uint32_t> target(static_cast<std::size_t>(pitch) * rows, kUntouched);
            CopyScaled(*source, rect, target.data(), pitch, scale, dest_x, dest_y);
            const Rect shown = rect.Intersect(source->Bounds());
            for (int ty = 0; ty < rows; ++ty)
                for (int tx = 0; tx < pitch; ++tx) {
                    const int sx = shown.left + (tx - dest_x - (shown.left - rect.left) * scale) / scale;
                    const int sy = shown.top + (ty - dest_y - (shown.top - rect.top) * scale) / scale;
                    const bool inside = tx >= dest_x + (shown.left - rect.left) * scale &&
                                        ty >= dest_y + (shown.top - rect.top) * scale && sx < shown.right &&
                                        sy < shown.bottom;
                    const std::uint32_t expected = inside ? source->ReadRaw(sx, sy) : kUntouched;
                    ASSERT_EQ(target[static_cast<std::size_t>(ty) * pitch + tx], expected) << tx << "," << ty;
                }
        }
    }
}

}  // namespace
}  // namespace tsukimado
