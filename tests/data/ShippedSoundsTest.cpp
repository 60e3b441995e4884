#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "sound/Mp3Decoder.h"
#include "sound/SoundLoader.h"
#include "tools/soundgen/Loudness.h"
#include "tools/soundgen/Pieces.h"

using namespace tsukimado;
namespace fs = std::filesystem;

namespace {

enum class Kind { Tune, ShortLoop, Effect };

struct Slot {
    int number;
    Kind kind;
};

// Slots 1 and 2 loop under a deal and the title, 3 loops while the first
// dealer is drawn; the rest play once.
const Slot kSlots[] = {
    {1, Kind::Tune},    {2, Kind::Tune},    {3, Kind::ShortLoop}, {4, Kind::Effect},
    {6, Kind::Effect},  {7, Kind::Effect},  {8, Kind::Effect},    {10, Kind::Effect},
    {11, Kind::Effect}, {12, Kind::Effect}, {13, Kind::Effect},
};

std::string Name(int slot) {
    char name[16];
    std::snprintf(name, sizeof name, "Sound%02d.mp3", slot);
    return name;
}

const fs::path kSource = fs::path(TSUKIMADO_SOURCE_DIR) / "data";

std::vector<std::uint8_t> Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Walks the file frame by frame. Every frame must be MPEG-1 Layer III at
// 44100 Hz; anything else between frames (a tag, junk) fails the walk.
struct FrameWalk {
    bool clean = true;
    int frames = 0;
};

FrameWalk Walk(const std::vector<std::uint8_t>& b) {
    static const int kKbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    FrameWalk walk;
    std::size_t pos = 0;
    while (pos + 4 <= b.size()) {
        bool sync = b[pos] == 0xFF && (b[pos + 1] & 0xFE) == 0xFA;  // MPEG-1, Layer III
        int rate = (b[pos + 2] >> 2) & 3, kbps = kKbps[b[pos + 2] >> 4], pad = (b[pos + 2] >> 1) & 1;
        if (!sync || rate != 0 || kbps == 0) {
            walk.clean = false;
            return walk;
        }
        pos += 144 * kbps * 1000 / 44100 + pad;
        ++walk.frames;
    }
    walk.clean = walk.clean && pos == b.size();
    return walk;
}

double Seconds(int frames) { return frames * 1152.0 / 44100.0; }

std::vector<float> Decode(const fs::path& path) {
    PcmData data;
    if (!LoadSoundFile(path.string(), data)) return {};
    std::vector<float> pcm(data.samples.size() / 2);
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(data.samples[2 * i] | (data.samples[2 * i + 1] << 8)) / 32768.0f;
    return pcm;
}

// The largest step from one sample to the next over [from, to), round the loop.
double LargestStep(const std::vector<float>& pcm, std::size_t from, std::size_t to) {
    const std::size_t n = pcm.size();
    double step = 0;
    for (std::size_t i = from; i < to; ++i) step = std::max(step, double(std::fabs(pcm[(i + 1) % n] - pcm[i % n])));
    return step;
}

}  // namespace

TEST(ShippedSounds, EveryPlayedSlotHasItsFileAndFiveAndNineHaveNone) {
    for (const Slot& slot : kSlots) EXPECT_TRUE(fs::is_regular_file(kSource / Name(slot.number))) << slot.number;
    for (int silent : {5, 9}) EXPECT_FALSE(fs::exists(kSource / Name(silent))) << silent;
}

TEST(ShippedSounds, LengthsFitWhereThePlayUses) {
    std::uintmax_t total = 0;
    for (const Slot& slot : kSlots) {
        SCOPED_TRACE(Name(slot.number));
        std::vector<std::uint8_t> bytes = Bytes(kSource / Name(slot.number));
        total += bytes.size();
        FrameWalk walk = Walk(bytes);
        ASSERT_TRUE(walk.clean);
        double seconds = Seconds(walk.frames);
        switch (slot.kind) {
        case Kind::Tune:
            EXPECT_GE(seconds, 20.0);
            EXPECT_LE(seconds, 40.0);
            break;
        case Kind::ShortLoop:
            EXPECT_GE(seconds, 4.0);
            EXPECT_LT(seconds, 20.0);
            break;
        case Kind::Effect:
            EXPECT_LE(seconds, 6.0);
            break;
        }
    }
    // The click and the deal sound answer the player at once; they must be short.
    EXPECT_LT(Seconds(Walk(Bytes(kSource / Name(6))).frames), 0.3);
    EXPECT_LT(Seconds(Walk(Bytes(kSource / Name(10))).frames), 0.3);
    EXPECT_LT(total, 2u * 1024 * 1024);
}

TEST(ShippedSounds, TheBuildPlacesThemBesideTheExecutableAndTheTests) {
    for (const fs::path& dir : {fs::path(TSUKIMADO_APP_DATA), fs::current_path() / "Data"}) {
        for (const Slot& slot : kSlots) {
            SCOPED_TRACE(dir / Name(slot.number));
            EXPECT_EQ(Bytes(dir / Name(slot.number)), Bytes(kSource / Name(slot.number)));
        }
    }
}

