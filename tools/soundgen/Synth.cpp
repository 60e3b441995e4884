/*
 * Computes sounds sample by sample and mixes them into one buffer. The voice functions return
 * fresh buffers at kRate: Pluck runs a delay-line string, the others shape sines or filtered noise
 * with falling envelopes. Track::Add sums such buffers at a sample position, after which Reverb,
 * Normalise and TrimSilence rework the mix in place. Noise and random phases come from the
 * caller's Rng, so changing the order or number of draws changes the sounds made from it later.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tsukimado::soundgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Multiplying by this factor once a sample brings a level to 10^-3, which is -60 dB, after t60
// seconds: for t60 = 1 that takes 44100 steps.
double DecayPerSample(double t60) { return std::pow(10.0, -3.0 / (t60 * kRate)); }

// Cuts to whole samples, so 0.003 s gives 132; a negative time gives 0 instead of wrapping to a
// huge unsigned count.
std::size_t Seconds(double s) { return static_cast<std::size_t>(std::max(0.0, s) * kRate); }

// A voice's buffer stops while the sound is still faintly there; fade it so the cut never ticks.
Samples EndSoftly(Samples out) {
    const std::size_t fade = std::min(out.size(), Seconds(0.003));
    for (std::size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
    return out;
}

}  // namespace

double Rng::Uniform() {
    // These shifts would keep a zero state at zero for good, which is why the constructor swaps a
    // zero seed for a constant.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    // The top 53 bits fit a double exactly, so after dividing by 2^53 the result cannot round up
    // to 1.
    return static_cast<double>((state_ * 0x2545F4914F6CDD1Dull) >> 11) / 9007199254740992.0;
}

Biquad Biquad::LowPass(double hz, double q) {
    Biquad f;
    double w = 2 * kPi * hz / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    f.b0_ = (1 - c) / 2 / a0;
    f.b1_ = (1 - c) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2 * c / a0;
    f.a2_ = (1 - alpha) / a0;
    return f;
}

Biquad Biquad::HighPass(double hz, double q) {
    Biquad f;
    double w = 2 * kPi * hz / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    f.b0_ = (1 + c) / 2 / a0;
    // The three b terms add up to zero, so a constant offset is blocked.
    f.b1_ = -(1 + c) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2 * c / a0;
    f.a2_ = (1 - alpha) / a0;
    return f;
}

Biquad Biquad::BandPass(double hz, double q) {
    Biquad f;
    double w = 2 * kPi * hz / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    f.b0_ = alpha / a0;
    f.b1_ = 0;
    f.b2_ = -alpha / a0;
    f.a1_ = -2 * c / a0;
    f.a2_ = (1 - alpha) / a0;
    return f;
}

float Biquad::Run(float x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older slot is filled before the newer one is overwritten. The history belongs to one
    // signal, so a filter serves a single stream.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

Samples Pluck(const StringVoice& v, double hz, double length, double velocity, Rng& rng, const Bend& bend) {
    // The loop: a delay read at a fractional position (cubic Lagrange), then
    // a two-tap average that delays by `brightness` samples and damps the
    // upper partials. Reading at a moving position lets the pitch move.
    const double period = static_cast<double>(kRate) / hz;
    const int line = static_cast<int>(period);
    // The wave goes round the loop hz times a second, so 60 dB is spread over t60 * hz passes: 2.5
    // s at 200 Hz gives 500 passes at about 0.986.
    const double loopGain = std::pow(10.0, -3.0 / (v.t60 * hz));
    const double dampGain = std::pow(10.0, -3.0 / (v.release * hz));

    // Excitation: one period of noise, softened for quiet notes, combed by the pluck position.
    Samples excite(line);
    // A softer pluck is duller: a 5000 Hz cutoff at velocity 0.5 becomes 3375 Hz. The cap keeps
    // the cutoff below half the sample rate, where the filter formula holds.
    Biquad soft = Biquad::LowPass(std::min(v.attackCutoff * (0.35 + 0.65 * velocity), 0.45 * kRate), 0.7);
    for (int i = 0; i < 2 * line; ++i) {  // run the filter in before keeping samples
        float s = soft.Run(static_cast<float>(rng.Signed()));
        if (i >= line) excite[i - line] = s;
    }
    // At least 1, because a comb of 0 would subtract the noise from itself and leave silence.
    const int comb = std::max(1, static_cast<int>(v.pluckPosition * line));
    const std::size_t size = static_cast<std::size_t>(line) * 2 + 8;  // room for a lowered pitch too
    Samples delay(size, 0.0f);
    double mean = 0;
    for (int i = 0; i < line; ++i) {
        delay[static_cast<std::size_t>(i)] = excite[i] - (i >= comb ? excite[i - comb] : 0.0f);
        mean += delay[static_cast<std::size_t>(i)];
    }
    // The averaging in the loop does not damp a constant offset, which would linger under the
    // note, so it is taken out first.
    for (int i = 0; i < line; ++i) delay[static_cast<std::size_t>(i)] -= static_cast<float>(mean / line);

    const std::size_t held = Seconds(length);
    const std::size_t total = held + Seconds(v.release * 6 + 0.02);
    // The minimum of 1 keeps a zero glide from dividing by zero; the pitch then jumps at once.
    const std::size_t bendStart = Seconds(bend.at), bendLength = std::max<std::size_t>(1, Seconds(bend.glide));
    Samples out(total);
    double prev = 0, gain = loopGain;
    std::size_t write = static_cast<std::size_t>(line);
    for (std::size_t n = 0; n < total; ++n) {
        if (n == held) gain = dampGain;
        double semitones = 0;
        if (bend.semitones != 0 && n > bendStart) {
            double x = std::min(1.0, double(n - bendStart) / bendLength);
            semitones = bend.semitones * x * x * (3 - 2 * x);  // a player's smooth press
        }
        if (bend.vibrato > 0 && n > bendStart)
            semitones += bend.vibrato * std::sin(2 * kPi * 5.5 * double(n - bendStart) / kRate);
        // The averaging tap adds its own delay, taken off here to stay in tune: period 100 with
        // brightness 0.25 reads 99.75 back. A rise of 12 semitones halves the period.
        double d = period / std::pow(2.0, semitones / 12.0) - v.brightness;
        // At least 3, so that the newest tap, i + 2, is a sample already written; at most size -
        // 4, so that the oldest tap has not been overwritten yet.
        d = std::clamp(d, 3.0, double(size) - 4.0);
        // Position write - d, between samples i and i + 1.
        double t = double(write) + double(size) - d;
        // The added size keeps t positive before the cast to unsigned; the modulo in at() takes it
        // out again.
        auto i = static_cast<std::size_t>(t);
        double f = t - double(i);
        auto at = [&](std::size_t k) { return double(delay[k % size]); };
        double xm = at(i - 1), x0 = at(i), x1 = at(i + 1), x2 = at(i + 2);
        // f = 0 gives x0 and f = 1 gives x1, so the read does not jump when i steps on.
        double y = x0 + f * (-xm / 3 - x0 / 2 + x1 - x2 / 6) + f * f * (xm / 2 - x0 + x1 / 2) +
                   f * f * f * (-xm / 6 + x0 / 2 - x1 / 2 + x2 / 6);
        double avg = (1 - v.brightness) * y + v.brightness * prev;
        prev = y;
        delay[write % size] = static_cast<float>(gain * avg);
        ++write;
        out[n] = static_cast<float>(y);
    }

    // The body colours the string: a long wooden box resonates in a few broad bands.
    if (v.wood > 0) {
        Biquad low = Biquad::BandPass(190, 3), mid = Biquad::BandPass(460, 3), high = Biquad::BandPass(1150, 2.5);
        for (float& s : out)
            s += static_cast<float>(v.wood * (low.Run(s) + 0.6 * mid.Run(s) + 0.35 * high.Run(s)));
    }
    // A bridge that lets the string graze it adds a bright buzz that follows the string's own decay.
    if (v.buzz > 0) {
        Biquad edge = Biquad::HighPass(1800, 0.7);
        for (float& s : out) s += static_cast<float>(v.buzz * edge.Run(std::max(0.0f, s)));
    }

    // Plectrum click and, for a skin-bodied lute, the thump of the skin.
    std::size_t clickLength = Seconds(0.004);
    Biquad click = Biquad::HighPass(2500, 0.7);
    for (std::size_t n = 0; n < clickLength && n < total; ++n) {
        double env = 1.0 - static_cast<double>(n) / clickLength;
        out[n] += static_cast<float>(v.pickNoise * env * click.Run(static_cast<float>(rng.Signed())));
    }
    if (v.bodyHz > 0) {
        Samples thump = Knock(v.bodyHz, 0.06, 0.35);
        for (std::size_t n = 0; n < thump.size() && n < total; ++n) out[n] += thump[n];
    }
    // Applied last, so the click and the thump follow the velocity as well; that is why Knock gets
    // a fixed level above.
    float scale = static_cast<float>(0.5 * velocity);
    for (float& s : out) s *= scale;
    return out;
}

Samples Knock(double hz, double t60, double velocity) {
    Samples out(Seconds(t60 * 1.2));
    double k = DecayPerSample(t60), env = velocity;
    for (std::size_t n = 0; n < out.size(); ++n) {
        double attack = std::min(1.0, n / (0.0008 * kRate));
        out[n] = static_cast<float>(env * attack * std::sin(2 * kPi * hz * n / kRate));
        env *= k;
    }
    return EndSoftly(std::move(out));
}

Samples Strike(const DrumVoice& v, double velocity, Rng& rng) {
    // Mode ratios of a circular membrane, levels and ring times falling with order.
    static const double kRatio[] = {1.0, 1.59, 2.14, 2.30, 2.65, 2.92};
    static const double kLevel[] = {1.0, 0.45, 0.30, 0.22, 0.16, 0.12};
    static const double kTime[] = {1.0, 0.55, 0.38, 0.30, 0.24, 0.20};
    // The tables hold six modes, so the count is kept within them, and at least the fundamental
    // sounds.
    int modes = std::clamp(v.modes, 1, 6);
    Samples out(Seconds(v.decay * 1.1 + 0.03));
    for (int m = 0; m < modes; ++m) {
        double phase = 0, env = kLevel[m] * velocity, k = DecayPerSample(v.decay * kTime[m]);
        for (std::size_t n = 0; n < out.size(); ++n) {
            double t = static_cast<double>(n) / kRate;
            // The extra pitch shrinks to e^-3, about 5 percent, by dropTime: a drop of 1.25 starts
            // at 1.25 times the pitch and is near 1.012 there.
            double bend = 1.0 + (v.drop - 1.0) * std::exp(-t / (v.dropTime / 3));
            // Adding up the phase keeps the wave continuous while the frequency changes.
            phase += 2 * kPi * v.hz * kRatio[m] * bend / kRate;
            double attack = std::min(1.0, t / 0.0015);
            out[n] += static_cast<float>(env * attack * std::sin(phase));
            env *= k;
        }
    }
    Biquad tone = Biquad::LowPass(v.noiseCutoff, 0.7);
    std::size_t noiseLength = Seconds(v.noiseTime * 3);
    double k = DecayPerSample(v.noiseTime), env = v.noise * velocity;
    for (std::size_t n = 0; n < noiseLength && n < out.size(); ++n) {
        out[n] += static_cast<float>(env * tone.Run(static_cast<float>(rng.Signed())));
        env *= k;
    }
    for (float& s : out) s *= 0.5f;
    return EndSoftly(std::move(out));
}

Samples Ring(double hz, const std::vector<Partial>& partials, double velocity, double beat, Rng& rng) {
    double longest = 0;
    for (const Partial& p : partials) longest = std::max(longest, p.t60);
    Samples out(Seconds(longest + 0.01));
    for (const Partial& p : partials) {
        // Each partial is a close pair, beating slowly like a real casting.
        for (int twin = 0; twin < 2; ++twin) {
            // The twin lies `beat` Hz above at half level, so with beat = 2 the partial swells
            // twice a second, between 0.5 and 1.5 times its level.
            double f = hz * p.ratio + (twin ? beat : 0.0);
            double phase = rng.Uniform() * 2 * kPi, env = p.level * velocity * (twin ? 0.5 : 1.0);
            double k = DecayPerSample(p.t60);
            for (std::size_t n = 0; n < out.size(); ++n) {
                double attack = std::min(1.0, n / (0.0005 * kRate));
                out[n] += static_cast<float>(env * attack * std::sin(phase + 2 * kPi * f * n / kRate));
                env *= k;
            }
        }
    }
    for (float& s : out) s *= 0.35f;
    return EndSoftly(std::move(out));
}

Samples Burst(double lowHz, double highHz, double attack, double t60, double velocity, Rng& rng) {
    Samples out(Seconds(attack + t60 * 1.1));
    Biquad hp = Biquad::HighPass(lowHz, 0.7), lp = Biquad::LowPass(highHz, 0.7);
    std::size_t rise = std::max<std::size_t>(1, Seconds(attack));
    double k = DecayPerSample(t60), env = velocity;
    for (std::size_t n = 0; n < out.size(); ++n) {
        double a = n < rise ? static_cast<double>(n) / rise : 1.0;
        out[n] = static_cast<float>(a * env * lp.Run(hp.Run(static_cast<float>(rng.Signed()))));
        // The fall waits until the rise is over, so t60 counts from the moment of full level.
        if (n >= rise) env *= k;
    }
    return EndSoftly(std::move(out));
}

void Track::Add(const Samples& sound, std::int64_t at, float gain) {
    const auto length = static_cast<std::int64_t>(data_.size());
    for (std::size_t i = 0; i < sound.size(); ++i) {
        std::int64_t p = at + static_cast<std::int64_t>(i);
        if (loop_) {
            // The remainder keeps the sign of the dividend, so a start before zero needs the
            // second step: -3 in a loop of 100 stays -3, then becomes 97. A sound longer than the
            // loop wraps again and adds to itself.
            p %= length;
            if (p < 0) p += length;
        } else if (p < 0 || p >= length) {
            continue;
        }
        data_[static_cast<std::size_t>(p)] += gain * sound[i];
    }
}

void Track::Reverb(double wet, double room) {
    // A small room after Schroeder and Moorer: damped combs in parallel, allpasses in series.
    static const int kComb[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int kPass[] = {556, 441, 341, 225};
    constexpr int kCombs = 8, kPasses = 4;
    const std::size_t length = data_.size();
    // A loop is run three times so that the reverb reaches its steady state; the last pass is kept.
    const int passes = loop_ ? 3 : 1;
    // The delay lines, their positions and the low-pass states live outside the pass loop, so a
    // tail carries over from one pass to the next.
    std::vector<Samples> combs, alls;
    for (int c : kComb) combs.emplace_back(static_cast<std::size_t>(c), 0.0f);
    for (int a : kPass) alls.emplace_back(static_cast<std::size_t>(a), 0.0f);
    std::size_t ci[kCombs] = {}, ai[kPasses] = {};
    double low[kCombs] = {};
    const double damp = 0.35;
    Samples out(length);
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t n = 0; n < length; ++n) {
            double in = data_[n] * 0.15, sum = 0;
            for (int c = 0; c < kCombs; ++c) {
                float y = combs[c][ci[c]];
                // A one-pole low-pass sits inside the feedback, so treble dies sooner than bass.
                // It passes slow signals at gain 1, which makes `room` their feedback gain; it
                // must stay below 1 for the tail to fade.
                low[c] = y * (1 - damp) + low[c] * damp;
                combs[c][ci[c]] = static_cast<float>(in + low[c] * room);
                ci[c] = (ci[c] + 1) % combs[c].size();
                sum += y;
            }
            for (int a = 0; a < kPasses; ++a) {
                float b = alls[a][ai[a]];
                double y = -sum + b;
                alls[a][ai[a]] = static_cast<float>(sum + b * 0.5);
                ai[a] = (ai[a] + 1) % alls[a].size();
                sum = y;
            }
            // data_ stays dry until the end because later passes read it again; out is overwritten
            // on each pass, which leaves the last one.
            out[n] = static_cast<float>(data_[n] + wet * sum);
        }
    }
    data_ = std::move(out);
}

void Track::Normalise(float peak) {
    // First take out the slow offset a drum stroke leaves, with a gentle
    // high-pass; a loop is filtered twice round so the filter is settled.
    const double k = std::exp(-2 * kPi * 15.0 / kRate);
    double x1 = 0, y1 = 0;
    // A loop's first pass only warms up x1 and y1 and writes nothing back; a one-shot goes
    // straight to the pass that writes.
    for (int pass = loop_ ? 0 : 1; pass < 2; ++pass) {
        for (float& s : data_) {
            double y = k * (y1 + s - x1);
            x1 = s;
            y1 = y;
            if (pass == 1) s = static_cast<float>(y);
        }
    }
    float top = 0;
    for (float s : data_) top = std::max(top, std::fabs(s));
    // Silence has no peak to scale by, and the division below would be by zero.
    if (top <= 0) return;
    for (float& s : data_) s *= peak / top;
}

// A sample exactly at `floor` counts as sound. When everything lies below it, the track ends up
// empty and the fade does nothing.
void Track::TrimSilence(float floor) {
    std::size_t end = data_.size();
    while (end > 0 && std::fabs(data_[end - 1]) < floor) --end;
    data_.resize(end);
    // A short fade so the cut never clicks.
    std::size_t fade = std::min<std::size_t>(data_.size(), Seconds(0.005));
    for (std::size_t i = 0; i < fade; ++i) data_[data_.size() - 1 - i] *= static_cast<float>(i) / fade;
}

}  // namespace tsukimado::soundgen
