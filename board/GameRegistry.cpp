/*
 * Keeps one factory pointer per game at index game - 1. The entries are atomic, so one thread can
 * register while another looks up without a lock. A number that is unregistered or out of range
 * finds null.
 */
#include "board/GameRegistry.h"

#include <array>
#include <atomic>

namespace tsukimado {

namespace {
std::array<std::atomic<GameScriptFactory>, 3> g_factories{};
}

void RegisterGameScript(int game, GameScriptFactory factory) {
    if (game < 1 || game > 3) return;
    g_factories[game - 1].store(factory, std::memory_order_release);
}

GameScriptFactory FindGameScript(int game) {
    if (game < 1 || game > 3) return nullptr;
    return g_factories[game - 1].load(std::memory_order_acquire);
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
