/*
 * Reads a version block from a section of an ELF file and takes version numbers from its strings.
 * LoadVersionBlock fetches the bytes and Parse checks their whole layout once, which lets Query
 * walk the entries without further bounds checks. QueryVersionString builds the key from the
 * block's translation entry, and ReadFileVersion splits the string found into four numbers.
 */
#include "util/Version.h"

#include <climits>
#include <cstdio>

#include "util/ElfSection.h"
#include "util/FileUtil.h"
#include "util/VersionFormat.h"

namespace tsukimado {
namespace {

// Little-endian: bytes 34 12 with width 2 give 0x1234. The caller must have checked that width
// bytes exist at that position.
std::uint32_t Get(const std::vector<std::uint8_t>& b, std::size_t at, int width) {
    std::uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Takes the leading run of digits off text: its value (0 when empty,
// INT_MAX when too large), then drops the non-digits that follow.
int TakeNumber(std::string_view& text) {
    long long value = 0;
    std::size_t i = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        // Once past INT_MAX the value stops growing, so it cannot overflow long long, while the
        // remaining digits are still consumed.
        if (value <= INT_MAX) value = value * 10 + (text[i] - '0');
    }
    while (i < text.size() && !IsDigit(text[i])) ++i;
    text.remove_prefix(i);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

}  // namespace

std::optional<VersionBlock> VersionBlock::Parse(std::vector<std::uint8_t> bytes) {
    std::size_t header = kVersionMagic.size() + 4;
    // The size comes first because the comparison and the count below read the header unchecked.
    if (bytes.size() < header || bytes.size() > kMaxVersionBlock) return std::nullopt;
    if (std::string_view(reinterpret_cast<const char*>(bytes.data()), kVersionMagic.size()) !=
        kVersionMagic) {
        return std::nullopt;
    }
    std::uint32_t count = Get(bytes, kVersionMagic.size(), 4);
    std::size_t at = header;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Each entry is two 2-byte lengths, then key and value. Since at never exceeds the size,
        // the subtraction cannot wrap, and a huge count fails as soon as the bytes run out.
        if (bytes.size() - at < 4) return std::nullopt;
        std::size_t length = std::size_t{Get(bytes, at, 2)} + Get(bytes, at + 2, 2);
        at += 4;
        if (bytes.size() - at < length) return std::nullopt;
        at += length;
    }
    return VersionBlock(std::move(bytes));
}

std::optional<std::string_view> VersionBlock::Query(std::string_view subBlock) const {
    // Parse has checked every entry against the buffer.
    std::uint32_t count = Get(bytes_, kVersionMagic.size(), 4);
    std::size_t at = kVersionMagic.size() + 4;
    const char* base = reinterpret_cast<const char*>(bytes_.data());
    for (std::uint32_t i = 0; i < count; ++i) {
        std::size_t keyLength = Get(bytes_, at, 2);
        std::size_t valueLength = Get(bytes_, at + 2, 2);
        at += 4;
        std::string_view key(base + at, keyLength);
        // Keys match exactly, case included, and the first of equal keys wins. The view points
        // into this block's bytes and is valid only while they live.
        if (key == subBlock) return std::string_view(base + at + keyLength, valueLength);
        at += keyLength + valueLength;
    }
    return std::nullopt;
}

namespace {

std::optional<VersionBlock> LoadExactly(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
    auto bytes = ReadElfSection(path, kVersionSectionName, kMaxVersionBlock);
    if (!bytes || bytes->empty()) return std::nullopt;
    return VersionBlock::Parse(std::move(*bytes));
}

}  // namespace

std::optional<VersionBlock> LoadVersionBlock(std::string_view path) {
    // The name is tried as given first, so a folder whose name holds quotes
    // or spaces is found; a path typed with quotes around it still loads.
    const std::string exact(path);
    if (auto block = LoadExactly(exact)) return block;
    std::string cleaned = exact;
    // A second attempt is made only if cleaning changed the path.
    if (!CleanPath(cleaned) || cleaned == exact) return std::nullopt;
    return LoadExactly(cleaned);
}

std::optional<std::string> QueryVersionString(const VersionBlock& block, std::string_view key) {
    auto translation = block.Query("\\VarFileInfo\\Translation");
    if (!translation || translation->size() < 4) return std::nullopt;
    // Through unsigned char, since a signed char B0 would widen to FFFFFFB0 and spoil the key.
    auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>((*translation)[i])); };
    unsigned language = byte(0) | (byte(1) << 8);
    unsigned codePage = byte(2) | (byte(3) << 8);

    char table[16];
    // Translation bytes 11 04 B0 04 give "041104B0": language first, then code page.
    std::snprintf(table, sizeof table, "%04X%04X", language, codePage);
    std::string path = std::string("\\StringFileInfo\\") + table + "\\" + std::string(key);
    auto value = block.Query(path);
    if (!value) {
        // Second try with the same language and code page 04E4, for a string table stored under
        // another code page than the translation names.
        std::snprintf(table, sizeof table, "%04X04E4", language);
        path = std::string("\\StringFileInfo\\") + table + "\\" + std::string(key);
        value = block.Query(path);
    }
    if (!value) return std::nullopt;
    return std::string(*value);
}

bool ReadFileVersion(std::string_view path, int& major, int& minor, int& third, int& fourth) {
    auto block = LoadVersionBlock(path);
    if (!block) return false;
    auto text = QueryVersionString(*block, "FileVersion");
    if (!text) return false;
    // Leading space must go, or the first number would be read as an empty run, giving 0. The
    // outputs are untouched on the failure returns above.
    std::string_view rest(*text);
    while (!rest.empty() && IsSpace(rest.front())) rest.remove_prefix(1);
    while (!rest.empty() && IsSpace(rest.back())) rest.remove_suffix(1);
    // Each call continues where the last stopped: "1, 2" gives 1, 2, 0, 0, and "v1.2" gives 0, 1,
    // 2, 0 because the text starts without a digit.
    major = TakeNumber(rest);
    minor = TakeNumber(rest);
    third = TakeNumber(rest);
    fourth = TakeNumber(rest);
    return true;
}

}  // namespace tsukimado
