/*
 * Converts WaveFormat to and from its packed little-endian bytes, and makes the record for 16-bit
 * PCM. Parse and Serialize use the same offsets, so a change to one needs the same change in the
 * other.
 */
#include "sound/WaveFormat.h"

namespace tsukimado {
namespace {

// Puts the value together byte by byte, so neither the host's byte order nor the pointer's
// alignment matters.
std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Read32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void Put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

std::optional<WaveFormat> WaveFormat::Parse(std::span<const std::uint8_t> block) {
    if (block.size() < kMinimumSize) return std::nullopt;
    const std::uint8_t* p = block.data();
    WaveFormat f;
    f.wFormatTag = Read16(p);
    f.nChannels = Read16(p + 2);
    f.nSamplesPerSec = Read32(p + 4);
    f.nAvgBytesPerSec = Read32(p + 8);
    f.nBlockAlign = Read16(p + 12);
    f.wBitsPerSample = Read16(p + 14);
    // The field takes up bytes 16 and 17, so a block of 16 or 17 bytes gives 0 instead of being
    // read past its end.
    f.cbSize = block.size() >= kRecordSize ? Read16(p + 16) : 0;
    return f;
}

std::vector<std::uint8_t> WaveFormat::Serialize() const {
    std::vector<std::uint8_t> out(kRecordSize);
    std::uint8_t* p = out.data();
    Put16(p, wFormatTag);
    Put16(p + 2, nChannels);
    Put32(p + 4, nSamplesPerSec);
    Put32(p + 8, nAvgBytesPerSec);
    Put16(p + 12, nBlockAlign);
    Put16(p + 14, wBitsPerSample);
    Put16(p + 16, cbSize);
    return out;
}

WaveFormat WaveFormat::Pcm16(std::uint16_t channels, std::uint32_t rate) {
    WaveFormat f;
    f.wFormatTag = kPcmTag;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = 16;
    // Two bytes for each channel's sample: stereo at 44100 Hz gives a block of 4 bytes and 176400
    // bytes a second.
    f.nBlockAlign = static_cast<std::uint16_t>(2 * channels);
    f.nAvgBytesPerSec = static_cast<std::uint32_t>(f.nBlockAlign) * rate;
    f.cbSize = 0;
    return f;
}

}  // namespace tsukimado
