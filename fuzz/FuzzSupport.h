#pragma once
// What the fuzz targets share: a failed check stops the run where it failed,
// and integers are taken from the input in the machine's byte order.
#include <cstdint>
#include <cstring>

namespace tsukimado::fuzz {

inline void Check(bool ok) {
    if (!ok) __builtin_trap();
}

inline std::int32_t Take32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return static_cast<std::int32_t>(v);
}

}  // namespace tsukimado::fuzz