TEST(ShippedSounds, EachDecodesWithTheGamesLoader) {
    for (const Slot& slot : kSlots) {
        SCOPED_TRACE(Name(slot.number));
        PcmData data;
        ASSERT_TRUE(LoadSoundFile((fs::path("Data") / Name(slot.number)).string(), data));
        WaveFormat format = data.Record();
        EXPECT_EQ(format.wFormatTag, 1);
        EXPECT_EQ(format.nChannels, 1);
        EXPECT_EQ(format.wBitsPerSample, 16);
        EXPECT_EQ(format.nSamplesPerSec, 44100u);
        // The loader's limit on what a sound decodes to leaves a wide margin.
        EXPECT_LE(data.samples.size(), kMaxDecodedSoundBytes / 10);
        std::vector<float> pcm = Decode(fs::path("Data") / Name(slot.number));
        ASSERT_GT(pcm.size(), 1152u);
        float peak = 0;
        for (float s : pcm) peak = std::max(peak, std::fabs(s));
        EXPECT_LT(peak, 0.98f);  // headroom for mixing with the other slots
        EXPECT_GT(peak, 0.1f);
        if (slot.kind == Kind::Effect) {
            // Audible within 60 ms: the codec's own delay is 25 ms.
            std::size_t first = 0;
            while (first < pcm.size() && std::fabs(pcm[first]) < 0.01f) ++first;
            EXPECT_LT(first, 2646u);
        }
    }
}

TEST(ShippedSounds, LoopsRunOnThroughTheirSeamAtTheLevelOfTheMusic) {
    for (const Slot& slot : kSlots) {
        if (slot.kind == Kind::Effect) continue;
        SCOPED_TRACE(Name(slot.number));
        std::vector<float> pcm = Decode(kSource / Name(slot.number));
        ASSERT_GT(pcm.size(), 44100u);
        // The loop is whole frames long, as the generator laid the music out.
        EXPECT_EQ(pcm.size() % 1152, 0u);
        // No fade out or in: every 400 ms within a second of the seam is
        // within 6 LU of the loop's median.
        const soundgen::SeamLevels seam = soundgen::AcrossTheSeam(pcm, 44100);
        EXPECT_GT(seam.median, -30.0);
        EXPECT_GE(seam.lowest, -6.0);
        EXPECT_LE(seam.highest, 6.0);
        // The step from the last sample to the first is no larger than the
        // music's own steps in the 30 ms either side: no click.
        const std::size_t n = pcm.size(), window = 1323;
        const double around = std::max(LargestStep(pcm, n - window, n - 1), LargestStep(pcm, n, n + window));
        EXPECT_LE(LargestStep(pcm, n - 1, n), around);
        EXPECT_GT(around, 0.01);  // the music is playing there
    }
}

const soundgen::Effect& EffectFor(int slot) {
    for (const soundgen::Effect& e : soundgen::Effects())
        if (e.slot == slot) return e;
    throw std::out_of_range("no such slot");
}

TEST(ShippedSounds, LoudnessAndTruePeakAreWithinTheirBounds) {
    // The tunes at -18 LUFS integrated, the effects at their own targets,
    // every file at or under -1 dBTP, as the game decodes it.
    for (const Slot& slot : kSlots) {
        SCOPED_TRACE(Name(slot.number));
        const soundgen::LoudnessTarget& target = EffectFor(slot.number).loudness;
        if (slot.kind != Kind::Effect) {
            EXPECT_TRUE(target.integrated);
            EXPECT_EQ(target.lufs, -18);
        }
        // A loop is measured round its seam, as it plays.
        const soundgen::Loudness m =
            soundgen::Measure(Decode(kSource / Name(slot.number)), 44100, slot.kind != Kind::Effect);
        EXPECT_LE(m.truePeak, -1.0);
        EXPECT_NEAR(target.integrated ? m.integrated : m.momentaryMax, target.lufs, 1.0);
    }
}

TEST(ShippedSounds, LoopsPlayTwiceWithoutAGapAndAreTheMusicsLength) {
    for (const Slot& slot : kSlots) {
        if (slot.kind == Kind::Effect) continue;
        SCOPED_TRACE(Name(slot.number));
        std::vector<float> pcm = Decode(kSource / Name(slot.number));
        EXPECT_EQ(pcm.size(), EffectFor(slot.number).make().Data().size());
        const std::size_t n = pcm.size();
        ASSERT_GT(n, 44100u);
        // Twice end to end; around the seam no stretch of silence (2 LSB or
        // less) lasts longer than 2 ms. The encoder's delay was 25 ms of it.
        std::vector<float> twice = pcm;
        twice.insert(twice.end(), pcm.begin(), pcm.end());
        const float silent = 2.5f / 32768;
        std::size_t run = 0, longest = 0;
        for (std::size_t i = n - 4410; i < n + 4410; ++i) {
            run = std::fabs(twice[i]) <= silent ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        EXPECT_LE(longest, 88u);
    }
}
