/*
 * Rounds a duration to the nearest whole number of MP3 frames, at least two.
 */
#include "tools/soundgen/Loop.h"

#include <cmath>

namespace tsukimado::soundgen {

std::size_t LoopLength(double seconds) {
    double frames = std::round(seconds * kRate / kFrameSamples);
    return static_cast<std::size_t>(frames < 2 ? 2 : frames) * kFrameSamples;
}

}  // namespace tsukimado::soundgen
