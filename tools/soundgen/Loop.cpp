#include "tools/soundgen/Loop.h"

#include <cmath>

namespace tsukimado::soundgen {

std::size_t LoopLength(double seconds) {
    double frames = std::round(seconds * kRate / kFrameSamples);
    return static_cast<std::size_t>(frames < 2 ? 2 : frames) * kFrameSamples;
}

Samples EncoderInput(const Samples& loop) {
    const std::size_t length = loop.size();
    if (length < 2 * kFrameSamples || length % kFrameSamples != 0) return {};
    Samples input(length - kFrameSamples);
    for (std::size_t n = 0; n < input.size(); ++n) input[n] = loop[(n + kCodecDelay) % length];
    for (int i = 0; i < kSeamFade; ++i) {
        // Raised cosine from 0 to 1.
        float gain = static_cast<float>(0.5 - 0.5 * std::cos(3.14159265358979323846 * i / kSeamFade));
        input[i] *= gain;
        input[input.size() - 1 - i] *= gain;
    }
    return input;
}

}  // namespace tsukimado::soundgen
