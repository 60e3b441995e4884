#pragma once
// Byte layout of a version block, shared by the block built into the
// executable and its reader:
//   8 bytes  "TSKVERS1"
//   u32      number of entries (little-endian)
//   entries: u16 key length, u16 value length, key bytes, value bytes
// Keys are sub-block paths; the translation value is a list of
// (u16 language, u16 code page) pairs.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tsukimado {

inline constexpr char kVersionSectionName[] = ".tsukimado_version";
inline constexpr std::string_view kVersionMagic = "TSKVERS1";
inline constexpr std::size_t kMaxVersionBlock = 64 * 1024;

struct VersionEntry {
    std::string_view key;
    std::string_view value;
};

constexpr std::size_t VersionBlockSize(std::span<const VersionEntry> entries) {
    std::size_t size = kVersionMagic.size() + 4;
    for (const VersionEntry& e : entries) size += 4 + e.key.size() + e.value.size();
    return size;
}

// Writes VersionBlockSize(entries) bytes to out; usable at compile time.
// Keys and values must each be shorter than 65536 bytes.
constexpr void WriteVersionBlock(std::span<const VersionEntry> entries, unsigned char* out) {
    std::size_t at = 0;
    auto put16 = [&](std::size_t v) {
        out[at++] = static_cast<unsigned char>(v & 0xFF);
        out[at++] = static_cast<unsigned char>((v >> 8) & 0xFF);
    };
    auto putText = [&](std::string_view s) {
        for (char c : s) out[at++] = static_cast<unsigned char>(c);
    };
    putText(kVersionMagic);
    put16(entries.size() & 0xFFFF);
    put16(entries.size() >> 16);
    for (const VersionEntry& e : entries) {
        put16(e.key.size());
        put16(e.value.size());
        putText(e.key);
        putText(e.value);
    }
}

}  // namespace tsukimado
