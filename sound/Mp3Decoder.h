#pragma once
// MP3 to 16-bit mono PCM through libmp3lame's decoder. A stereo stream
// yields its left channel; the rate is the stream's own.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "sound/WaveFormat.h"

namespace tsukimado {

// Decodes every frame of the stream. Nothing for empty input or a decoding
// error; a stream without a frame gives 0 samples.
std::optional<PcmData> DecodeMp3(std::span<const std::uint8_t> bytes);

// DecodeMp3 on the whole file; nothing when it can't be read or is empty.
std::optional<PcmData> DecodeMp3File(std::string_view path);

}  // namespace tsukimado
