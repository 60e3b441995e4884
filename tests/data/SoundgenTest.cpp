#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tools/soundgen/Loop.h"
#include "tools/soundgen/Loudness.h"
#include "tools/soundgen/Pieces.h"
#include "tools/soundgen/Score.h"
#include "tools/soundgen/Synth.h"

using namespace tsukimado::soundgen;

namespace {

// Fundamental by autocorrelation, refined between lags.
double Pitch(const Samples& s, std::size_t from) {
    const std::size_t n = 8192;
    std::vector<double> r(1400, 0.0);
    for (std::size_t lag = 20; lag < r.size(); ++lag)
        for (std::size_t i = 0; i < n; ++i) r[lag] += double(s[from + i]) * s[from + i + lag];
    // The first peak near the highest one: later peaks are whole multiples of the period.
    double top = 0;
    for (double v : r) top = std::max(top, v);
    std::size_t best = 21;
    while (best + 1 < r.size() && !(r[best] > r[best - 1] && r[best] >= r[best + 1] && r[best] > 0.9 * top)) ++best;
    double d = 0.5 * (r[best - 1] - r[best + 1]) / (r[best - 1] - 2 * r[best] + r[best + 1]);
    return kRate / (best + d);
}

}  // namespace

TEST(Soundgen, PluckedStringsAreInTune) {
    Rng rng(5);
    StringVoice bright, dull;
    bright.brightness = 0.07;
    dull.brightness = 0.3;
    for (double hz : {73.42, 110.0, 220.0, 329.63, 440.0, 880.0, 1318.5}) {
        for (const StringVoice& v : {bright, dull}) {
            Samples s = Pluck(v, hz, 1.0, 0.8, rng);
            double cents = 1200 * std::log2(Pitch(s, 4410) / hz);
            EXPECT_LT(std::fabs(cents), 3.0) << hz << " Hz, brightness " << v.brightness;
        }
    }
}

TEST(Soundgen, ScaleDegreesWrapByOctaves) {
    const Scale yo{146.83, {0, 2, 5, 7, 9}};
    EXPECT_DOUBLE_EQ(yo.Hz(0), 146.83);
    EXPECT_DOUBLE_EQ(yo.Hz(5), 2 * 146.83);
    EXPECT_DOUBLE_EQ(yo.Hz(-5), 146.83 / 2);
    EXPECT_NEAR(yo.Hz(-1), 146.83 / 2 * std::pow(2.0, 9 / 12.0), 1e-9);  // B below the root
    EXPECT_NEAR(yo.Hz(8), 2 * 146.83 * std::pow(2.0, 7 / 12.0), 1e-9);
}

TEST(Soundgen, PhrasesReadChordsRestsAccentsAndDamping) {
    std::vector<Note> notes = Phrase("5/1 r/0.5 3+7/1.5! -2/2_ 4/1^~", 0.5);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_DOUBLE_EQ(notes[0].beat, 0);
    EXPECT_EQ(notes[0].degrees, std::vector<int>{5});
    EXPECT_DOUBLE_EQ(notes[1].beat, 1.5);
    EXPECT_EQ(notes[1].degrees, (std::vector<int>{3, 7}));
    EXPECT_DOUBLE_EQ(notes[1].beats, 1.5);
    EXPECT_GT(notes[1].velocity, 0.5);
    EXPECT_FALSE(notes[1].damped);
    EXPECT_DOUBLE_EQ(notes[2].beat, 3.0);
    EXPECT_EQ(notes[2].degrees, std::vector<int>{-2});
    EXPECT_TRUE(notes[2].damped);
    EXPECT_EQ(notes[2].press, 0);
    EXPECT_EQ(notes[3].press, 1);
    EXPECT_TRUE(notes[3].sway);
    EXPECT_FALSE(notes[3].damped);
}

TEST(Soundgen, APressedStringRisesToTheNextHalfStep) {
    Rng rng(9);
    Bend press;
    press.semitones = 1;
    press.at = 0.3;
    press.glide = 0.15;
    Samples s = Pluck(StringVoice{}, 329.63, 1.5, 0.8, rng, press);
    EXPECT_NEAR(Pitch(s, 441), 329.63, 0.5);
    EXPECT_NEAR(Pitch(s, 30000), 349.23, 0.5);  // E pressed to F
}

