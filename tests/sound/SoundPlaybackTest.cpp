// Playback on the dummy audio driver: the device's life, voices, and the
// thirteen slots' routing, observed through the mixer's channel state.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "SoundTestSupport.h"
#include "sound/Mp3Decoder.h"
#include "sound/PcmSound.h"
#include "sound/SoundLoader.h"
#include "sound/SoundDevice.h"
#include "sound/SoundSlots.h"

namespace tsukimado {
namespace {

using soundtest::Fixture;
using soundtest::OpenWatch;
using soundtest::ReadBytes;
using soundtest::ScratchDir;
using soundtest::WriteBytes;

// The last argument makes setenv overwrite, which matters because the first test leaves an
// unusable driver name behind. Call this before InitSoundDevice(), as SDL reads the variable when
// it starts audio.
void UseDummyAudio() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

// ms milliseconds of a 16-bit mono tone.
PcmData Tone(int ms, std::uint32_t rate = 44100) {
    PcmData pcm;
    pcm.format = WaveFormat::Pcm16(1, rate).Serialize();
    // Multiplies before dividing so short tones keep their length: 20 ms at 44100 Hz gives 882
    // samples, or 1764 bytes.
    const std::size_t n = rate * static_cast<std::size_t>(ms) / 1000;
    for (std::size_t i = 0; i < n; ++i) {
        // The sine stays within ±8000, so it fits 16 bits. Going on to unsigned keeps the bit
        // pattern of negative values for the byte split below: -2 becomes 0xFFFE and is stored low
        // byte first as FE FF.
        const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.06)));
        pcm.samples.push_back(static_cast<std::uint8_t>(v));
        pcm.samples.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    return pcm;
}

// Waits, up to a generous limit, for the device to finish a one-shot.
template <typename Done>
bool WaitUntil(Done done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition is checked before the first sleep, so one that already holds returns at once.
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A Data folder with a file for every slot number, 05 and 09 included.
class DataFolder {
public:
    // Writes the same effect under all thirteen names. Because files 05 and 09 do exist, a test
    // that finds those slots empty shows that the slot table skips them, not that a file was
    // missing.
    DataFolder() {
        const auto effect = ReadBytes(Fixture("stereo44100.mp3"));
        char name[16];
        for (int slot = 1; slot <= 13; ++slot) {
            std::snprintf(name, sizeof name, "Sound%02d.mp3", slot);
            WriteBytes(dir_.File(name), effect);
        }
    }
    const std::string& Path() const { return dir_.Path(); }

private:
    // Owns the files: they vanish with this object, so it has to outlive any load that reads from
    // Path().
    ScratchDir dir_;
};

int PlayingSlots(const SoundSlots& slots) {
    int count = 0;
    for (int slot = 1; slot <= SoundSlots::kSlotCount; ++slot) count += slots.IsPlaying(slot);
    return count;
}

// InitSoundDevice() returns false both when the driver cannot be opened and when a device is
// already open. A failed attempt must leave nothing behind that blocks the next one.
TEST(SoundDevice, OpensOnceAndReopensAfterRelease) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(InitSoundDevice());
    EXPECT_FALSE(SoundDeviceExists());
    UseDummyAudio();
    ASSERT_TRUE(InitSoundDevice());
    EXPECT_TRUE(SoundDeviceExists());
    EXPECT_FALSE(InitSoundDevice());
    ReleaseSoundDevice();
    EXPECT_FALSE(SoundDeviceExists());
    // Releasing with no device open must do nothing and still let the next InitSoundDevice()
    // succeed.
    ReleaseSoundDevice();
    EXPECT_TRUE(InitSoundDevice());
    ReleaseSoundDevice();
}

