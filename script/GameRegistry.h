#pragma once
// The game scripts that the title screen can start, by game number
// (1 Oicho-Kabu, 2 Kingo, 3 Sashikomi). The program fills one at start-up
// and hands it to the title; a number without a script is not offered.
#include <array>

#include "script/GameScript.h"

namespace tsukimado {

class GameRegistry {
public:
    // Replaces the factory of a game (null removes it); numbers outside 1 to
    // 3 are ignored.
    void Register(int game, GameScriptFactory factory);
    GameScriptFactory Find(int game) const;

private:
    std::array<GameScriptFactory, 3> factories_{};
};

// GameMode while each game runs: 30, 20 and 40; 10 on the title screen.
constexpr int kTitleGameMode = 10;
int GameModeOf(int game);

}  // namespace tsukimado
