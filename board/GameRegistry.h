#pragma once
// The game scripts that the title screen can start, by game number
// (1 Oicho-Kabu, 2 Kingo, 3 Sashikomi). games/ registers its scripts at
// start-up; a number without a script is not offered to play.
#include "script/GameScript.h"

namespace tsukimado {

// Replaces the factory of a game (null removes it); numbers outside 1 to 3
// are ignored.
void RegisterGameScript(int game, GameScriptFactory factory);
GameScriptFactory FindGameScript(int game);

// GameMode while each game runs: 30, 20 and 40; 10 on the title screen.
constexpr int kTitleGameMode = 10;
int GameModeOf(int game);

}  // namespace tsukimado
