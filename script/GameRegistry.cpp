/*
 * Keeps one factory pointer per game, game n in slot n - 1, and maps a game number to its mode,
 * unknown numbers to the title's.
 */
#include "script/GameRegistry.h"

namespace tsukimado {

void GameRegistry::Register(int game, GameScriptFactory factory) {
    if (game < 1 || game > 3) return;
    factories_[game - 1] = factory;
}

GameScriptFactory GameRegistry::Find(int game) const {
    if (game < 1 || game > 3) return nullptr;
    return factories_[game - 1];
}

int GameModeOf(int game) {
    switch (game) {
        case 1: return 30;
        case 2: return 20;
        case 3: return 40;
        default: return kTitleGameMode;
    }
}

}  // namespace tsukimado
