#pragma once
// The program's version information. The executable carries a version block
// in its own ELF section (see VersionFormat.h); the displayed version is read
// back from the "FileVersion" text of that block, not from any number built
// into the code, so that a copied or replaced executable shows its own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tsukimado {

// The one copyright notice, wherever the program shows one (the title in
// its brackets, the table's side panel, the About box).
inline constexpr std::string_view kCopyrightNotice = "Copyright (C) 2026 雅楽堂";

// A parsed version block: values found by sub-block path, such as
// "\VarFileInfo\Translation" or "\StringFileInfo\041104B0\FileVersion".
class VersionBlock {
public:
    // Nothing unless bytes hold a well-formed block.
    static std::optional<VersionBlock> Parse(std::vector<std::uint8_t> bytes);
    // The raw value stored under subBlock (exact match).
    std::optional<std::string_view> Query(std::string_view subBlock) const;

private:
    explicit VersionBlock(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::vector<std::uint8_t> bytes_;
};

// The version block of the executable or shared object at path: the path
// as given, or else as CleanPath leaves it.
std::optional<VersionBlock> LoadVersionBlock(std::string_view path);

// The text of key in the string table of the block's first translation, or
// in that language's table for code page 0x04E4 when the first is missing.
std::optional<std::string> QueryVersionString(const VersionBlock& block, std::string_view key);

// The four numbers of the "FileVersion" text of the file at path. On
// failure the outputs are left as they were.
bool ReadFileVersion(std::string_view path, int& major, int& minor, int& third, int& fourth);

}  // namespace tsukimado
