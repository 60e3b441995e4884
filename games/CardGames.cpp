/*
 * Builds a new registry on each call, registers the three card games in it and returns it by
 * value.
 */
#include "games/CardGames.h"

#include "games/KingoScript.h"
#include "games/OichoKabuScript.h"
#include "games/SashikomiScript.h"

namespace tsukimado {

GameRegistry CardGames() {
    GameRegistry games;
    RegisterOichoKabuScript(games);
    RegisterKingoScript(games);
    RegisterSashikomiScript(games);
    return games;
}

}  // namespace tsukimado
