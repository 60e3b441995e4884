#pragma once
// The three card games, as the title screen offers them.
#include "script/GameRegistry.h"

namespace tsukimado {

GameRegistry CardGames();

}  // namespace tsukimado
