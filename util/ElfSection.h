#pragma once
// Reads one named section out of an ELF file (32 or 64 bits, either byte
// order). Every offset and size in the file is checked, so a malformed or
// truncated file is a clean failure.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tsukimado {

// Reads up to count bytes at offset into buffer and returns how many it read
// (0 past the end), as ReadFileRange does.
using RangeReader = std::function<std::size_t(std::uint64_t offset, void* buffer, std::size_t count)>;

// The contents of the first section called name, or nothing when the bytes
// are not ELF, have no such section, the section holds no file bytes or is
// larger than maxSize.
std::optional<std::vector<std::uint8_t>> ReadElfSection(const RangeReader& read,
                                                        std::string_view name,
                                                        std::size_t maxSize);
// The same from the file at path, read piece by piece.
std::optional<std::vector<std::uint8_t>> ReadElfSection(std::string_view path,
                                                        std::string_view name,
                                                        std::size_t maxSize);
// The same from bytes in memory.
std::optional<std::vector<std::uint8_t>> ReadElfSection(std::span<const std::uint8_t> bytes,
                                                        std::string_view name,
                                                        std::size_t maxSize);

}  // namespace tsukimado
