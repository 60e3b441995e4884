#include "sound/Mp3Decoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdarg>
#include <memory>
#include <new>
#include <vector>

#include "util/FileUtil.h"

namespace tsukimado {
namespace {

// Input goes to the decoder in pieces, and each call returns at most one
// frame into buffers with room for far more than any frame holds. Sizing the
// output from the input length instead would overrun on streams of very low
// bit rate, which decode to more than 20 samples per input byte.
constexpr std::size_t kInputPiece = 16 * 1024;
constexpr std::size_t kFrameRoom = 8192;

void Quiet(const char*, va_list) {}

struct HipCloser {
    void operator()(hip_global_flags* hip) const { hip_decode_exit(hip); }
};

}  // namespace

std::optional<PcmData> DecodeMp3(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    try {
        std::unique_ptr<hip_global_flags, HipCloser> hip(hip_decode_init());
        if (!hip) return std::nullopt;
        hip_set_errorf(hip.get(), Quiet);
        hip_set_msgf(hip.get(), Quiet);
        hip_set_debugf(hip.get(), Quiet);

        std::vector<short> left(kFrameRoom), right(kFrameRoom);
        PcmData out;
        mp3data_struct info{};
        // The decoder keeps its own copy of what it was given; it never
        // writes to the input.
        auto* input = const_cast<unsigned char*>(bytes.data());
        std::size_t offset = 0;

        // One call: feed len bytes (0 to decode what is buffered) and keep
        // the frame it returns. -1 is a decoding error, 0 wants more input.
        auto step = [&](std::size_t len) {
            int n = hip_decode1_headers(hip.get(), input + offset, len, left.data(), right.data(), &info);
            offset += len;
            const std::size_t count = n > 0 ? std::min<std::size_t>(static_cast<std::size_t>(n), kFrameRoom) : 0;
            for (std::size_t i = 0; i < count; ++i) {
                const auto v = static_cast<std::uint16_t>(left[i]);
                out.samples.push_back(static_cast<std::uint8_t>(v));
                out.samples.push_back(static_cast<std::uint8_t>(v >> 8));
            }
            return n;
        };

        while (offset < bytes.size()) {
            int n = step(std::min(kInputPiece, bytes.size() - offset));
            while (n > 0) n = step(0);
            if (n < 0) return std::nullopt;
        }
        // Drain. The decoder asks for more input after it parses the first
        // header and after it skips a tag frame, although frames are still
        // buffered; so the end is two calls in a row that return nothing. (A
        // single call on the whole file therefore returns no samples.)
        for (int idle = 0; idle < 2;) {
            int n = step(0);
            if (n < 0) return std::nullopt;
            idle = n == 0 ? idle + 1 : 0;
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
    std::optional<std::vector<std::uint8_t>> file = ReadWholeFile(path);
    if (!file || file->empty()) return std::nullopt;
    return DecodeMp3(*file);
}

}  // namespace tsukimado
