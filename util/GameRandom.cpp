/*
 * Builds the shared generator on the first call, seeded with 1.
 */
#include "util/GameRandom.h"

namespace tsukimado {

GameRandom& SharedRandom() {
    static GameRandom random;
    return random;
}

}  // namespace tsukimado
