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

// A sound shorter than one block is measured as if silence followed it. A
// loop is measured as it plays, round and round: its blocks and peaks run on
// across the seam into its start.
Loudness Measure(const std::vector<float>& pcm, int rate, bool loop = false);

// The level of every 400-ms block, one starting each 100 ms, in LUFS
// (ungated; silence reads -120). A loop's last blocks take in its start.
std::vector<double> BlockLevels(const std::vector<float>& pcm, int rate, bool loop = false);

// How a loop's level holds across its seam: the 400-ms blocks that reach
// within a second of it (the last and the first second), against the median
// of every block of the loop.
struct SeamLevels {
    double median = -120;  // LUFS
    double lowest = 0;     // LU from the median
    double highest = 0;
    double Farthest() const { return lowest < -highest ? -lowest : highest; }
};
SeamLevels AcrossTheSeam(const std::vector<float>& pcm, int rate);
inline constexpr double kSeamTolerance = 6.0;  // LU either way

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
std::vector<float> Mastered(const std::vector<float>& pcm, int rate, const LoudnessTarget& target,
                            bool loop = false);

// The same sound scaled by gain and held under ceiling dBTP by a smooth
// limiter: its gain falls ahead of a peak over about 1.5 ms and recovers
// over about 100 ms. A loop's limiter sees across the seam, so its gain
// there is the same at the end as at the start.
std::vector<float> Limited(const std::vector<float>& pcm, int rate, double gain, double ceilingDb,
                           bool loop = false);

}  // namespace tsukimado::soundgen
