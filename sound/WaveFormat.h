#pragma once
// The 18-byte little-endian format record that describes a block of PCM
// (the WAVEFORMATEX layout), and the decoded sound that carries one.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tsukimado {

struct WaveFormat {
    std::uint16_t wFormatTag = 0;
    std::uint16_t nChannels = 0;
    std::uint32_t nSamplesPerSec = 0;
    std::uint32_t nAvgBytesPerSec = 0;
    std::uint16_t nBlockAlign = 0;
    std::uint16_t wBitsPerSample = 0;
    std::uint16_t cbSize = 0;

    static constexpr std::size_t kRecordSize = 18;
    // The 16 bytes every format chunk must have; cbSize is only read when
    // the block holds it.
    static constexpr std::size_t kMinimumSize = 16;
    static constexpr std::uint16_t kPcmTag = 1;

    // Null when the block is shorter than kMinimumSize.
    static std::optional<WaveFormat> Parse(std::span<const std::uint8_t> block);
    std::vector<std::uint8_t> Serialize() const;  // kRecordSize bytes

    // 16-bit PCM with the given channels and rate.
    static WaveFormat Pcm16(std::uint16_t channels, std::uint32_t rate);
};

// One sound decoded into memory: its format block (an 18-byte record, or a
// PCM WAVE file's own "fmt " chunk as long as it is) and its samples,
// interleaved by channel.
struct PcmData {
    std::vector<std::uint8_t> format;
    std::vector<std::uint8_t> samples;

    WaveFormat Record() const { return WaveFormat::Parse(format).value_or(WaveFormat{}); }
    std::uint32_t ByteCount() const { return static_cast<std::uint32_t>(samples.size()); }
};

}  // namespace tsukimado
