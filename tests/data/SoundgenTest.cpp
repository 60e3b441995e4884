#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tools/soundgen/Loop.h"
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

TEST(Soundgen, EncoderInputIsTheLoopAdvancedByTheCodecDelay) {
    const std::size_t length = LoopLength(1.0);
    EXPECT_EQ(length % kFrameSamples, 0u);
    EXPECT_NEAR(double(length) / kRate, 1.0, 0.5 * kFrameSamples / kRate);
    Samples loop(length);
    for (std::size_t i = 0; i < length; ++i) loop[i] = static_cast<float>(i % 1000) / 1000.0f;

    Samples input = EncoderInput(loop);
    ASSERT_EQ(input.size(), length - kFrameSamples);
    // After the codec's delay, decoded sample k is loop sample k.
    for (std::size_t n = kSeamFade; n + kSeamFade < input.size(); n += 97)
        ASSERT_EQ(input[n], loop[n + kCodecDelay]) << n;
    // Faded to silence at both ends so the gap at the seam can't click.
    EXPECT_EQ(input.front(), 0.0f);
    EXPECT_EQ(input.back(), 0.0f);
    EXPECT_LT(input[10], loop[10 + kCodecDelay]);

    EXPECT_TRUE(EncoderInput(Samples(length + 1)).empty());
    EXPECT_TRUE(EncoderInput(Samples(kFrameSamples)).empty());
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