TEST(SoundDevice, WithoutItNothingLoadsAndNoFileIsRead) {
    // The device is shared by the whole process, so this test depends on earlier ones having
    // released theirs.
    ASSERT_FALSE(SoundDeviceExists());
    ScratchDir dir;
    const std::string path = dir.File("effect.mp3");
    WriteBytes(path, ReadBytes(Fixture("stereo44100.mp3")));
    DataFolder data;
    // The watches start after the files are written, because the writes open the files too and
    // would be counted.
    OpenWatch fileWatch(path), folderWatch(data.Path());
    ASSERT_TRUE(fileWatch.Valid() && folderWatch.Valid());

    PcmSound sound(0);
    EXPECT_FALSE(sound.Load(path));
    EXPECT_FALSE(sound.LoadPcm(Tone(50)));
    EXPECT_FALSE(sound.Play(false));
    EXPECT_FALSE(sound.Stop());
    sound.Unload();
    SoundSlots slots;
    slots.LoadAll(data.Path());
    slots.PlaySound(1, 0);
    slots.StopSound(0);
    for (int slot = 1; slot <= 13; ++slot) EXPECT_FALSE(slots.IsLoaded(slot));
    // Events() drains what has queued up since the watch began, so zero here covers every call
    // above, and the later counts see only the loads made with a device.
    EXPECT_EQ(fileWatch.Events(), 0);
    EXPECT_EQ(folderWatch.Events(), 0);

    // The watches do see a load once there is a device.
    UseDummyAudio();
    ASSERT_TRUE(InitSoundDevice());
    EXPECT_TRUE(sound.Load(path));
    slots.LoadAll(data.Path());
    // LoadAll() works in the background, so the folder's events are certain only after this wait.
    slots.AwaitLoaded();
    EXPECT_GT(fileWatch.Events(), 0);
    EXPECT_GT(folderWatch.Events(), 0);
    // The sound and the slots are still loaded here and are destroyed after the device, so their
    // destructors must cope with its absence.
    ReleaseSoundDevice();
}

// The mixer's own state, read only while the output is open (the mixer has
// no channels while it rests). The suites keep it open for as long as they
// run, but for the one test of resting.
constexpr int kNoRestInATest = 10 * 60 * 1000;
int MixerPlaying(int channel) { return SoundOutputAwake() ? Mix_Playing(channel) : 0; }

class SoundPlayback : public testing::Test {
protected:
    void SetUp() override {
        UseDummyAudio();
        SetSoundRestDelay(kNoRestInATest);
        ASSERT_TRUE(InitSoundDevice());
    }
    void TearDown() override { ReleaseSoundDevice(); }
};

TEST_F(SoundPlayback, LoadPlayStopUnload) {
    PcmSound sound(3);
    ASSERT_TRUE(sound.Load(Fixture("stereo44100.mp3")));
    EXPECT_TRUE(sound.IsLoaded());
    EXPECT_EQ(sound.Format().nChannels, 1);
    EXPECT_EQ(sound.Format().nSamplesPerSec, 44100u);
    EXPECT_GE(sound.ByteCount(), 2u * 22050);
    EXPECT_FALSE(sound.Load(Fixture("mono22050.mp3")));  // already loaded

    EXPECT_TRUE(sound.Stop());  // not playing: still a success
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_TRUE(sound.Play(false));
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_FALSE(sound.IsLooping());
    EXPECT_TRUE(sound.Stop());
    EXPECT_FALSE(sound.IsPlaying());

    EXPECT_TRUE(sound.Play(true));
    sound.Unload();
    EXPECT_FALSE(sound.IsLoaded());
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_EQ(MixerPlaying(3), 0);
    EXPECT_FALSE(sound.Play(false));
    EXPECT_FALSE(sound.Stop());
    EXPECT_TRUE(sound.Load(Fixture("mono22050.mp3")));
}

TEST_F(SoundPlayback, EveryDecodedFormatGetsAVoice) {
    const char* files[] = {"pcm8_mono.wav", "pcm16_stereo.wav", "ima_adpcm.wav", "alaw.wav",
                           "float32.wav",   "mono22050.mp3",    "lowrate8k.mp3"};
    for (const char* name : files) {
        // Each sound goes out of scope right after Play(), so its destructor must free channel 0
        // for the next round.
        PcmSound sound(0);
        EXPECT_TRUE(sound.Load(Fixture(name))) << name;
        EXPECT_TRUE(sound.Play(false)) << name;
    }
}

