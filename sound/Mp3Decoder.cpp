#include "sound/Mp3Decoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdarg>
#include <memory>
#include <new>
#include <vector>

#include "sound/Mp3Frames.h"
#include "util/FileUtil.h"

namespace tsukimado {
namespace {

// Input goes to the decoder in pieces, and each call returns at most one
// frame into buffers with room for far more than any frame holds. Sizing the
// output from the input length instead would overrun on streams of very low
// bit rate, which decode to more than 20 samples per input byte.
constexpr std::size_t kInputPiece = 16 * 1024;
constexpr std::size_t kFrameRoom = 8192;
// mpglib's synthesis filter bank delays its output by this many samples,
// on top of the encoder's delay.
constexpr std::size_t kDecoderDelay = 529;

void Quiet(const char*, va_list) {}

struct HipCloser {
    void operator()(hip_global_flags* hip) const { hip_decode_exit(hip); }
};

}  // namespace

std::optional<PcmData> DecodeMp3(std::span<const std::uint8_t> bytes, Mp3DecodeStats* stats) {
    if (bytes.empty() || bytes.size() > kMaxSoundFileBytes) return std::nullopt;
    Mp3DecodeStats local;
    Mp3DecodeStats& st = stats ? *stats : local;
    st = {};
    try {
        const Mp3Frames frames = FindMp3Frames(bytes);
        st.headerProbes = frames.probes;
        // Nothing in it could ever play.
        if (frames.runs.empty()) return std::nullopt;
        auto overLimit = [&](std::size_t samples) {
            st.overDecodedLimit = samples > kMaxDecodedSoundBytes / 2;
            return st.overDecodedLimit;
        };
        if (overLimit(frames.samples)) return std::nullopt;

        std::unique_ptr<hip_global_flags, HipCloser> hip(hip_decode_init());
        if (!hip) return std::nullopt;
        hip_set_errorf(hip.get(), Quiet);
        hip_set_msgf(hip.get(), Quiet);
        hip_set_debugf(hip.get(), Quiet);

        std::vector<short> left(kFrameRoom), right(kFrameRoom);
        PcmData out;
        out.samples.reserve(2 * frames.samples);
        mp3data_struct info{};
        int delay = -1, padding = -1;

        // One call: feed len bytes from at (0 to decode what is buffered) and
        // keep the frame it returns. -1 is a decoding error, 0 wants more input.
        auto step = [&](const std::uint8_t* at, std::size_t len) {
            // The decoder copies what it is given; it never writes to it.
            int n = hip_decode1_headersB(hip.get(), const_cast<unsigned char*>(at), len, left.data(),
                                         right.data(), &info, &delay, &padding);
            st.bytesToDecoder += len;
            const std::size_t count = n > 0 ? std::min<std::size_t>(static_cast<std::size_t>(n), kFrameRoom) : 0;
            const std::size_t used = out.samples.size();
            out.samples.resize(used + 2 * count);
            std::uint8_t* to = out.samples.data() + used;
            for (std::size_t i = 0; i < count; ++i) {
                const auto v = static_cast<std::uint16_t>(left[i]);
                to[2 * i] = static_cast<std::uint8_t>(v);
                to[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
            }
            return n;
        };

        for (const Mp3Frames::Run& run : frames.runs) {
            for (std::size_t offset = run.begin; offset < run.end;) {
                const std::size_t len = std::min(kInputPiece, run.end - offset);
                int n = step(bytes.data() + offset, len);
                offset += len;
                while (n > 0) n = step(bytes.data(), 0);
                if (n < 0) return std::nullopt;
                // The scan's count is unknown for free-format streams.
                if (overLimit(out.samples.size() / 2)) return std::nullopt;
            }
        }
        // Drain. The decoder asks for more input after it parses the first
        // header and after it skips a tag frame, although frames are still
        // buffered; so the end is two calls in a row that return nothing. (A
        // single call on the whole file therefore returns no samples.)
        for (int idle = 0; idle < 2;) {
            int n = step(bytes.data(), 0);
            if (n < 0 || overLimit(out.samples.size() / 2)) return std::nullopt;
            idle = n == 0 ? idle + 1 : 0;
        }

        st.encoderDelay = delay;
        st.encoderPadding = padding;
        if (delay >= 0 && padding >= 0) {
            // The tag's delay is the encoder's; the decoder adds its own in
            // front, and takes as much from the padding at the end (the last
            // frame's tail never comes out).
            const std::size_t total = out.samples.size() / 2;
            const std::size_t head = std::min(total, static_cast<std::size_t>(delay) + kDecoderDelay);
            const std::size_t tail = std::min(total - head, static_cast<std::size_t>(padding) > kDecoderDelay
                                                                ? static_cast<std::size_t>(padding) - kDecoderDelay
                                                                : 0);
            out.samples.erase(out.samples.begin(), out.samples.begin() + static_cast<std::ptrdiff_t>(2 * head));
            out.samples.resize(2 * (total - head - tail));
        }

        const std::uint32_t rate = info.header_parsed && info.samplerate > 0
                                       ? static_cast<std::uint32_t>(info.samplerate)
                                       : 0;
        out.format = WaveFormat::Pcm16(1, rate).Serialize();
        return out;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<PcmData> DecodeMp3File(std::string_view path) {
    std::optional<std::vector<std::uint8_t>> file = ReadWholeFile(path, kMaxSoundFileBytes);
    if (!file || file->empty()) return std::nullopt;
    return DecodeMp3(*file);
}

}  // namespace tsukimado