TEST(Soundgen, ALoopWrapsItsTailsIntoItsHeadAndAOneShotCutsThem) {
    Samples burst(10, 1.0f);
    Track loop(100, true), early(100, true), once(100, false);
    loop.Add(burst, 95);
    early.Add(burst, -3);  // placed before the start: the end of the previous pass
    once.Add(burst, 95);
    for (std::size_t i : {95u, 99u, 0u, 4u}) EXPECT_EQ(loop.Data()[i], 1.0f) << i;
    EXPECT_EQ(loop.Data()[5], 0.0f);
    for (std::size_t i : {97u, 99u, 0u, 6u}) EXPECT_EQ(early.Data()[i], 1.0f) << i;
    EXPECT_EQ(early.Data()[96], 0.0f);
    EXPECT_EQ(early.Data()[7], 0.0f);
    EXPECT_EQ(once.Data()[0], 0.0f);
    EXPECT_EQ(once.Data()[99], 1.0f);
}

TEST(Soundgen, LoopsFillWholeFrames) {
    for (double seconds : {0.01, 1.0, 7.3, 28.4}) {
        const std::size_t length = LoopLength(seconds);
        EXPECT_EQ(length % kFrameSamples, 0u) << seconds;
        EXPECT_GE(length, 2u * kFrameSamples) << seconds;
        if (seconds > 1) {
            EXPECT_NEAR(double(length) / kRate, seconds, 0.5 * kFrameSamples / kRate) << seconds;
        }
    }
}

Samples Sine(double hz, double amplitude, double seconds, double phase = 0) {
    Samples s(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(amplitude * std::sin(2 * 3.14159265358979323846 * hz * double(i) / kRate + phase));
    return s;
}

TEST(Soundgen, TheMeterReadsTheReferenceTonesOfTheStandard) {
    // A full-scale 997-Hz sine in one channel reads -3.01 LUFS; 20 dB down,
    // 20 LU less. The silence after it does not count (only the blocks that
    // straddle the end, a little).
    EXPECT_NEAR(Measure(Sine(997, 1.0, 5), kRate).integrated, -3.01, 0.05);
    Samples quiet = Sine(997, 0.1, 5);
    quiet.insert(quiet.end(), 5 * kRate, 0.0f);
    const Loudness q = Measure(quiet, kRate);
    EXPECT_NEAR(q.integrated, -23.01, 0.2);
    EXPECT_NEAR(q.momentaryMax, -23.01, 0.05);
    // K-weighting: 100 Hz counts less than 1 kHz, 5 kHz more.
    EXPECT_LT(Measure(Sine(100, 0.1, 5), kRate).integrated, -23.5);
    EXPECT_GT(Measure(Sine(5000, 0.1, 5), kRate).integrated, -21.0);
    // A short sound is one block with silence after it: 0.1 s of the tone
    // reads 6 dB under the tone (a quarter of the block's energy).
    EXPECT_NEAR(Measure(Sine(997, 0.1, 0.1), kRate).momentaryMax, -29.03, 0.2);
    EXPECT_LE(Measure(Samples(1000, 0.0f), kRate).integrated, -70);
}

TEST(Soundgen, TruePeakSeesBetweenTheSamples) {
    // A quarter of the rate at 45 degrees: every sample is at 0.707, the
    // wave between them reaches 1.
    const Loudness m = Measure(Sine(kRate / 4.0, 1.0, 1, 3.14159265358979323846 / 4), kRate);
    EXPECT_NEAR(m.truePeak, 0.0, 0.3);
    EXPECT_NEAR(Measure(Sine(997, 0.5, 1), kRate).truePeak, -6.02, 0.1);
}

TEST(Soundgen, MasteringMeetsEachKindOfTarget) {
    Rng rng(3);
    Samples drumish = Sine(200, 0.9, 2);
    for (std::size_t i = 0; i < drumish.size(); ++i)
        drumish[i] *= static_cast<float>(std::exp(-double(i % 11025) / 1500.0) + 0.02 * rng.Signed());
    for (const LoudnessTarget target : {LoudnessTarget{-18, true}, LoudnessTarget{-16, false}, LoudnessTarget{-8, true}}) {
        SCOPED_TRACE(target.lufs);
        const Loudness m = Measure(Mastered(drumish, kRate, target), kRate);
        EXPECT_LE(m.truePeak, kPeakCeiling);
        if (target.lufs > -10) continue;  // louder than the ceiling lets it be
        EXPECT_TRUE(Meets(m, target)) << m.integrated << " " << m.momentaryMax << " " << m.truePeak;
    }
}

TEST(Soundgen, EveryEffectIsMadeTheSameWayEachTime) {
    for (const Effect& effect : Effects()) {
        Track a = effect.make(), b = effect.make();
        EXPECT_EQ(a.Data(), b.Data()) << effect.slot;
        EXPECT_EQ(a.Loops(), effect.loops) << effect.slot;
        if (a.Loops()) {
            EXPECT_EQ(a.Data().size() % kFrameSamples, 0u) << effect.slot;
        }
    }
}