// Each file that gives no sound is named once on standard error with why;
// the sound stays silent.
TEST_F(SoundPlayback, BrokenFilesStaySilentAndAreNamedWithTheirReason) {
    ScratchDir dir;
    const auto wave8 = ReadBytes(Fixture("pcm8_mono.wav"));
    const auto mp3 = ReadBytes(Fixture("stereo44100.mp3"));
    WriteBytes(dir.File("empty.mp3"), {});
    WriteBytes(dir.File("empty.wav"), {});
    WriteBytes(dir.File("wave8.mp3"), wave8);  // decodes to no frame at all
    WriteBytes(dir.File("short.wav"), std::vector<std::uint8_t>(wave8.begin(), wave8.begin() + 60));
    WriteBytes(dir.File("header.mp3"), std::vector<std::uint8_t>(mp3.begin(), mp3.begin() + 3));
    WriteBytes(dir.File("huge.mp3"), mp3);
    ASSERT_EQ(truncate(dir.File("huge.mp3").c_str(), static_cast<off_t>(kMaxSoundFileBytes) + 1), 0);
    // Small, but of so low a bit rate that it decodes to over the limit.
    const auto low = ReadBytes(Fixture("lowrate8k.mp3"));
    std::vector<std::uint8_t> long_low;
    while (long_low.size() < kMaxDecodedSoundBytes / 12) long_low.insert(long_low.end(), low.begin(), low.end());
    WriteBytes(dir.File("long.mp3"), long_low);
    ASSERT_LT(long_low.size(), kMaxSoundFileBytes);
    std::filesystem::create_directory(dir.File("folder.wav"));

    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"missing.mp3", "No such file or directory"},
        {"empty.mp3", "the file is empty"},
        {"empty.wav", "the file is empty"},
        {"wave8.mp3", "not an MP3 stream it can decode"},
        {"short.wav", "not a WAVE file it can decode"},
        {"header.mp3", "not an MP3 stream it can decode"},
        {"huge.mp3", "larger than 16 MiB"},
        {"long.mp3", "decodes to more than 32 MiB"},
        {"folder.wav", "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(c.name);
        PcmSound sound(0);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(sound.Load(path));
        EXPECT_FALSE(sound.Load(path));  // named once a run
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "tsukimado: cannot load sound " + path + ": " + c.reason + "\n");
        EXPECT_FALSE(sound.IsLoaded());
        EXPECT_FALSE(sound.Play(false));
    }
    PcmSound sound(0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(sound.Load(Fixture("empty_data.wav")));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("empty_data.wav: "), std::string::npos);
}

// A slot whose file is damaged stays silent; the others load and play.
TEST_F(SoundPlayback, ADamagedSlotIsNamedAndTheOthersPlay) {
    DataFolder data;
    const std::string damaged = data.Path() + "/Sound03.mp3";
    WriteBytes(damaged, std::vector<std::uint8_t>(4000, 0x5A));
    SoundSlots slots;
    testing::internal::CaptureStderr();
    slots.LoadAll(data.Path());
    slots.AwaitLoaded();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tsukimado: cannot load sound " + damaged + ": not an MP3 stream it can decode\n");
    for (int slot = 1; slot <= SoundSlots::kSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(slots.IsLoaded(slot), SoundSlots::HasFile(slot) && slot != 3);
        slots.PlaySound(slot, 0);
        EXPECT_EQ(slots.IsPlaying(slot), SoundSlots::HasFile(slot) && slot != 3);
    }
    slots.UnloadAll();
}

