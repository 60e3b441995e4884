#pragma once
// One whole match of a game on the headless Board, the human clicking the
// first button each wait accepts.
#include <cstdint>
#include <functional>

#include "board/testing/BoardHarness.h"
#include "games/CardGames.h"

namespace tsukimado::bench {

// Runs the match of game (1 to 3); step() is called at every sleep of the
// game thread when given (slower: the harness then takes over each time).
inline bool PlayHeadlessMatch(int game, std::uint32_t seed, const std::function<void(testing::BoardHarness&)>& step = {}) {
    using namespace testing;
    BoardHarness h({.seed = seed});
    h.player().SetPolicy(&ScriptedPlayer::FirstAccepted);
    h.Start([game](BoardCommands& commands) { return CardGames().Find(game)(commands); });
    if (!step) return h.RunToEnd();
    return h.RunUntil([&] {
        step(h);
        return h.ThreadEnded();
    });
}

}  // namespace tsukimado::bench
