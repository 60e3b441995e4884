#include "tools/soundgen/LameTag.h"

#include <cstring>

namespace tsukimado::soundgen {

namespace {

// Where the fields sit in the information frame.
struct Layout {
    std::size_t delayPadding;  // three bytes: delay and padding, twelve bits each
    std::size_t checksum;      // two bytes, over every byte of the frame before it
};

std::optional<Layout> Locate(const std::vector<std::uint8_t>& b) {
    if (b.size() < 4 || b[0] != 0xFF || (b[1] & 0xE0) != 0xE0) return std::nullopt;
    const bool mpeg1 = (b[1] & 0x18) == 0x18, mono = (b[3] >> 6) == 3;
    const std::size_t sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    std::size_t at = 4 + sideInfo;
    if (b.size() < at + 8 || (std::memcmp(&b[at], "Info", 4) != 0 && std::memcmp(&b[at], "Xing", 4) != 0))
        return std::nullopt;
    const std::uint32_t flags = (b[at + 4] << 24) | (b[at + 5] << 16) | (b[at + 6] << 8) | b[at + 7];
    at += 8;
    if (flags & 1) at += 4;    // frame count
    if (flags & 2) at += 4;    // byte count
    if (flags & 4) at += 100;  // seek table
    if (flags & 8) at += 4;    // quality
    // The encoder's extension: its name and version, then fixed fields.
    const Layout layout{at + 21, at + 34};
    if (b.size() < layout.checksum + 2 || std::memcmp(&b[at], "LAME", 4) != 0) return std::nullopt;
    return layout;
}

// CRC-16 with the polynomial 0x8005, bits taken least significant first.
std::uint16_t Checksum(const std::uint8_t* data, std::size_t size) {
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

bool ChecksumMatches(const std::vector<std::uint8_t>& b, const Layout& layout) {
    return Checksum(b.data(), layout.checksum) == ((b[layout.checksum] << 8) | b[layout.checksum + 1]);
}

}  // namespace

std::optional<LameTag> ReadLameTag(const std::vector<std::uint8_t>& b) {
    const std::optional<Layout> layout = Locate(b);
    if (!layout || !ChecksumMatches(b, *layout)) return std::nullopt;
    const std::uint8_t* f = &b[layout->delayPadding];
    return LameTag{(f[0] << 4) | (f[1] >> 4), ((f[1] & 0x0F) << 8) | f[2]};
}

bool ExtendLameTag(std::vector<std::uint8_t>& b, int delay, int padding) {
    const std::optional<LameTag> tag = ReadLameTag(b);
    if (!tag || delay < 0 || padding < 0) return false;
    const int newDelay = tag->delay + delay, newPadding = tag->padding + padding;
    if (newDelay > 0xFFF || newPadding > 0xFFF) return false;
    const Layout layout = *Locate(b);
    std::uint8_t* f = &b[layout.delayPadding];
    f[0] = static_cast<std::uint8_t>(newDelay >> 4);
    f[1] = static_cast<std::uint8_t>(((newDelay & 0x0F) << 4) | (newPadding >> 8));
    f[2] = static_cast<std::uint8_t>(newPadding & 0xFF);
    const std::uint16_t crc = Checksum(b.data(), layout.checksum);
    b[layout.checksum] = static_cast<std::uint8_t>(crc >> 8);
    b[layout.checksum + 1] = static_cast<std::uint8_t>(crc & 0xFF);
    return true;
}

}  // namespace tsukimado::soundgen
