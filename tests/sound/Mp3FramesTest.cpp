// Finding MP3 frames before decoding: frame headers, bytes without frames
// (which must cost linear work and never reach libmp3lame), junk between
// frames, the size bound, and the encoder's delay and padding cut off.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <optional>

#include "SoundTestSupport.h"
#include "sound/Mp3Decoder.h"
#include "sound/Mp3Frames.h"
#include "sound/SoundLoader.h"

namespace tsukimado {
namespace {

using soundtest::Fixture;
using soundtest::OpenWatch;
using soundtest::ReadBytes;
using soundtest::ScratchDir;
using soundtest::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(Mp3FrameHeader, VersionsLayersRatesAndLengths) {
    const struct {
        std::uint8_t b1, b2;
        int version, layer, rate, samples;
        std::size_t length;
    } cases[] = {
        {0xFB, 0x90, 1, 3, 44100, 1152, 417},   // 128 kbit/s
        {0xFB, 0x92, 1, 3, 44100, 1152, 418},   // padded
        {0xFB, 0x54, 1, 3, 48000, 1152, 192},   // 64 kbit/s
        {0xF3, 0x40, 2, 3, 22050, 576, 104},    // MPEG-2, 32 kbit/s
        {0xE3, 0x18, 25, 3, 8000, 576, 72},     // MPEG-2.5, 8 kbit/s
        {0xFD, 0x90, 1, 2, 44100, 1152, 522},   // Layer II, 160 kbit/s
        {0xFF, 0x90, 1, 1, 44100, 384, 312},    // Layer I, 288 kbit/s
        {0xFB, 0x00, 1, 3, 44100, 1152, 0},     // free format
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.b1) << " " << int(c.b2));
        std::optional<Mp3FrameHeader> h = ParseMp3FrameHeader(Bytes{0xFF, c.b1, c.b2, 0xC4});
        ASSERT_TRUE(h);
        EXPECT_EQ(h->version, c.version);
        EXPECT_EQ(h->layer, c.layer);
        EXPECT_EQ(h->sampleRate, c.rate);
        EXPECT_EQ(h->samples, c.samples);
        EXPECT_EQ(h->length, c.length);
    }
    const Bytes notHeaders[] = {
        {0xFF, 0xFB, 0x90},        // too short
        {0xFE, 0xFB, 0x90, 0xC4},  // no sync
        {0xFF, 0xEB, 0x90, 0xC4},  // reserved version
        {0xFF, 0xF9, 0x90, 0xC4},  // reserved layer
        {0xFF, 0xFB, 0xF0, 0xC4},  // bad bit rate
        {0xFF, 0xFB, 0x9C, 0xC4},  // reserved rate
        {0, 0, 0, 0},
        {0xFF, 0xFF, 0xFF, 0xFF},
    };
    for (const Bytes& b : notHeaders) EXPECT_FALSE(ParseMp3FrameHeader(b)) << int(b[0]) << " " << int(b[1]);
}

TEST(Mp3Frames, ByteWithoutFramesCostLinearWorkAndNeverReachTheDecoder) {
    // libmp3lame alone took 0.12 s for 1 MiB of zeros and 7 s for 8 MiB.
    for (std::uint8_t fill : {std::uint8_t{0}, std::uint8_t{0xFF}}) {
        for (std::size_t size : {std::size_t{1} << 20, std::size_t{8} << 20}) {
            SCOPED_TRACE(testing::Message() << int(fill) << " x " << size);
            Mp3DecodeStats stats;
            EXPECT_FALSE(DecodeMp3(Bytes(size, fill), &stats));
            EXPECT_EQ(stats.bytesToDecoder, 0u);
            EXPECT_LE(stats.headerProbes, size);
        }
    }
    // Headers everywhere: one that the next does not confirm costs one more
    // look, never a rescan. Only a last one, with nothing after it to check,
    // is taken for a frame.
    Bytes fakes;
    while (fakes.size() < (1u << 20)) fakes.insert(fakes.end(), {0xFF, 0xFB, 0x90, 0xC4, 0x11});
    Mp3DecodeStats stats;
    DecodeMp3(fakes, &stats);
    EXPECT_LE(stats.bytesToDecoder, 418u);
    EXPECT_LE(stats.headerProbes, 2 * fakes.size());
}

