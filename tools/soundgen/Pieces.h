// The game's effects, one per sound slot.
#pragma once

#include <vector>

#include "tools/soundgen/Loudness.h"
#include "tools/soundgen/Synth.h"

namespace tsukimado::soundgen {

struct Effect {
    int slot;           // the file is Sound<slot>.mp3
    bool loops;         // played in a loop by the game
    const char* what;
    Track (*make)();
    LoudnessTarget loudness;
};

// Slots 1 to 4, 6 to 8 and 10 to 13; 5 and 9 have no file.
const std::vector<Effect>& Effects();

}  // namespace tsukimado::soundgen
