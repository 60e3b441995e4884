// Drawing into a window from a second thread while the window thread
// presents: every operation and every presentation holds the front buffer's
// lock, so the two never race (this suite runs under ThreadSanitizer).
#include <atomic>
#include <thread>

#include "tests/platform/PlatformTestSupport.h"

namespace tsukimado::test {
namespace {

class FrontBufferThreads : public HeadlessPlatform {};

TEST_F(FrontBufferThreads, DrawingFromAnotherThreadWhileTheWindowThreadPresents) {
    std::vector<std::string> log;
    RecordingWindow top("top", &log);
    RecordingWindow board("board", &log);
    ASSERT_TRUE(top.CreateTopLevel({0, 0, 120, 90}));
    ASSERT_TRUE(board.CreateChild(top, {2, 24, 98, 88}));
    top.Show();
    top.SetTimer(1, 10);

    std::atomic<bool> done{false};
    std::thread game([&] {
        for (int i = 0; i < 400; ++i) {
            auto dc = board.GetDC();
            ASSERT_TRUE(dc);
            int x = (i * 7) % 90, y = (i * 13) % 60;
            dc->FillSolidRect(x, y, 6, 4, Rgb(i % 256, 255 - i % 256, 40));
            dc->SetPixelV(i % 96, i % 64, Rgb(255, 255, 255));
            if (i % 50 == 0) board.SetTimer(2, 20);
        }
        done = true;
    });
    while (!done) {
        clock_.Advance(5);
        PumpEvents(1);
        top.Invalidate({0, 0, 10, 10});  // paints on this thread too
    }
    game.join();
    Pump();
    // What the screen shows is exactly the front buffer.
    for (int y = 0; y < 90; ++y) {
        for (int x = 0; x < 120; ++x) {
            ASSERT_EQ(headless::ScreenPixel(top, x, y), top.FrontBufferPixel(x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(top.FrontBufferPixel(2 + 0, 24 + 0), board.FrontBufferPixel(0, 0));
}

}  // namespace
}  // namespace tsukimado::test
