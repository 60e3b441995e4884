// Whole headless matches per second, each game from its first deal to the
// ranking, on the virtual clock. Run it under `taskset -c N` for one core;
// the CPU column counts both threads, which also reads true on a busy
// machine where the real time does not.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "board/testing/BoardHarness.h"
#include "games/CardGames.h"

namespace tsukimado::bench {
namespace {

// One whole match of game (1 to 3) on the headless Board, the human clicking
// the first button each wait accepts. The cards are kept from match to match,
// as one Board keeps them from deal to deal. The window keeps no pixels: this
// measures the match, not the copy of each frame into a window nobody reads.
bool PlayHeadlessMatch(int game, std::uint32_t seed, const std::shared_ptr<CardSet>& cards) {
    using namespace testing;
    BoardHarness h({.seed = seed, .cards = cards, .windowPixels = false});
    h.player().SetPolicy(&ScriptedPlayer::FirstAccepted);
    h.Start([game](BoardCommands& commands) { return CardGames().Find(game)(commands); });
    return h.RunToEnd();
}

void BM_WholeMatch(benchmark::State& state) {
    const int game = static_cast<int>(state.range(0));
    std::uint32_t seed = 1;
    auto cards = std::make_shared<CardSet>();
    for (auto _ : state) {
        if (!PlayHeadlessMatch(game, seed++, cards)) state.SkipWithError("the match did not end");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WholeMatch)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
}  // namespace tsukimado::bench

BENCHMARK_MAIN();
