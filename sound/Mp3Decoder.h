#pragma once
// MP3 to 16-bit mono PCM through libmp3lame's decoder. A stereo stream
// yields its left channel; the rate is the stream's own.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "sound/WaveFormat.h"

namespace tsukimado {

// Larger sound files are refused: the effects are a few hundred KiB, and a
// stray huge file must not hold up the start or fill the memory.
inline constexpr std::size_t kMaxSoundFileBytes = 16u * 1024 * 1024;
// Nor may a sound decode to more: a small file of very low bit rate decodes
// to far more than its size. The longest shipped sound (Sound02, a 30-s
// tune) decodes to 2.5 MiB; this allows some six minutes of 44.1-kHz mono,
// twelve times as much.
inline constexpr std::size_t kMaxDecodedSoundBytes = 32u * 1024 * 1024;

// What a decode did, for tests and benchmarks.
struct Mp3DecodeStats {
    std::size_t bytesToDecoder = 0;  // input handed to libmp3lame
    std::size_t headerProbes = 0;    // frame headers the scan examined
    int encoderDelay = -1;           // from the LAME/Xing tag; -1 without one
    int encoderPadding = -1;
    bool overDecodedLimit = false;   // would decode to more than kMaxDecodedSoundBytes
};

// Decodes every frame of the stream. Nothing for empty or oversized input,
// input without a single frame, a stream whose frames hold more than
// kMaxDecodedSoundBytes of samples (refused before decoding), or a decoding
// error; frames that hold no
// sound (a lone tag frame) give 0 samples. When the
// encoder recorded its delay and padding in the stream's tag, they and the
// decoder's own delay are cut off: the samples are the encoded ones exactly.
std::optional<PcmData> DecodeMp3(std::span<const std::uint8_t> bytes, Mp3DecodeStats* stats = nullptr);

// DecodeMp3 on the whole file; nothing when it can't be read, is empty or is
// larger than kMaxSoundFileBytes.
std::optional<PcmData> DecodeMp3File(std::string_view path);

}  // namespace tsukimado
