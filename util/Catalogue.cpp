/*
 * Reads a compiled gettext catalogue into a hash map and answers lookups from it. Parse takes the
 * byte order from the magic number, then uses MoReader to follow the two string tables, giving up
 * on the whole file at the first read that would fall outside it. The strings are copied into the
 * map, so the input bytes may go once Parse returns.
 */
#include "util/Catalogue.h"

#include <cstdint>

namespace tsukimado {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kSwappedMagic = 0xde120495;

class MoReader {
public:
    MoReader(std::span<const unsigned char> bytes, bool swapped) : bytes_(bytes), swapped_(swapped) {}

    bool Word(std::size_t offset, std::uint32_t* out) const {
        // Comparing the offset first keeps the subtraction from wrapping below zero.
        if (offset > bytes_.size() || bytes_.size() - offset < 4) return false;
        const unsigned char* p = bytes_.data() + offset;
        *out = swapped_ ? (std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3])
                        : (std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0]);
        return true;
    }

    // The string of table entry i (length, offset), checked against the file.
    bool String(std::uint32_t table, std::uint32_t i, std::string_view* out) const {
        std::uint32_t length = 0, offset = 0;
        // Widened before multiplying, so on a 64-bit host a large table offset or index does not
        // overflow.
        const std::size_t at = std::size_t{table} + std::size_t{i} * 8;
        if (!Word(at, &length) || !Word(at + 4, &offset)) return false;
        if (offset > bytes_.size() || bytes_.size() - offset < std::size_t{length}) return false;
        *out = std::string_view(reinterpret_cast<const char*>(bytes_.data()) + offset, length);
        return true;
    }

private:
    std::span<const unsigned char> bytes_;
    bool swapped_;
};

}  // namespace

std::optional<Catalogue> Catalogue::Parse(std::span<const unsigned char> bytes) {
    if (bytes.size() < 28) return std::nullopt;
    // Put together low byte first on every host, so the value tells whether the file's words need
    // swapping.
    const std::uint32_t magic = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
    if (magic != kMagic && magic != kSwappedMagic) return std::nullopt;
    MoReader reader(bytes, magic == kSwappedMagic);
    std::uint32_t revision = 0, count = 0, originals = 0, translations = 0;
    if (!reader.Word(4, &revision) || !reader.Word(8, &count) || !reader.Word(12, &originals) ||
        !reader.Word(16, &translations))
        return std::nullopt;
    // The high half is the major revision; 0 and 1 are accepted, with any minor one.
    if ((revision >> 16) > 1) return std::nullopt;
    // An entry takes 8 bytes in each of two tables, so 160 bytes allow at most 10.
    if (count > bytes.size() / 16) return std::nullopt;  // more entries than the file could hold
    Catalogue catalogue;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view original, translation;
        if (!reader.String(originals, i, &original) || !reader.String(translations, i, &translation))
            return std::nullopt;
        // "msgid\0msgid_plural" and "form0\0form1...": the singular serves.
        original = original.substr(0, original.find('\0'));
        translation = translation.substr(0, translation.find('\0'));
        if (original.empty() || translation.empty()) continue;
        // A repeated message keeps its first translation, as emplace does not overwrite.
        catalogue.entries_.emplace(original, translation);
    }
    return catalogue;
}

Catalogue Catalogue::FromPairs(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) {
    Catalogue catalogue;
    for (const auto& [message, translation] : pairs) catalogue.entries_.emplace(message, translation);
    return catalogue;
}

// The returned view points into the map, so it lasts no longer than the catalogue's entry.
std::optional<std::string_view> Catalogue::Find(std::string_view message) const {
    auto it = entries_.find(message);
    if (it == entries_.end()) return std::nullopt;
    return std::string_view(it->second);
}

}  // namespace tsukimado
