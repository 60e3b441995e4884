// ELF files and version blocks from the fuzzer: the section reader and the
// block parser must fail cleanly on anything malformed.
#include <cstdint>
#include <vector>

#include "util/ElfSection.h"
#include "util/Version.h"
#include "util/VersionFormat.h"

using namespace tsukimado;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    auto section = ReadElfSection(bytes, kVersionSectionName, kMaxVersionBlock);
    if (section && section->size() > kMaxVersionBlock) __builtin_trap();
    // The bytes themselves as a block too, so the parser is reached directly.
    for (auto candidate : {section, std::optional<std::vector<std::uint8_t>>(
                                        std::vector<std::uint8_t>(bytes.begin(), bytes.end()))}) {
        if (!candidate) continue;
        auto block = VersionBlock::Parse(std::move(*candidate));
        if (!block) continue;
        QueryVersionString(*block, "FileVersion");
        QueryVersionString(*block, "ProductName");
    }
    return 0;
}