TEST_F(SoundPlayback, RecordsThatDescribeNoPlayablePcmAreRefused) {
    // Puts an altered format record on an otherwise good tone, so the record alone can cause the
    // refusal.
    auto withRecord = [](WaveFormat f) {
        PcmData pcm = Tone(20);
        pcm.format = f.Serialize();
        return pcm;
    };
    WaveFormat bits24 = WaveFormat::Pcm16(1, 44100);
    bits24.wBitsPerSample = 24;
    // Three bytes per frame agrees with 24-bit mono, which leaves the bit depth as the only thing
    // to refuse.
    bits24.nBlockAlign = 3;
    WaveFormat misaligned = WaveFormat::Pcm16(1, 44100);
    // A 16-bit mono frame takes 2 bytes, so 4 contradicts the other fields.
    misaligned.nBlockAlign = 4;
    WaveFormat noChannels = WaveFormat::Pcm16(0, 44100);
    WaveFormat noRate = WaveFormat::Pcm16(1, 0);
    WaveFormat adpcm = WaveFormat::Pcm16(1, 44100);
    adpcm.wFormatTag = 0x11;
    PcmData tiny = Tone(20);
    // Two bytes are one whole 16-bit sample: correctly aligned, yet still too little to be
    // accepted.
    tiny.samples.resize(2);
    PcmData shortRecord = Tone(20);
    // In the standard layout, 12 bytes end before the block align and bit depth fields.
    shortRecord.format.resize(12);

    const PcmData cases[] = {withRecord(bits24), withRecord(misaligned), withRecord(noChannels),
                             withRecord(noRate), withRecord(adpcm),      tiny,
                             shortRecord};
    for (const PcmData& pcm : cases) {
        PcmSound sound(0);
        EXPECT_FALSE(sound.LoadPcm(pcm));
    }
    PcmSound fine(0);
    // The counterpart that must load: 160 samples at 8000 Hz, fewer than the 882 in the refused
    // tones, so length was not what ruled those out.
    EXPECT_TRUE(fine.LoadPcm(Tone(20, 8000)));
}

TEST_F(SoundPlayback, OneShotEndsWhileLoopGoesOnUntilStopped) {
    PcmSound once(0), loop(1);
    ASSERT_TRUE(once.LoadPcm(Tone(40)));
    ASSERT_TRUE(loop.LoadPcm(Tone(40)));
    ASSERT_TRUE(once.Play(false));
    ASSERT_TRUE(loop.Play(true));
    // Both tones last 40 ms and start back to back, so a loop still running once the one-shot is
    // over has begun to repeat.
    ASSERT_TRUE(WaitUntil([&] { return !once.IsPlaying(); }));
    EXPECT_TRUE(loop.IsPlaying());
    EXPECT_TRUE(loop.IsLooping());
    EXPECT_TRUE(loop.Stop());
    EXPECT_FALSE(loop.IsPlaying());
}

// The output rests (closed) when nothing is to be heard, and every sound
// after that is heard: a single play wakes it at once, and a loop that was
// playing when the silence came, or began during it, plays again when the
// silence ends.
TEST_F(SoundPlayback, TheOutputRestsWhileNothingIsHeardAndWakesForTheNextSound) {
    SetSoundRestDelay(0);
    PcmSound once(0), loop(1);
    ASSERT_TRUE(once.LoadPcm(Tone(30)));
    ASSERT_TRUE(loop.LoadPcm(Tone(30)));
    auto rests = [] { return WaitUntil([] { return !SoundOutputAwake(); }); };
    EXPECT_TRUE(rests()) << "nothing played yet";
    // Quiet once a single play is over; the next one is playing at once.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(once.Play(false));
        EXPECT_TRUE(SoundOutputAwake());
        EXPECT_TRUE(once.IsPlaying());
        EXPECT_EQ(MixerPlaying(0), 1);
        EXPECT_TRUE(rests()) << round;
        EXPECT_FALSE(once.IsPlaying());
    }
    struct Case {
        const char* name;
        bool loopBefore;   // the loop plays when the silence comes
        bool loopDuring;   // or starts during the silence
        bool stopDuring;   // and is stopped before it ends
        SoundSilence reason;
        bool heardAfter;
    };
    const Case cases[] = {
        {"switched off over a loop", true, false, false, SoundSilence::SwitchedOff, true},
        {"in the background over a loop", true, false, false, SoundSilence::InBackground, true},
        {"a loop begun while switched off", false, true, false, SoundSilence::SwitchedOff, true},
        {"a loop stopped while switched off", true, false, true, SoundSilence::SwitchedOff, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.loopBefore) {
            ASSERT_TRUE(loop.Play(true));
        }
        SetSoundSilenced(c.reason, true);
        EXPECT_TRUE(rests());
        if (c.loopDuring) {
            ASSERT_TRUE(loop.Play(true));
        }
        if (c.stopDuring) {
            ASSERT_TRUE(loop.Stop());
        }
        ASSERT_TRUE(once.Play(false));  // unheard: nothing wakes for it
        EXPECT_FALSE(SoundOutputAwake());
        EXPECT_EQ(loop.IsLooping(), c.heardAfter);
        SetSoundSilenced(c.reason, false);
        EXPECT_EQ(SoundOutputAwake(), c.heardAfter);
        EXPECT_EQ(MixerPlaying(1), c.heardAfter ? 1 : 0);
        EXPECT_EQ(loop.IsLooping(), c.heardAfter);
        ASSERT_TRUE(loop.Stop());
        EXPECT_TRUE(rests());
    }
}

