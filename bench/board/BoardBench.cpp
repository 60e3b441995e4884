// What the headless harness costs per script step, and what one card costs
// to draw, each beside a floor: a bare virtual sleep, a plain copy of the
// card's pixels into the Surface and the window.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "games/CardGames.h"
#include "games/TitleScript.h"
#include "board/testing/BoardHarness.h"

using namespace tsukimado;
using namespace tsukimado::testing;

namespace {

constexpr int kSlices = 1000;

void BM_VirtualSleepFloor(benchmark::State& state) {
    VirtualClock clock;
    for (auto _ : state)
        for (int i = 0; i < kSlices; ++i) clock.SleepMs(100);
    state.SetItemsProcessed(state.iterations() * kSlices);
}
BENCHMARK(BM_VirtualSleepFloor);

// A script waiting kSlices slices, run to its end.
void RunSlices(benchmark::State& state, bool blinking) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            BoardHarness h;
            state.ResumeTiming();
            h.RunScript([blinking](Board& s) {
                if (blinking) s.AddBlinkButton(270, 264, 0x8000);
                s.Wait(100 * kSlices);
            });
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSlices);
}

// Handed over every 50th slice.
void BM_HarnessQuietSlices(benchmark::State& state) { RunSlices(state, false); }
BENCHMARK(BM_HarnessQuietSlices)->Unit(benchmark::kMillisecond);

// Handed over at every slice, so that the buttons blink on time.
void BM_HarnessBlinkingSlices(benchmark::State& state) { RunSlices(state, true); }
BENCHMARK(BM_HarnessBlinkingSlices)->Unit(benchmark::kMillisecond);

// The title: a game chosen and declined, back at the invitation.
void BM_TitleChooseAndDecline(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            const GameRegistry games = CardGames();
            BoardHarness h;
            h.player().Click(100, 1).Click(0xff000, 0x4000);
            state.ResumeTiming();
            h.Start([&games](BoardCommands& commands) { return std::make_unique<TitleScript>(commands, games); });
            h.RunUntilWaits(3);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TitleChooseAndDecline)->Unit(benchmark::kMillisecond);

// DrawCard: the card into the Surface, the rectangle to the window.
void BM_DrawCard(benchmark::State& state) {
    BoardHarness h;
    Board& board = h.board();
    int i = 0;
    for (auto _ : state) {
        board.DrawCard(24 + 52 * (i % 8), 176, 1 + i % 11);
        ++i;
    }
    h.Pump();
}
BENCHMARK(BM_DrawCard);

// The floor: the same pixels copied row by row into a 24-bit and a 32-bit picture.
void BM_DrawCardFloor(benchmark::State& state) {
    std::vector<unsigned char> card(47 * 79 * 3, 7), surface(640 * 400 * 3), window(644 * 426 * 4);
    int i = 0;
    for (auto _ : state) {
        const int x = 24 + 52 * (i++ % 8);
        for (int y = 0; y < 79; ++y) {
            std::memcpy(&surface[((176 + y) * 640 + x) * 3], &card[y * 47 * 3], 47 * 3);
            unsigned char* row = &window[((200 + y) * 644 + x + 2) * 4];
            const unsigned char* src = &surface[((176 + y) * 640 + x) * 3];
            for (int k = 0; k < 47; ++k) std::memcpy(row + 4 * k, src + 3 * k, 3);
        }
        benchmark::DoNotOptimize(window.data());
    }
}
BENCHMARK(BM_DrawCardFloor);

}  // namespace

BENCHMARK_MAIN();
