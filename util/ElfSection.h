#pragma once
// Reads one named section out of an ELF file (32 or 64 bits, either byte
// order). Every offset and size in the file is checked, so a malformed or
// truncated file is a clean failure.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tsukimado {

// The contents of the first section called name, or nothing when the file is
// not ELF, has no such section, the section holds no file bytes or is larger
// than maxSize.
std::optional<std::vector<std::uint8_t>> ReadElfSection(std::string_view path,
                                                        std::string_view name,
                                                        std::size_t maxSize);

}  // namespace tsukimado
