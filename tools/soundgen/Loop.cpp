#include "tools/soundgen/Loop.h"

#include <cmath>

namespace tsukimado::soundgen {

std::size_t LoopLength(double seconds) {
    double frames = std::round(seconds * kRate / kFrameSamples);
    return static_cast<std::size_t>(frames < 2 ? 2 : frames) * kFrameSamples;
}

Samples Wrapped(const Samples& loop, std::size_t before, std::size_t after) {
    const std::size_t n = loop.size();
    Samples out(n ? before + n + after : 0);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = loop[(i % n + n - before % n) % n];
    return out;
}

}  // namespace tsukimado::soundgen
