#include "tools/soundgen/Loudness.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "tools/soundgen/Loop.h"

namespace tsukimado::soundgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Biquad2 {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Run(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // Each older value has to be taken over before the newer one is overwritten.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// The two stages of the K-weighting filter for the given rate, from the
// analogue prototypes that the 48-kHz coefficients of BS.1770 come from.
std::vector<double> KWeighted(const std::vector<float>& pcm, int rate) {
    const double fs = rate;
    double k = std::tan(kPi * 1681.974450955533 / fs), q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / q + k * k;
    Biquad2 shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                  2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    // k, q and a0 are reused for the second stage, so shelf has to be built before this line.
    k = std::tan(kPi * 38.13547087602444 / fs), q = 0.5003270373238773;
    a0 = 1 + k / q + k * k;
    Biquad2 highPass{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    std::vector<double> out(pcm.size());
    for (std::size_t i = 0; i < pcm.size(); ++i) out[i] = highPass.Run(shelf.Run(pcm[i]));
    return out;
}

// A mean square of 0.01 gives -20.691; the -120 keeps digital silence away from log10(0).
double Lufs(double meanSquare) { return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -120; }

// The four phases of each sample after 4x oversampling: windowed sinc.
constexpr int kTaps = 48;  // per phase

struct Interpolator {
    double taps[3][kTaps];
    Interpolator() {
        for (int phase = 1; phase < 4; ++phase)
            for (int i = 0; i < kTaps; ++i) {
                // phase is 1 to 3, so x is never whole and the sinc below never divides by zero;
                // it stays within -23.75 to 23.75, inside the window's half-width of 25.
                const double x = (i - kTaps / 2 + 1) - phase / 4.0;  // the tap's distance from the point
                const double window = 0.5 + 0.5 * std::cos(kPi * x / (kTaps / 2 + 1));
                taps[phase - 1][i] = std::sin(kPi * x) / (kPi * x) * window;
            }
    }
};

double Interpolated(const std::vector<float>& pcm, std::size_t n, int phase) {
    static const Interpolator filter;
    const double* taps = filter.taps[phase - 1];
    double sum = 0;
    // Signed, because the taps reach from n - 23 to n + 24 and start before the sound for small n;
    // positions outside it count as silence.
    const std::ptrdiff_t first = static_cast<std::ptrdiff_t>(n) - kTaps / 2 + 1;
    for (int i = 0; i < kTaps; ++i) {
        const std::ptrdiff_t at = first + i;
        if (at < 0 || at >= static_cast<std::ptrdiff_t>(pcm.size())) continue;
        sum += pcm[static_cast<std::size_t>(at)] * taps[i];
    }
    return sum;
}

// |x| at and just after each sample, oversampled.
std::vector<double> PeakEnvelope(const std::vector<float>& pcm) {
    std::vector<double> peak(pcm.size());
    for (std::size_t n = 0; n < pcm.size(); ++n) {
        double p = std::fabs(pcm[n]);
        for (int phase = 1; phase < 4; ++phase) p = std::max(p, std::fabs(Interpolated(pcm, n, phase)));
        peak[n] = p;
    }
    return peak;
}

// The mean square of each K-weighted 400-ms block, one every 100 ms. A
// loop's filter is first run over its last second so that it is settled at
// the start.
std::vector<double> BlockPowers(const std::vector<float>& pcm, int rate, bool loop) {
    loop = loop && !pcm.empty();
    const std::size_t block = static_cast<std::size_t>(rate) * 4 / 10, hop = block / 4;
    const std::size_t settle = loop ? static_cast<std::size_t>(rate) : 0;
    std::vector<double> k = KWeighted(loop ? Wrapped(pcm, settle, block) : pcm, rate);
    if (k.size() < block) k.resize(block, 0.0);
    // An open sound's blocks lie within it; a loop has one starting at each hop of its length.
    const std::size_t end = loop ? settle + pcm.size() : k.size() - block + 1;
    std::vector<double> power;
    for (std::size_t at = settle; at < end; at += hop) {
        double sum = 0;
        for (std::size_t i = at; i < at + block; ++i) sum += k[i] * k[i];
        power.push_back(sum / static_cast<double>(block));
    }
    return power;
}

}  // namespace

Loudness Measure(const std::vector<float>& pcm, int rate, bool loop) {
    Loudness out;
    const std::vector<double> power = BlockPowers(pcm, rate, loop);
    auto gatedMean = [&](double gate) {
        double sum = 0;
        std::size_t n = 0;
        for (double p : power)
            if (Lufs(p) > gate) sum += p, ++n;
        return n ? sum / static_cast<double>(n) : 0.0;
    };
    for (double p : power) out.momentaryMax = std::max(out.momentaryMax, Lufs(p));
    const double ungated = gatedMean(-70);
    out.integrated = ungated > 0 ? std::max(-70.0, Lufs(gatedMean(Lufs(ungated) - 10))) : -70;
    // A loop's peaks between its last and first samples count too.
    const std::size_t margin = loop && !pcm.empty() ? kTaps : 0;
    const std::vector<double> envelope = PeakEnvelope(loop ? Wrapped(pcm, margin, margin) : pcm);
    double peak = 0;
    for (std::size_t i = margin; i + margin < envelope.size(); ++i) peak = std::max(peak, envelope[i]);
    out.truePeak = peak > 0 ? 20 * std::log10(peak) : -120;
    return out;
}

std::vector<double> BlockLevels(const std::vector<float>& pcm, int rate, bool loop) {
    std::vector<double> levels;
    for (double p : BlockPowers(pcm, rate, loop)) levels.push_back(Lufs(p));
    return levels;
}

std::vector<float> Limited(const std::vector<float>& pcm, int rate, double gain, double ceilingDb, bool loop) {
    if (loop && !pcm.empty()) {
        // A second either side is longer than the limiter looks ahead and recovers.
        const std::size_t margin = static_cast<std::size_t>(rate);
        const std::vector<float> round = Limited(Wrapped(pcm, margin, margin), rate, gain, ceilingDb);
        return {round.begin() + static_cast<std::ptrdiff_t>(margin),
                round.begin() + static_cast<std::ptrdiff_t>(margin + pcm.size())};
    }
    std::vector<float> scaled(pcm.size());
    for (std::size_t i = 0; i < pcm.size(); ++i) scaled[i] = static_cast<float>(pcm[i] * gain);
    const double ceiling = std::pow(10.0, ceilingDb / 20);
    const std::vector<double> peak = PeakEnvelope(scaled);
    const std::size_t n = scaled.size(), reach = static_cast<std::size_t>(rate) * 15 / 10000;
    // The gain each sample needs, its minimum over +-reach, then averaged
    // over reach: smooth, and still at or below the need at every peak.
    std::vector<double> need(n), low(n), smooth(n);
    for (std::size_t i = 0; i < n; ++i) need[i] = peak[i] > ceiling ? ceiling / peak[i] : 1.0;
    std::deque<std::size_t> window;  // indices of increasing need
    for (std::size_t i = 0, next = 0; i < n; ++i) {
        for (; next < n && next <= i + reach; ++next) {
            while (!window.empty() && need[window.back()] >= need[next]) window.pop_back();
            window.push_back(next);
        }
        while (window.front() + reach < i) window.pop_front();
        low[i] = need[window.front()];
    }
    double sum = 0;
    const std::size_t half = reach / 2;
    for (std::size_t i = 0; i < n + half; ++i) {
        if (i < n) sum += low[i];
        if (i >= reach) sum -= low[i - reach];
        if (i >= half) {
            const std::size_t at = i - half;
            const std::size_t first = i + 1 > reach ? i + 1 - reach : 0, last = std::min(i, n - 1);
            smooth[at] = sum / static_cast<double>(last - first + 1);
        }
    }
    // Recovery: a one-pole rise, never above the smoothed need.
    const double rise = 1 - std::exp(-1.0 / (0.1 * rate));
    double g = 1;
    for (std::size_t i = 0; i < n; ++i) {
        g = std::min(smooth[i], g + (1 - g) * rise);
        scaled[i] = static_cast<float>(scaled[i] * g);
    }
    return scaled;
}

SeamLevels AcrossTheSeam(const std::vector<float>& pcm, int rate) {
    SeamLevels out;
    const std::vector<double> levels = BlockLevels(pcm, rate, true);
    if (levels.empty() || pcm.empty()) return out;
    std::vector<double> sorted = levels;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    out.median = sorted[sorted.size() / 2];
    // Block i starts i hops into the loop and ends a block later.
    const double n = static_cast<double>(pcm.size()), second = rate, block = 0.4 * rate, hop = 0.1 * rate;
    bool first = true;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const double start = static_cast<double>(i) * hop, end = start + block;
        if (!(start < second || end > n - second)) continue;
        const double d = levels[i] - out.median;
        out.lowest = first ? d : std::min(out.lowest, d);
        out.highest = first ? d : std::max(out.highest, d);
        first = false;
    }
    return out;
}

bool Meets(const Loudness& m, const LoudnessTarget& t) {
    const double level = t.integrated ? m.integrated : m.momentaryMax;
    return std::fabs(level - t.lufs) <= kLoudnessTolerance && m.truePeak <= kPeakCeiling;
}

std::vector<float> Mastered(const std::vector<float>& pcm, int rate, const LoudnessTarget& target, bool loop) {
    constexpr double kHeadroom = 1.0;  // dB under the ceiling before encoding
    double gain = 1;
    std::vector<float> out = pcm;
    for (int round = 0; round < 4; ++round) {
        const Loudness m = Measure(out, rate, loop);
        const double level = target.integrated ? m.integrated : m.momentaryMax;
        if (level <= -70) break;
        gain *= std::pow(10.0, (target.lufs - level) / 20);
        out = Limited(pcm, rate, gain, kPeakCeiling - kHeadroom, loop);
    }
    return out;
}

}  // namespace tsukimado::soundgen
