// Building blocks of the sound generator: a deterministic noise source,
// filters, the instrument voices and the mix buffer.
#pragma once

#include <cstdint>
#include <vector>

namespace tsukimado::soundgen {

constexpr int kRate = 44100;

using Samples = std::vector<float>;

// xorshift64*: the same numbers on every run, so the files regenerate bit for bit.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    double Uniform();              // [0, 1)
    double Signed() { return 2.0 * Uniform() - 1.0; }
    double Jitter(double spread) { return spread * Signed(); }

private:
    std::uint64_t state_;
};

// RBJ biquad, direct form I.
class Biquad {
public:
    static Biquad LowPass(double hz, double q);
    static Biquad HighPass(double hz, double q);
    static Biquad BandPass(double hz, double q);
    float Run(float x);

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A plucked string (Karplus-Strong with a tuned fractional delay).
struct StringVoice {
    double t60 = 2.5;           // ring time of the fundamental, seconds
    double brightness = 0.25;   // 0 bright .. 0.5 dull: weight of the loop's averaging tap
    double pluckPosition = 0.15; // fraction of the string; shapes the harmonic spectrum
    double attackCutoff = 5000; // low-pass of the excitation at full velocity, Hz
    double pickNoise = 0.08;    // level of the plectrum's click
    double release = 0.12;      // ring time once the note is damped, seconds
    double bodyHz = 0;          // skin thump under the attack (shamisen), 0 for none
    double wood = 0;            // level of the wooden body's resonances (koto)
    double buzz = 0;            // level of the buzzing bridge (the shamisen's sawari)
};

// A left-hand press on the string behind the bridge: the pitch rises by
// `semitones` from `at` seconds on over `glide` seconds; `vibrato` (semitones)
// sways it from the same moment.
struct Bend {
    double semitones = 0;
    double at = 0;
    double glide = 0.12;
    double vibrato = 0;
};

// `length` is the held time in seconds; the note is damped after it.
Samples Pluck(const StringVoice& voice, double hz, double length, double velocity, Rng& rng,
              const Bend& bend = {});

// A struck membrane: a falling fundamental, inharmonic modes and a noise attack.
struct DrumVoice {
    double hz = 70;
    double drop = 1.25;         // start pitch as a multiple of hz
    double dropTime = 0.06;     // seconds to settle to hz
    double decay = 0.55;        // seconds to fall by 60 dB (fundamental)
    double noise = 0.25;        // attack noise level
    double noiseCutoff = 900;   // Hz
    double noiseTime = 0.02;    // seconds
    int modes = 5;
};

Samples Strike(const DrumVoice& voice, double velocity, Rng& rng);

// Inharmonic metal: bells, coins.
struct Partial {
    double ratio;
    double level;
    double t60;
};
Samples Ring(double hz, const std::vector<Partial>& partials, double velocity, double beat, Rng& rng);

// A burst of filtered noise with an exponential fall (paper, wood).
Samples Burst(double lowHz, double highHz, double attack, double t60, double velocity, Rng& rng);

// A damped resonance: a sine at hz that falls by 60 dB in t60.
Samples Knock(double hz, double t60, double velocity);

// The mix. A looping track wraps everything placed past its end back to the
// start, so a note's tail rings on into the head of the next pass.
class Track {
public:
    Track(std::size_t length, bool loop) : loop_(loop), data_(length, 0.0f) {}
    void Add(const Samples& sound, std::int64_t at, float gain = 1.0f);
    void Reverb(double wet, double room);
    void Normalise(float peak);  // also removes any offset from zero
    void TrimSilence(float floor);
    const Samples& Data() const { return data_; }
    bool Loops() const { return loop_; }

private:
    bool loop_;
    Samples data_;
};

}  // namespace tsukimado::soundgen
