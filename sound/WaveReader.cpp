/*
 * Finds the format and sample chunks of a RIFF/WAVE file and decodes them to PCM. DecodeWave walks
 * the chunks through FindWaveChunks, which hands back views into the caller's bytes. PCM is then
 * copied out of those views as it stands, while other formats go through ConvertToPcm16, which
 * gives SDL the whole file again. Sizes declared in the file are checked against its real length
 * before any chunk data is viewed.
 */
#include "sound/WaveReader.h"

#include <SDL.h>

#include <cstring>
#include <new>

namespace tsukimado {
namespace {

using Bytes = std::span<const std::uint8_t>;

std::uint32_t Read32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool IsId(const std::uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

constexpr std::size_t kHeaderSize = 8;

// Offsets are 64-bit so that no declared size can wrap them.
struct Chunk {
    std::uint64_t start = 0;  // first byte of the chunk's data
    std::uint64_t size = 0;
    // An odd size is followed by a padding byte that the size doesn't count: data at 20 with size
    // 5 puts the next header at 26.
    std::uint64_t Next() const { return start + size + (size & 1); }  // chunks are word aligned
};

// Looks for the chunk called id among the chunks whose headers start in
// [from, end).
std::optional<Chunk> FindChunk(Bytes file, std::uint64_t from, std::uint64_t end, const char* id) {
    std::uint64_t at = from;
    // The whole header must lie before end, which callers keep within the file, so the reads below
    // stay in bounds. Each step moves on by at least the 8 header bytes, so even chunks of size 0
    // can't stall the loop.
    while (at + kHeaderSize <= end) {
        const std::uint8_t* p = file.data() + at;
        Chunk chunk{at + kHeaderSize, Read32(p + 4)};
        // Only the header is known to be in range here; whether the file holds all the data is for
        // ChunkData to check.
        if (IsId(p, id)) return chunk;
        at = chunk.Next();
    }
    return std::nullopt;
}

// The chunk's data when the file holds all of it.
std::optional<Bytes> ChunkData(Bytes file, const Chunk& chunk) {
    if (chunk.start + chunk.size > file.size()) return std::nullopt;
    return file.subspan(static_cast<std::size_t>(chunk.start), static_cast<std::size_t>(chunk.size));
}

// The WAVE form's chunks run from after its form type to its declared end,
// or to the end of the file when that comes first.
std::optional<Chunk> FindWaveForm(Bytes file) {
    std::uint64_t at = 0;
    // The extra 4 bytes are the form type, which is compared below.
    while (at + kHeaderSize + 4 <= file.size()) {
        const std::uint8_t* p = file.data() + at;
        Chunk chunk{at + kHeaderSize, Read32(p + 4)};
        if (IsId(p, "RIFF") && chunk.size >= 4 && IsId(p + kHeaderSize, "WAVE")) {
            // A form at offset 0 declaring 100 bytes in a 60-byte file ends at 60, so the result
            // starts at 12 with size 48. The size can't wrap below zero, as both the declared size
            // and the file cover the form type.
            const std::uint64_t end = std::min<std::uint64_t>(chunk.start + chunk.size, file.size());
            return Chunk{chunk.start + 4, end - (chunk.start + 4)};
        }
        at = chunk.Next();
    }
    return std::nullopt;
}

// Non-PCM data through SDL's decoder, then to 16-bit samples if SDL gave
// another sample type. The result keeps the file's channels and rate.
std::optional<PcmData> ConvertToPcm16(Bytes file, const WaveFormat& source) {
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (!rw) return std::nullopt;
    SDL_AudioSpec decoded_format{};
    Uint8* decoded = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close rw itself, on failure too, so it isn't closed here.
    if (!SDL_LoadWAV_RW(rw, 1, &decoded_format, &decoded, &length)) return std::nullopt;
    // Frees SDL's buffer on every way out below, including an exception from an allocation.
    struct Freer {
        Uint8* p;
        ~Freer() { SDL_FreeWAV(p); }
    } freer{decoded};

    // The result's format record is written from the source's channels and rate, so decoded data
    // that differs from them would be described wrongly.
    if (decoded_format.channels != source.nChannels || decoded_format.freq <= 0 ||
        static_cast<std::uint32_t>(decoded_format.freq) != source.nSamplesPerSec)
        return std::nullopt;

    PcmData out;
    out.format = WaveFormat::Pcm16(source.nChannels, source.nSamplesPerSec).Serialize();
    if (decoded_format.format == AUDIO_S16LSB) {
        out.samples.assign(decoded, decoded + length);
        return out;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, decoded_format.format, decoded_format.channels, decoded_format.freq, AUDIO_S16LSB, decoded_format.channels,
                          decoded_format.freq) < 0)
        return std::nullopt;
    // Bytes in one sample for all channels: 32-bit stereo gives 8, so a length of 1003 is cut to
    // 1000 and only whole frames are converted.
    const std::uint32_t frame = SDL_AUDIO_BITSIZE(decoded_format.format) / 8 * decoded_format.channels;
    cvt.len = static_cast<int>(length - length % frame);
    // Less than one frame of data still succeeds, with a format and no samples.
    if (cvt.len == 0) return out;
    // SDL converts in place and may need more room on the way than the input takes; len_mult is
    // the factor it asks for.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(cvt.len) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), decoded, static_cast<std::size_t>(cvt.len));
    cvt.buf = buffer.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return std::nullopt;
    // len_cvt is set by the conversion, so when none was needed the input length holds.
    buffer.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    out.samples = std::move(buffer);
    return out;
}

}  // namespace

std::optional<WaveChunks> FindWaveChunks(Bytes file) {
    std::optional<Chunk> form = FindWaveForm(file);
    if (!form) return std::nullopt;
    const std::uint64_t end = form->start + form->size;

    std::optional<Chunk> fmt = FindChunk(file, form->start, end, "fmt ");
    if (!fmt) return std::nullopt;
    std::optional<Bytes> format = ChunkData(file, *fmt);
    if (!format || format->size() < WaveFormat::kMinimumSize) return std::nullopt;

    // The search starts behind the format chunk, so a "data" chunk placed before it is not found.
    std::optional<Chunk> data = FindChunk(file, fmt->Next(), end, "data");
    if (!data || data->size == 0) return std::nullopt;
    std::optional<Bytes> samples = ChunkData(file, *data);
    if (!samples) return std::nullopt;
    return WaveChunks{*format, *samples};
}

std::optional<PcmData> DecodeWave(Bytes file) {
    try {
        std::optional<WaveChunks> chunks = FindWaveChunks(file);
        if (!chunks) return std::nullopt;
        std::optional<WaveFormat> record = WaveFormat::Parse(chunks->format);
        if (!record) return std::nullopt;
        if (record->wFormatTag == WaveFormat::kPcmTag) {
            PcmData out;
            // Copies the chunk at its full length, so bytes beyond the 18-byte record are kept.
            out.format.assign(chunks->format.begin(), chunks->format.end());
            out.samples.assign(chunks->data.begin(), chunks->data.end());
            return out;
        }
        // ConvertToPcm16 passes the size to SDL as an int.
        if (file.size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
        return ConvertToPcm16(file, *record);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace tsukimado
