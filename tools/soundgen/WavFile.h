// 16-bit mono PCM WAVE output for the encoder.
#pragma once

#include <string>

#include "tools/soundgen/Synth.h"

namespace tsukimado::soundgen {

// Clips to [-1, 1] and rounds to 16 bits (anything not finite is silence). False when the file can't be written.
bool WriteWav(const std::string& path, const Samples& samples);

}  // namespace tsukimado::soundgen