TEST_F(SoundPlayback, ShippedEffectsLoadIntoTheirSlots) {
    const std::string data = std::string(TSUKIMADO_SOURCE_DIR) + "/data";
    SoundSlots slots;
    slots.LoadAll(data);
    for (int slot = 1; slot <= SoundSlots::kSlotCount; ++slot) {
        // Asked straight after LoadAll() without AwaitLoaded(), so this holds only if IsLoaded()
        // waits for a slot that is still loading.
        ASSERT_EQ(slots.IsLoaded(slot), SoundSlots::HasFile(slot)) << slot;
        if (!SoundSlots::HasFile(slot)) continue;
        PcmData pcm;
        // Decodes the file a second time, outside the slots, to inspect its PCM.
        ASSERT_TRUE(LoadSoundFile(data + "/" + SoundSlots::FileName(slot), pcm)) << slot;
        EXPECT_EQ(pcm.Record().nChannels, 1) << slot;
        EXPECT_EQ(pcm.Record().wBitsPerSample, 16) << slot;
        EXPECT_GT(pcm.samples.size(), 1000u) << slot;
        slots.PlaySound(slot, 0);
        EXPECT_TRUE(slots.IsPlaying(slot)) << slot;
    }
}

class SlotPlayback : public SoundPlayback {
protected:
    void SetUp() override {
        // The device must come first, since LoadAll() loads nothing without one.
        SoundPlayback::SetUp();
        slots.LoadAll(data.Path());
    }
    void TearDown() override {
        slots.UnloadAll();
        SoundPlayback::TearDown();
    }
    // Declared before the slots so that it is destroyed after them, and the folder outlasts any
    // load still running.
    DataFolder data;
    SoundSlots slots;
};

TEST_F(SlotPlayback, SlotsFiveAndNineHaveNoFile) {
    for (int slot = 1; slot <= 13; ++slot) EXPECT_EQ(slots.IsLoaded(slot), slot != 5 && slot != 9) << slot;
    EXPECT_EQ(SoundSlots::FileName(1), "Sound01.mp3");
    EXPECT_EQ(SoundSlots::FileName(13), "Sound13.mp3");
    // An empty name stands both for a slot without an effect and for a number out of range.
    EXPECT_EQ(SoundSlots::FileName(5), "");
    EXPECT_EQ(SoundSlots::FileName(14), "");
}

TEST_F(SlotPlayback, NumbersWithoutAnEffectAreSilent) {
    for (int slot : {5, 9, 0, 14, -1, 100}) {
        slots.PlaySound(slot, 0);
        slots.PlaySound(slot, -1);
    }
    for (int channel = 0; channel < kSoundChannelCount; ++channel) EXPECT_EQ(MixerPlaying(channel), 0);
    slots.StopSound(14);
    slots.StopSound(-1);
}

