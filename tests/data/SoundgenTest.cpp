#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/soundgen/LameTag.h"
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

TEST(Soundgen, AWrappedLoopHasItsEndInFrontAndItsStartBehind) {
    const Samples loop{1, 2, 3, 4, 5};
    EXPECT_EQ(Wrapped(loop, 2, 3), (Samples{4, 5, 1, 2, 3, 4, 5, 1, 2, 3}));
    EXPECT_EQ(Wrapped(loop, 7, 0), (Samples{4, 5, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5}));  // longer than the loop
    EXPECT_TRUE(Wrapped(Samples{}, 2, 2).empty());
}

TEST(Soundgen, ALoopIsMeteredRoundItsSeam) {
    // 5.05 s of a steady tone: an open sound has the blocks that fit in it,
    // a loop one starting every 100 ms of it, each as loud as the rest.
    const Samples tone = Sine(997, 0.1, 5.05);
    EXPECT_EQ(BlockLevels(tone, kRate).size(), 47u);
    const std::vector<double> round = BlockLevels(tone, kRate, true);
    ASSERT_EQ(round.size(), 51u);
    for (double level : round) EXPECT_NEAR(level, -23.01, 0.2);
    // Between a last and a first sample of 0.7 the wave rises higher than
    // either; only a loop has those two side by side.
    Samples pair(4410, 0.0f);
    pair.front() = pair.back() = 0.7f;
    EXPECT_NEAR(Measure(pair, kRate).truePeak, 20 * std::log10(0.7), 0.1);
    EXPECT_GT(Measure(pair, kRate, true).truePeak, 20 * std::log10(0.7) + 1.5);
}

TEST(Soundgen, TheSeamLevelIsTakenAgainstTheLoopsMedian) {
    struct Case {
        const char* what;
        double fadeFrom, fadeTo;  // seconds of silence in the 6-s loop
        bool heldAtTheSeam;
    };
    const Case cases[] = {
        {"steady", 0, 0, true},
        {"a rest in the middle", 2.5, 3.5, true},
        {"a gap before the seam", 5.5, 6.0, false},
        {"a gap after the seam", 0.0, 0.3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Samples loop = Sine(997, 0.1, 6.0);
        for (std::size_t i = 0; i < loop.size(); ++i)
            if (i >= c.fadeFrom * kRate && i < c.fadeTo * kRate) loop[i] = 0;
        const SeamLevels seam = AcrossTheSeam(loop, kRate);
        EXPECT_NEAR(seam.median, -23.01, 0.2);
        EXPECT_EQ(seam.Farthest() <= kSeamTolerance, c.heldAtTheSeam) << seam.lowest << " " << seam.highest;
    }
}

TEST(Soundgen, ALoopsLimiterSeesAcrossTheSeam) {
    // A loud burst just after the seam: the gain falls ahead of it at the
    // end of the loop as it does before any other peak, so there is no step
    // in gain where the loop comes round.
    Samples loop = Sine(1000, 0.3, 2.0);
    for (std::size_t i = 0; i < 441; ++i) loop[i] *= 3;
    auto gainAt = [&](const Samples& out, std::size_t i) {
        std::size_t j = i;  // the nearest sample where the tone is well above zero
        while (std::fabs(loop[j]) < 0.1f) j = j ? j - 1 : loop.size() - 1;
        return out[j] / loop[j];
    };
    const Samples open = Limited(loop, kRate, 1.0, -6.0), round = Limited(loop, kRate, 1.0, -6.0, true);
    EXPECT_NEAR(gainAt(open, loop.size() - 1), 1.0, 0.01);
    EXPECT_LT(gainAt(round, loop.size() - 1), 0.75);
    EXPECT_NEAR(gainAt(round, loop.size() - 1), gainAt(round, 0), 0.15);
    EXPECT_LE(Measure(round, kRate, true).truePeak, -5.9);
    EXPECT_NEAR(gainAt(round, loop.size() / 2), 1.0, 0.01);  // and it recovers in between
}

namespace {

std::vector<std::uint8_t> ShippedFile(const char* name) {
    std::ifstream in(std::filesystem::path(TSUKIMADO_SOURCE_DIR) / "data" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(Soundgen, ALameTagTakesASeamsFramesAsDelayAndPadding) {
    // The click as lame wrote it: its checksum is lame's own.
    std::vector<std::uint8_t> file = ShippedFile("Sound06.mp3");
    ASSERT_FALSE(file.empty());
    const std::optional<LameTag> before = ReadLameTag(file);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->delay, 576);

    std::vector<std::uint8_t> extended = file;
    ASSERT_TRUE(ExtendLameTag(extended, 1152, 1152));
    const std::optional<LameTag> after = ReadLameTag(extended);  // its checksum holds
    ASSERT_TRUE(after);
    EXPECT_EQ(after->delay, before->delay + 1152);
    EXPECT_EQ(after->padding, before->padding + 1152);
    std::size_t changed = 0;
    for (std::size_t i = 0; i < file.size(); ++i) changed += file[i] != extended[i];
    EXPECT_LE(changed, 5u);  // the two fields and the checksum, nothing of the music

    // Twelve bits each: a sum that does not fit leaves the file as it was.
    std::vector<std::uint8_t> untouched = file;
    EXPECT_FALSE(ExtendLameTag(untouched, 4096 - before->delay, 0));
    EXPECT_EQ(untouched, file);
    // A damaged tag, or none, is not read.
    std::vector<std::uint8_t> damaged = file;
    damaged[40] ^= 0x01;
    EXPECT_FALSE(ReadLameTag(damaged));
    EXPECT_FALSE(ReadLameTag(std::vector<std::uint8_t>(file.begin() + 4, file.end())));
    EXPECT_FALSE(ReadLameTag({}));
}
