// How long the window thread waits for the play area's picture while
// GameThread draws into it: GameThread pastes a card into the Surface and
// shows that rectangle, over and over as a flip does; the window thread
// paints the whole Surface into the window's picture as an expose does.
// Each iteration is one such paint; the counters give its worst and its
// 99th-percentile time, and the same paint with nobody else drawing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "gfx/DibImage.h"

using namespace tsukimado;

namespace {

using Steady = std::chrono::steady_clock;

constexpr int kWidth = 640, kHeight = 400;
constexpr int kCardWidth = 46, kCardHeight = 71;

double Milliseconds(Steady::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Pictures {
    DibImage surface{24, kWidth, kHeight, -1};
    DibImage window{32, kWidth, kHeight, -1};
    DibImage card{24, kCardWidth, kCardHeight, -1};
};

// One card drawn and shown, at a place that moves with each step.
void DrawStep(Pictures& p, int step) {
    const int x = (step * 37) % (kWidth - kCardWidth), y = (step * 23) % (kHeight - kCardHeight);
    p.surface.PasteImage(&p.card, x, y, kCardWidth, kCardHeight, 0, 0, SRCCOPY);
    p.window.PasteImage(&p.surface, x, y, kCardWidth, kCardHeight, x, y, SRCCOPY);
}

void Paint(Pictures& p) { p.window.PasteImage(&p.surface, 0, 0, kWidth, kHeight, 0, 0, SRCCOPY); }

void Report(benchmark::State& state, std::vector<double>& waits) {
    std::sort(waits.begin(), waits.end());
    if (waits.empty()) return;
    state.counters["worst_ms"] = waits.back();
    state.counters["p99_ms"] = waits[waits.size() * 99 / 100];
    state.counters["median_ms"] = waits[waits.size() / 2];
}

// Times each paint of the benchmark's iterations and reports them.
void MeasurePaints(benchmark::State& state, Pictures& p) {
    std::vector<double> waits;
    for (auto _ : state) {
        const Steady::time_point start = Steady::now();
        Paint(p);
        waits.push_back(Milliseconds(Steady::now() - start));
        // The next expose or blink comes a little later.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Report(state, waits);
}

void BM_WindowPaintWhileGameThreadDraws(benchmark::State& state) {
    Pictures p;
    std::atomic<bool> stop{false};
    std::thread game([&] {
        for (int step = 0; !stop.load(std::memory_order_relaxed); ++step) DrawStep(p, step);
    });
    MeasurePaints(state, p);
    stop = true;
    game.join();
}
BENCHMARK(BM_WindowPaintWhileGameThreadDraws)->Iterations(500)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same paint with GameThread idle.
void BM_WindowPaintAlone(benchmark::State& state) {
    Pictures p;
    MeasurePaints(state, p);
}
BENCHMARK(BM_WindowPaintAlone)->Iterations(500)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