TEST_F(SlotPlayback, DifferentEffectsMix) {
    slots.PlaySound(3, 0);
    slots.PlaySound(6, 0);
    EXPECT_TRUE(slots.IsPlaying(3));
    EXPECT_TRUE(slots.IsPlaying(6));
    EXPECT_EQ(PlayingSlots(slots), 2);
}

// Global because Mix_ChannelFinished() takes a plain function without a context pointer.
int g_finished[kSoundChannelCount];
void CountFinished(int channel) {
    if (channel >= 0 && channel < kSoundChannelCount) ++g_finished[channel];
}

TEST_F(SlotPlayback, ReplayCutsOffTheFirstStart) {
    std::fill(std::begin(g_finished), std::end(g_finished), 0);
    Mix_ChannelFinished(CountFinished);
    slots.PlaySound(6, 0);
    slots.PlaySound(6, 0);
    // Unregistered before the counts are read, and before TearDown() halts the channel and would
    // add another.
    Mix_ChannelFinished(nullptr);
    EXPECT_EQ(g_finished[5], 1);  // slot 6's channel ended its first start
    EXPECT_TRUE(slots.IsPlaying(6));
    EXPECT_EQ(PlayingSlots(slots), 1);
}

TEST_F(SlotPlayback, ModesOtherThanZeroAndOneLoopUntilStopped) {
    for (int mode : {0, 1}) {
        slots.PlaySound(2, mode);
        EXPECT_TRUE(slots.IsPlaying(2));
        EXPECT_FALSE(slots.IsLooping(2)) << mode;
    }
    for (int mode : {-1, 2, 255}) {
        // Each start replaces the previous one on the slot; the loop from mode 255 is left running
        // for the checks below.
        slots.PlaySound(2, mode);
        EXPECT_TRUE(slots.IsLooping(2)) << mode;
    }
    // A one-shot of the same effect ends; the loop still runs after it.
    slots.PlaySound(1, 0);
    ASSERT_TRUE(WaitUntil([&] { return !slots.IsPlaying(1); }));
    EXPECT_TRUE(slots.IsLooping(2));
    slots.StopSound(2);
    EXPECT_FALSE(slots.IsPlaying(2));
}

TEST_F(SlotPlayback, StopSoundZeroStopsAllThirteen) {
    for (int slot = 1; slot <= 13; ++slot) slots.PlaySound(slot, -1);
    // Thirteen starts less slots 5 and 9, which have no effect.
    EXPECT_EQ(PlayingSlots(slots), 11);
    slots.StopSound(4);
    EXPECT_FALSE(slots.IsPlaying(4));
    EXPECT_EQ(PlayingSlots(slots), 10);
    slots.StopSound(0);
    EXPECT_EQ(PlayingSlots(slots), 0);
    EXPECT_FALSE(slots.IsPlaying(13));
}

TEST_F(SlotPlayback, UnloadAllAndDeviceReleaseSilenceEverything) {
    slots.PlaySound(7, -1);
    slots.UnloadAll();
    for (int slot = 1; slot <= 13; ++slot) EXPECT_FALSE(slots.IsLoaded(slot));
    EXPECT_EQ(MixerPlaying(6), 0);
    slots.PlaySound(7, 0);
    EXPECT_FALSE(slots.IsPlaying(7));

    slots.LoadAll(data.Path());
    slots.PlaySound(7, -1);
    ReleaseSoundDevice();  // with loaded and playing voices
    for (int slot = 1; slot <= 13; ++slot) EXPECT_FALSE(slots.IsLoaded(slot));
    slots.PlaySound(7, 0);
    slots.StopSound(0);
    ASSERT_TRUE(InitSoundDevice());
    slots.LoadAll(data.Path());
    EXPECT_TRUE(slots.IsLoaded(7));
}

}  // namespace
}  // namespace tsukimado
