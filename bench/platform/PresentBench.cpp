// What showing a change costs: a card-sized rectangle drawn into a window
// and presented (headless: copied to the screen picture), against a whole
// window, and against memcpy of the same rows (the floor); and the scaled
// copy of a present at scales 2 to 4 against memcpy of the bytes it writes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/Platform.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"

namespace tsukimado {
namespace {

constexpr int kWidth = 644, kHeight = 426;

class Session {
public:
    explicit Session(int scale) {
        InitPlatform({PlatformBackend::Headless, scale});
        window.CreateTopLevel({0, 0, kWidth, kHeight});
        window.Show();
        while (PumpEvents(0)) {
        }
    }
    ~Session() {
        window.Destroy();
        ShutdownPlatform();
    }
    Window window;
};

void DrawAndPresent(benchmark::State& state, int w, int h) {
    Session session(static_cast<int>(state.range(0)));
    COLORREF colour = 0;
    for (auto _ : state) {
        auto dc = session.window.GetDC();
        dc->FillSolidRect(100, 100, w, h, colour++ & 0xFFFFFF);
        dc.reset();
        PumpEvents(0);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(w) * h * 4);
}

void BM_CardRect(benchmark::State& state) { DrawAndPresent(state, 47, 79); }
void BM_WholeWindow(benchmark::State& state) { DrawAndPresent(state, kWidth, kHeight); }

// Two row copies of the same size (into the buffer and onto the screen).
void Floor(benchmark::State& state, int w, int h) {
    std::vector<std::uint32_t> a(kWidth * kHeight), b(kWidth * kHeight), c(kWidth * kHeight);
    for (auto _ : state) {
        for (int y = 0; y < h; ++y) std::memcpy(&b[y * kWidth], &a[y * kWidth], w * 4u);
        for (int y = 0; y < h; ++y) std::memcpy(&c[y * kWidth], &b[y * kWidth], w * 4u);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(w) * h * 4);
}

void BM_MemcpyCardRect(benchmark::State& state) { Floor(state, 47, 79); }
void BM_MemcpyWholeWindow(benchmark::State& state) { Floor(state, kWidth, kHeight); }

// The scaled copy itself: the whole window's picture into a screen-sized
// pixel array at scales 2 to 4, against one memcpy of the bytes it writes
// (its floor), row by row into the same array.
struct ScaledTarget {
    explicit ScaledTarget(int scale)
        : scale(scale), pitch(kWidth * scale), pixels(static_cast<std::size_t>(pitch) * kHeight * scale) {}
    int scale, pitch;
    std::vector<std::uint32_t> pixels;
    long long Bytes() const { return static_cast<long long>(pixels.size()) * 4; }
};

void BM_CopyScaled(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    std::unique_ptr<Bitmap> source = Bitmap::Create(32, kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) source->WriteRaw(x, y, static_cast<std::uint32_t>(x * 7 + y * 131));
    ScaledTarget target(scale);
    for (auto _ : state) {
        CopyScaled(*source, source->Bounds(), target.pixels.data(), target.pitch, scale, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * target.Bytes());
}

void BM_MemcpyScaledBytes(benchmark::State& state) {
    ScaledTarget target(static_cast<int>(state.range(0)));
    const std::vector<std::uint32_t> row(static_cast<std::size_t>(target.pitch), 0x123456u);
    for (auto _ : state) {
        for (int y = 0; y < kHeight * target.scale; ++y)
            std::memcpy(&target.pixels[static_cast<std::size_t>(y) * target.pitch], row.data(), row.size() * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * target.Bytes());
}

BENCHMARK(BM_CopyScaled)->DenseRange(2, 4);
BENCHMARK(BM_MemcpyScaledBytes)->DenseRange(2, 4);
BENCHMARK(BM_CardRect)->Arg(1)->Arg(2);
BENCHMARK(BM_WholeWindow)->Arg(1)->Arg(2);
BENCHMARK(BM_MemcpyCardRect);
BENCHMARK(BM_MemcpyWholeWindow);

}  // namespace
}  // namespace tsukimado

BENCHMARK_MAIN();
