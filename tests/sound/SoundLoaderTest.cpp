// Decoding sound files into PCM: the reader choice, MP3, PCM and non-PCM
// WAVE, and malformed input.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "SoundTestSupport.h"
#include "sound/Mp3Decoder.h"
#include "sound/SoundLoader.h"
#include "sound/WaveReader.h"

namespace tsukimado {
namespace {

using soundtest::Fixture;
using soundtest::ReadBytes;
using soundtest::ScratchDir;
using soundtest::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

// Low byte first, as RIFF stores its numbers: 0x1234 becomes 34 12.
void Put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A chunk with its header; declared overrides the size field.
Bytes Chunk(const char* id, const Bytes& body, std::optional<std::uint32_t> declared = {}) {
    // Takes exactly four characters of id, so a shorter one has to be padded with spaces, as "fmt
    // " is.
    Bytes b(id, id + 4);
    Put32(b, declared.value_or(static_cast<std::uint32_t>(body.size())));
    b.insert(b.end(), body.begin(), body.end());
    // The pad byte keeps the next chunk on an even offset and isn't counted in the size: a body of
    // 5 bytes declares 5 but takes 8 + 5 + 1 = 14.
    if (body.size() % 2) b.push_back(0);
    return b;
}

// A RIFF file is itself one chunk whose body opens with the form name. With a 24-byte format chunk
// and a 16-byte data chunk the size field says 4 + 24 + 16 = 44 and the file has 52 bytes. Passing
// declared changes only that field, never the bytes that follow.
Bytes Riff(const std::vector<Bytes>& chunks, const char* form = "WAVE",
           std::optional<std::uint32_t> declared = {}) {
    Bytes body(form, form + 4);
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    return Chunk("RIFF", body, declared);
}

// A PCM "fmt " body: 16 bytes, plus extra bytes when asked.
Bytes PcmFormat(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::size_t extra = 0) {
    Bytes b;
    // Bytes per frame over all channels: 2 channels of 16 bits give 4, and at 11025 Hz that makes
    // 44100 bytes a second.
    const auto align = static_cast<std::uint16_t>(channels * bits / 8);
    Put16(b, 1);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * align);
    Put16(b, align);
    Put16(b, bits);
    // The extra bytes are zeros, so they change the chunk's length but none of the fields before
    // them.
    b.resize(b.size() + extra, 0);
    return b;
}

// An even count, so no pad byte follows the samples and cutting bytes off the end of a file cuts
// into the sound itself.
const Bytes kSamples = {0x80, 0x90, 0xa0, 0xb0, 0xa0, 0x90, 0x80, 0x70};

// Root mean square of all 16-bit samples in the buffer. That is the left channel only where the
// sound is mono made from it; with two channels both count. A sine at half scale gives its peak
// over the square root of two, about 11585, which is what the callers compare with.
double LeftRms(const PcmData& pcm) {
    double sum = 0;
    const std::size_t n = pcm.samples.size() / 2;
    for (std::size_t i = 0; i < n; ++i) {
        // The cast brings the sign back: bytes 00 80 join to 0x8000, which is -32768.
        const auto v = static_cast<std::int16_t>(pcm.samples[2 * i] | (pcm.samples[2 * i + 1] << 8));
        sum += static_cast<double>(v) * v;
    }
    // An empty sound gives 0 instead of a division by zero.
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

// Checks the two derived fields against the three given ones, so a converter that changes the
// width but keeps the old alignment fails. For 1 channel, 44100 Hz and 16 bits they are 2 and
// 88200.
void ExpectRecord(const WaveFormat& f, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    EXPECT_EQ(f.wFormatTag, 1);
    EXPECT_EQ(f.nChannels, channels);
    EXPECT_EQ(f.nSamplesPerSec, rate);
    EXPECT_EQ(f.wBitsPerSample, bits);
    EXPECT_EQ(f.nBlockAlign, channels * bits / 8);
    EXPECT_EQ(f.nAvgBytesPerSec, rate * channels * bits / 8);
}

TEST(SoundReaderChoice, ExtensionDecidesAfterLowerCasing) {
    const struct {
        const char* path;
        SoundReader reader;
    } cases[] = {
        {"/a/Data/Sound01.mp3", SoundReader::Mp3},
        {"/a/SOUND01.MP3", SoundReader::Mp3},
        {"x.Mp3", SoundReader::Mp3},
        {"/音/効果.MP3", SoundReader::Mp3},
        {"/a/b.wav", SoundReader::Wave},
        {"/a/noextension", SoundReader::Wave},
        {"/a.mp3/inside", SoundReader::Wave},
        {"/a/b.mp3.wav", SoundReader::Wave},
        {"/a/b.mp3x", SoundReader::Wave},
        {"", SoundReader::Wave},
    };
    // Only the text after the last dot of the file name counts: a dot in a directory name doesn't,
    // "b.mp3.wav" is a WAVE, and a name with no extension or an empty path falls to the WAVE
    // reader.
    for (const auto& c : cases) EXPECT_EQ(ReaderForPath(c.path), c.reader) << c.path;
}

TEST(Mp3Loading, StereoGivesItsLeftChannelAsMono16) {
    PcmData pcm;
    ASSERT_TRUE(LoadSoundFile(Fixture("stereo44100.mp3"), pcm));
    ASSERT_EQ(pcm.format.size(), 18u);
    ExpectRecord(pcm.Record(), 1, 44100, 16);
    EXPECT_EQ(pcm.Record().nAvgBytesPerSec, 88200u);
    EXPECT_EQ(pcm.Record().cbSize, 0);
    // Half a second, plus the encoder's delay and padding.
    EXPECT_GE(pcm.samples.size(), 2u * 22050);
    // Sizes are in bytes, two to a mono sample, so the range is 44100 to 51012, with three frames
    // of 1152 samples to spare.
    EXPECT_LE(pcm.samples.size(), 2u * (22050 + 3 * 1152));
    // The tone is on the left at half scale, silence on the right: a mix
    // or the right channel would give half of this or nothing.
    EXPECT_NEAR(LeftRms(pcm), 0.5 * 32767 / std::sqrt(2.0), 1500);
}

// The bytes are those of the lower-case fixture, so the name is the only thing that differs.
TEST(Mp3Loading, CapitalisedExtensionDecodesAsMp3) {
    ScratchDir dir;
    const std::string path = dir.File("STEREO.MP3");
    WriteBytes(path, ReadBytes(Fixture("stereo44100.mp3")));
    PcmData pcm;
    ASSERT_TRUE(LoadSoundFile(path, pcm));
    ExpectRecord(pcm.Record(), 1, 44100, 16);
    EXPECT_GE(pcm.samples.size(), 2u * 22050);
}

TEST(Mp3Loading, Mpeg2KeepsItsRate) {
    PcmData pcm;
    ASSERT_TRUE(LoadSoundFile(Fixture("mono22050.mp3"), pcm));
    ExpectRecord(pcm.Record(), 1, 22050, 16);
    EXPECT_GE(pcm.samples.size(), 2u * 11025);
    // MPEG-2 frames hold 576 samples, not 1152, so four frames of slack are 2304 samples. The
    // bounds are 22050 and 26658 bytes.
    EXPECT_LE(pcm.samples.size(), 2u * (11025 + 4 * 576));
}

TEST(Mp3Loading, VeryLowBitRateDecodesWhole) {
    // More than 10 samples per input byte: the stream must still come out
    // complete (two seconds at 24000 Hz).
    const Bytes file = ReadBytes(Fixture("lowrate8k.mp3"));
    std::optional<PcmData> pcm = DecodeMp3(file);
    ASSERT_TRUE(pcm);
    const std::size_t samples = pcm->samples.size() / 2;
    // Guards against an output buffer sized by a fixed ratio to the input: one with room for ten
    // samples per byte would cut this stream short.
    EXPECT_GT(samples, 10 * file.size());
    EXPECT_GE(samples, 48000u);
    EXPECT_LE(samples, 48000u + 4 * 576);
    EXPECT_EQ(pcm->Record().nSamplesPerSec, 24000u);
}

TEST(Mp3Loading, DamagedStreamsFailOrDecodeLess) {
    const Bytes whole = ReadBytes(Fixture("stereo44100.mp3"));
    const std::size_t full = DecodeMp3(whole)->samples.size();

    EXPECT_FALSE(DecodeMp3({}));
    Bytes half(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    // Half a stream may fail or decode, and both pass; what it may not do is give as much sound as
    // the whole.
    std::optional<PcmData> truncated = DecodeMp3(half);
    if (truncated) {
        EXPECT_LT(truncated->samples.size(), full);
    }

    Bytes garbled = whole;
    // Flips four bits in every seventh byte, and leaves the first 200 bytes as they were so that
    // the damage falls further in.
    for (std::size_t i = 200; i < garbled.size(); i += 7) garbled[i] ^= 0x5a;
    std::optional<PcmData> damaged = DecodeMp3(garbled);
    if (damaged) {
        // The slack is four frames of 1152 two-byte samples, 9216 bytes, so damage can't make the
        // output grow without limit.
        EXPECT_LE(damaged->samples.size(), full + 2 * 1152 * 4);
    }

    // No frame at all: zero samples, which playback refuses later.
    std::optional<PcmData> text = DecodeMp3(Bytes(1000, 'a'));
    if (text) {
        EXPECT_TRUE(text->samples.empty());
    }
}

TEST(Mp3Loading, MissingOrEmptyFileFails) {
    ScratchDir dir;
    WriteBytes(dir.File("empty.mp3"), {});
    PcmData pcm;
    EXPECT_FALSE(LoadSoundFile(dir.File("missing.mp3"), pcm));
    EXPECT_FALSE(LoadSoundFile(dir.File("empty.mp3"), pcm));
    EXPECT_FALSE(LoadSoundFile(dir.Path() + "/.mp3", pcm));
    // Called directly, because LoadSoundFile would pick the reader from the directory's name.
    EXPECT_FALSE(DecodeMp3File(dir.Path()));  // a directory
}

TEST(Mp3Loading, WaveNamedMp3GoesToTheMp3Decoder) {
    ScratchDir dir;
    const Bytes wave = ReadBytes(Fixture("pcm16_stereo.wav"));
    WriteBytes(dir.File("wave.wav"), wave);
    WriteBytes(dir.File("wave.mp3"), wave);
    PcmData asWave, asMp3;
    // Loading the same bytes as .wav first proves them a good WAVE, so the failure below can only
    // come from the name.
    ASSERT_TRUE(LoadSoundFile(dir.File("wave.wav"), asWave));
    EXPECT_EQ(asWave.Record().nChannels, 2);
    // The MP3 decoder finds no stream in it; the RIFF reader is never asked.
    EXPECT_FALSE(LoadSoundFile(dir.File("wave.mp3"), asMp3));
    EXPECT_TRUE(asMp3.format.empty());
}

TEST(WaveLoading, PcmIsKeptAsItIs) {
    const struct {
        const char* name;
        std::uint16_t channels;
        std::uint32_t rate;
        std::uint16_t bits;
    } cases[] = {
        {"pcm8_mono.wav", 1, 11025, 8},
        {"pcm16_stereo.wav", 2, 22050, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = ReadBytes(Fixture(c.name));
        std::optional<WaveChunks> chunks = FindWaveChunks(file);
        ASSERT_TRUE(chunks);
        PcmData pcm;
        ASSERT_TRUE(LoadSoundFile(Fixture(c.name), pcm));
        // The format block must match the chunk byte for byte, its length included, unlike
        // converted sounds, whose block has 18 bytes.
        EXPECT_EQ(pcm.format, Bytes(chunks->format.begin(), chunks->format.end()));
        EXPECT_EQ(pcm.samples, Bytes(chunks->data.begin(), chunks->data.end()));
        ExpectRecord(pcm.Record(), c.channels, c.rate, c.bits);
    }
}

TEST(WaveLoading, OtherFormatsBecome16BitPcm) {
    const struct {
        const char* name;
        std::uint16_t channels;
        std::uint32_t rate;
        std::size_t frames;
    } cases[] = {
        {"ima_adpcm.wav", 1, 22050, 5555},
        {"alaw.wav", 1, 8000, 2000},
        {"float32.wav", 2, 22050, 2205},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PcmData pcm;
        ASSERT_TRUE(LoadSoundFile(Fixture(c.name), pcm));
        ASSERT_EQ(pcm.format.size(), 18u);
        ExpectRecord(pcm.Record(), c.channels, c.rate, 16);
        EXPECT_EQ(pcm.Record().cbSize, 0);
        // Expected bytes are frames times channels times two, so ima_adpcm.wav should give 11110.
        // The tolerance is 64 frames either way, here 128 bytes, so a codec may round at its block
        // edges.
        EXPECT_NEAR(static_cast<double>(pcm.samples.size()), static_cast<double>(c.frames * c.channels * 2),
                    c.channels * 2.0 * 64);
        // A half-scale tone, not silence or noise of the wrong scale.
        EXPECT_NEAR(LeftRms(pcm), 0.5 * 32767 / std::sqrt(2.0), 2500);
    }
}

TEST(WaveLoading, EmptyDataChunkFailsAndLeavesTheSoundAlone) {
    PcmData pcm;
    // Marker values that no load would produce, so that a reader which clears or half fills its
    // output before failing is caught.
    pcm.format = {1, 2, 3};
    pcm.samples = {4, 5};
    EXPECT_FALSE(LoadSoundFile(Fixture("empty_data.wav"), pcm));
    EXPECT_EQ(pcm.format, (Bytes{1, 2, 3}));
    EXPECT_EQ(pcm.samples, (Bytes{4, 5}));
}

TEST(WaveLoading, MalformedFilesFail) {
    const Bytes fmt = Chunk("fmt ", PcmFormat(1, 8000, 8));
    const Bytes data = Chunk("data", kSamples);
    const Bytes good = Riff({fmt, data});
    Bytes truncatedData = good;
    // The data chunk still declares 8 bytes, but only 5 are left.
    truncatedData.resize(truncatedData.size() - 3);
    // Ten bytes end in the middle of the form name, after the id and size.
    Bytes truncatedHeader(good.begin(), good.begin() + 10);
    Bytes nonPcmGarbage = fmt;
    // Offset 8 skips the chunk's id and size and lands on the low byte of the format tag, turning
    // 0x0001 into 0x0055.
    nonPcmGarbage[8] = 0x55;  // an MPEG-in-WAVE tag, which nothing here decodes

    // Two cases turn on their numbers. The data size 0xfffffff0 is added to a body starting at
    // offset 44; in 32 bits the sum would wrap to 28, which lies inside the file, so the bounds
    // check must not wrap. In "RIFF ends before data" the size is 4 + 24 = 28, so the RIFF chunk
    // closes just where the data chunk begins, and that chunk must be ignored although its bytes
    // are there.
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"empty file", {}},
        {"not RIFF", Bytes(64, 'x')},
        {"another RIFF form", Riff({fmt, data}, "AVI ")},
        {"no format chunk", Riff({data})},
        {"no data chunk", Riff({fmt})},
        {"data before format", Riff({data, fmt})},
        {"format chunk too short", Riff({Chunk("fmt ", Bytes(14, 1)), data})},
        {"format past the end", Riff({Chunk("fmt ", PcmFormat(1, 8000, 8), 4000)})},
        {"data past the end", truncatedData},
        {"data size past the end", Riff({fmt, Chunk("data", kSamples, 0xfffffff0u)})},
        {"truncated header", truncatedHeader},
        {"RIFF ends before data", Riff({fmt, data}, "WAVE", 4 + static_cast<std::uint32_t>(fmt.size()))},
        {"unknown compressed format", Riff({nonPcmGarbage, data})},
    };
    // The unspoiled file has to decode first, or the failures below would prove nothing about the
    // damage.
    ASSERT_TRUE(DecodeWave(good));
    for (const auto& c : cases) EXPECT_FALSE(DecodeWave(c.file)) << c.what;
}

TEST(WaveLoading, ChunkLayoutsThatLoad) {
    const Bytes fmt = Chunk("fmt ", PcmFormat(1, 8000, 8));
    const Bytes data = Chunk("data", kSamples);
    // Takes 14 bytes in the file. A reader that steps by the declared 5 alone lands on the pad
    // byte and misreads the next chunk's id.
    const Bytes odd = Chunk("LIST", Bytes(5, 'z'));  // odd size, padded
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"odd chunks before and between", Riff({odd, fmt, odd, data})},
        {"RIFF size unknown", Riff({fmt, data}, "WAVE", 0xffffffffu)},
        {"another top-level chunk first", [&] {
             // Three bytes and a pad byte put the RIFF header at offset 12, so the reader must
             // walk the top-level chunks to find it.
             Bytes b = Chunk("JUNK", Bytes(3, 0));
             Bytes r = Riff({fmt, data});
             b.insert(b.end(), r.begin(), r.end());
             return b;
         }()},
    };
    for (const auto& c : cases) {
        std::optional<PcmData> pcm = DecodeWave(c.file);
        ASSERT_TRUE(pcm) << c.what;
        // Comparing all eight bytes also shows that the data was taken from the right offset.
        EXPECT_EQ(pcm->samples, kSamples) << c.what;
        EXPECT_EQ(pcm->Record().wBitsPerSample, 8) << c.what;
    }
}

TEST(WaveLoading, FormatChunkOf64KiBOrMoreIsCopiedWhole) {
    // The size's low 16 bits would be 4; the block holds the whole chunk.
    const std::size_t size = 0x10004;
    // PcmFormat writes 16 bytes itself, so size - 16 zeros bring the body to 65540 bytes in all.
    const Bytes file = Riff({Chunk("fmt ", PcmFormat(2, 11025, 16, size - 16)),
                             Chunk("data", kSamples)});
    std::optional<PcmData> pcm = DecodeWave(file);
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->format.size(), size);
    ExpectRecord(pcm->Record(), 2, 11025, 16);
    EXPECT_EQ(pcm->samples, kSamples);
}

}  // namespace
}  // namespace tsukimado