TEST(Mp3Frames, JunkAroundAndBetweenFramesIsLeftOut) {
    const Bytes stream = ReadBytes(Fixture("mono22050.mp3"));  // no tag frame
    const std::size_t alone = DecodeMp3(stream)->samples.size();
    const Bytes junk(64 * 1024, 0), id3 = {'I', 'D', '3', 4, 0, 0, 0, 0, 0x02, 0x00};  // 256 bytes of tag
    const Bytes tag = Concat({id3, Bytes(256, 0xFF)});
    const Bytes file = Concat({tag, stream, junk, stream, Bytes(3, 0xFF)});

    const Mp3Frames frames = FindMp3Frames(file);
    ASSERT_EQ(frames.runs.size(), 2u);
    EXPECT_EQ(frames.runs[0].begin, tag.size());
    EXPECT_EQ(frames.runs[0].end, tag.size() + stream.size());
    EXPECT_EQ(frames.runs[1].begin, tag.size() + stream.size() + junk.size());
    EXPECT_EQ(frames.runs[1].end, file.size() - 3);

    Mp3DecodeStats stats;
    std::optional<PcmData> both = DecodeMp3(file, &stats);
    ASSERT_TRUE(both);
    EXPECT_EQ(stats.bytesToDecoder, 2 * stream.size());
    EXPECT_NEAR(static_cast<double>(both->samples.size()), 2.0 * alone, 2 * 2 * 576);
}

TEST(Mp3Frames, TheTagsDelayAndPaddingAreCutOff) {
    // 22050 samples were encoded; lame's tag records 576 in front and the
    // padding behind, and the decoder adds 529 of its own.
    Mp3DecodeStats stats;
    std::optional<PcmData> tagged = DecodeMp3(ReadBytes(Fixture("stereo44100.mp3")), &stats);
    ASSERT_TRUE(tagged);
    EXPECT_EQ(stats.encoderDelay, 576);
    EXPECT_GT(stats.encoderPadding, 0);
    EXPECT_EQ(tagged->samples.size(), 2u * 22050);
    // The tone starts at once instead of after 25 ms of silence.
    const auto first = static_cast<std::int16_t>(tagged->samples[40] | (tagged->samples[41] << 8));
    EXPECT_NE(first, 0);

    // Without a tag nothing is known, and nothing is cut.
    std::optional<PcmData> plain = DecodeMp3(ReadBytes(Fixture("mono22050.mp3")), &stats);
    ASSERT_TRUE(plain);
    EXPECT_EQ(stats.encoderDelay, -1);
    EXPECT_EQ(plain->samples.size() % (2 * 576), 0u);
}

TEST(Mp3Frames, FilesOverTheBoundFailUnread) {
    EXPECT_FALSE(DecodeMp3(Bytes(kMaxSoundFileBytes + 1, 0)));
    ScratchDir dir;
    const Bytes stream = ReadBytes(Fixture("stereo44100.mp3"));
    for (const char* name : {"huge.mp3", "huge.wav"}) {
        SCOPED_TRACE(name);
        // A sound followed by a sparse hole of 2 GiB.
        const std::string path = dir.File(name);
        WriteBytes(path, stream);
        ASSERT_EQ(truncate(path.c_str(), off_t{2} << 30), 0);
        OpenWatch watch(path);
        PcmData pcm;
        EXPECT_FALSE(LoadSoundFile(path, pcm));
        EXPECT_TRUE(pcm.samples.empty());
        if (watch.Valid()) {
            EXPECT_LE(watch.Events(), 1) << "opened, never read";
        }
        // At the bound it still loads.
        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(kMaxSoundFileBytes)), 0);
        if (std::string(name) == "huge.mp3") {
            EXPECT_TRUE(LoadSoundFile(path, pcm));
        }
    }
}

}  // namespace
}  // namespace tsukimado
