// Loudness by the EBU R128 / ITU-R BS.1770 meter (K-weighting, 400-ms blocks
// every 100 ms, gated at -70 LUFS and 10 LU below the ungated level), and
// the true peak of 4x oversampled audio. Mono, at any rate.
#pragma once

#include <vector>

namespace tsukimado::soundgen {

struct Loudness {
    double integrated = -70;  // LUFS, gated
    double momentaryMax = -70;  // LUFS, the loudest 400-ms block
    double truePeak = -120;   // dBTP
};

// A sound shorter than one block is measured as if silence followed it.
Loudness Measure(const std::vector<float>& pcm, int rate);

// What a file is mastered to: tunes by their integrated loudness, effects
// (too short or too uneven for the gate) by their loudest block.
struct LoudnessTarget {
    double lufs = -18;
    bool integrated = true;
};
inline constexpr double kLoudnessTolerance = 1.0;  // LU either way
inline constexpr double kPeakCeiling = -1.0;        // dBTP

// Within the tolerance of the target and under the peak ceiling.
bool Meets(const Loudness& measured, const LoudnessTarget& target);

// The sound brought to the target: scaled and limited, measured again and
// corrected a few times, its true peak held a little under the ceiling so
// that the encoder's overshoot stays below it.
std::vector<float> Mastered(const std::vector<float>& pcm, int rate, const LoudnessTarget& target);

// The same sound scaled by gain and held under ceiling dBTP by a smooth
// limiter: its gain falls ahead of a peak over about 1.5 ms and recovers
// over about 100 ms.
std::vector<float> Limited(const std::vector<float>& pcm, int rate, double gain, double ceilingDb);

}  // namespace tsukimado::soundgen
