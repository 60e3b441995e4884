// The image lock between two threads and the BeginDraw/EndDraw groups.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "gfx/DibImage.h"

namespace tsukimado {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

TEST(ImageLockThreads, OtherThreadWaitsForEndDraw) {
    DibImage img(24, 8, 8, -1);
    img.BeginDraw();
    img.SetPixel(1, 1, 0x00FF00);
    std::atomic<bool> done{false};
    std::atomic<long long> finishedAt{0};
    COLORREF seen = 0;
    std::thread b([&] {
        seen = img.GetPixel(1, 1);
        finishedAt = Clock::now().time_since_epoch().count();
        done = true;
    });
    // Holding the lock: the reader stays blocked (this is the lock's wait,
    // not a game wait, so real time is the subject here).
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_FALSE(done.load());
    const auto released = Clock::now();
    img.EndDraw();
    b.join();
    EXPECT_EQ(seen, 0x00FF00u);
    const auto waited = Clock::duration(finishedAt.load()) - released.time_since_epoch();
    EXPECT_LT(std::chrono::duration_cast<milliseconds>(waited).count(), 400);  // a loaded machine's slack
    EXPECT_EQ(img.GetLock().Owner(), 0u);
}

TEST(ImageLockThreads, EndDrawFromAnotherThreadChangesNothing) {
    DibImage img(24, 4, 4, -1);
    img.BeginDraw();
    DibDC* held = img.GetHeldDC();
    ASSERT_NE(held, nullptr);
    std::thread other([&] { img.EndDraw(); img.GetLock().Release(); });
    other.join();
    EXPECT_TRUE(img.GetLock().HeldByCaller());
    EXPECT_EQ(img.GetLock().Depth(), 1);
    EXPECT_EQ(img.GetHeldDC(), held);
    img.EndDraw();
    EXPECT_EQ(img.GetLock().Owner(), 0u);
}

TEST(ImageLockGroups, NestedBeginDrawNeedsAsManyEndDraws) {
    DibImage img(24, 4, 4, -1);
    img.BeginDraw();
    img.SetTextColor(0x0000FF);
    img.BeginDraw();  // replaces the held context: the outer selections are gone
    EXPECT_EQ(img.GetTextColor(), 0u);
    EXPECT_EQ(img.GetLock().Depth(), 2);
    img.EndDraw();
    EXPECT_EQ(img.GetHeldDC(), nullptr);
    EXPECT_TRUE(img.GetLock().HeldByCaller());
    EXPECT_EQ(img.GetLock().Depth(), 1);
    img.EndDraw();
    EXPECT_EQ(img.GetLock().Owner(), 0u);
    img.EndDraw();  // unmatched: ignored
    EXPECT_EQ(img.GetLock().Owner(), 0u);
}

TEST(ImageLockThreads, TwoThreadsDrawingStayConsistent) {
    // Each thread paints whole rows in a group; a row never mixes colours.
    DibImage img(24, 64, 16, -1);
    auto painter = [&](COLORREF colour) {
        for (int i = 0; i < 200; ++i) {
            img.BeginDraw();
            for (int y = 0; y < 16; ++y) img.FillSolidRect(0, y, 64, 1, colour);
            const COLORREF first = img.GetPixel(0, 0);
            for (int y = 0; y < 16; ++y) EXPECT_EQ(img.GetPixel(63, y), first);
            img.EndDraw();
        }
    };
    std::thread a(painter, 0x0000FFu), b(painter, 0x00FF00u);
    a.join();
    b.join();
    EXPECT_EQ(img.GetLock().Owner(), 0u);
}

}  // namespace
}  // namespace tsukimado
