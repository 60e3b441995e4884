// What showing a change costs: a card-sized rectangle drawn into a window
// and presented (headless: copied to the screen picture), against a whole
// window, and against memcpy of the same rows (the floor).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/Platform.h"
#include "platform/Window.h"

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

BENCHMARK(BM_CardRect)->Arg(1)->Arg(2);
BENCHMARK(BM_WholeWindow)->Arg(1)->Arg(2);
BENCHMARK(BM_MemcpyCardRect);
BENCHMARK(BM_MemcpyWholeWindow);

}  // namespace
}  // namespace tsukimado

BENCHMARK_MAIN();
