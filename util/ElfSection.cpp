/*
 * Finds a section by name by going from the ELF header to the section header table, then to the
 * name table, then to the section's own bytes. The parser sees the file only through a
 * RangeReader; the path and memory overloads at the end just supply one. Offsets and sizes taken
 * from one stage steer the reads of the next, so counts and sizes are bounded before they size a
 * buffer. A short read and a rejected value both end in nullopt.
 */
#include "util/ElfSection.h"

#include <algorithm>
#include <cstring>

#include "util/FileUtil.h"

namespace tsukimado {
namespace {

constexpr std::uint32_t kNoBits = 8;               // SHT_NOBITS
constexpr std::uint32_t kExtendedIndex = 0xFFFF;   // SHN_XINDEX
constexpr std::uint64_t kMaxHeaderBytes = 4u << 20;   // 65536 headers of 64 bytes
constexpr std::uint64_t kMaxNameTable = 1u << 20;

// All or nothing: a short read gives nullopt. Size 0 gives an empty vector without calling read,
// so an empty section still counts as found. The buffer is allocated before reading, so callers
// must bound size first.
std::optional<std::vector<std::uint8_t>> ReadExactly(const RangeReader& read, std::uint64_t offset,
                                                     std::uint64_t size) {
    if (size > SIZE_MAX) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (size == 0) return bytes;
    if (read(offset, bytes.data(), bytes.size()) != bytes.size()) {
        return std::nullopt;
    }
    return bytes;
}

// Fixed-width fields in the file's byte order; callers check the bounds.
class Fields {
public:
    explicit Fields(bool bigEndian) : big_(bigEndian) {}
    std::uint64_t Get(const std::uint8_t* p, int width) const {
        std::uint64_t value = 0;
        for (int i = 0; i < width; ++i) {
            // The most significant byte goes in first. Bytes 34 12 with width 2 give 0x1234 in
            // little-endian order (p[1], then p[0]) and 0x3412 in big-endian order.
            int k = big_ ? i : width - 1 - i;
            value = (value << 8) | p[k];
        }
        return value;
    }

private:
    bool big_;
};

// Where the fields of one header lie for the file's class.
struct Layout {
    std::size_t headerSize;
    std::size_t shoff, shentsize, shnum, shstrndx;
    int addressWidth;
    std::size_t sectionSize;
    std::size_t shName, shType, shOffset, shSize, shLink;
};

// The values fill Layout's members in declaration order, so a change to the struct must be made in
// both rows too.
constexpr Layout kElf32{52, 0x20, 0x2E, 0x30, 0x32, 4, 40, 0, 4, 16, 20, 24};
constexpr Layout kElf64{64, 0x28, 0x3A, 0x3C, 0x3E, 8, 64, 0, 4, 24, 32, 40};

struct Section {
    std::uint32_t name;
    std::uint32_t type;
    std::uint64_t offset;
    std::uint64_t size;
    std::uint32_t link;
};

// p must have at least l.sectionSize readable bytes; the entrySize check in ReadElfSection ensures
// that.
Section SectionAt(const std::uint8_t* p, const Layout& l, const Fields& f) {
    int w = l.addressWidth;
    return Section{static_cast<std::uint32_t>(f.Get(p + l.shName, 4)),
                   static_cast<std::uint32_t>(f.Get(p + l.shType, 4)), f.Get(p + l.shOffset, w),
                   f.Get(p + l.shSize, w), static_cast<std::uint32_t>(f.Get(p + l.shLink, 4))};
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadElfSection(const RangeReader& read,
                                                        std::string_view name,
                                                        std::size_t maxSize) {
    std::uint8_t header[64] = {};
    std::size_t got = read(0, header, sizeof header);
    if (got < 16 || std::memcmp(header, "\x7F" "ELF", 4) != 0) return std::nullopt;
    if (header[6] != 1) return std::nullopt;  // EI_VERSION
    const Layout* layout = header[4] == 1 ? &kElf32 : header[4] == 2 ? &kElf64 : nullptr;
    if (layout == nullptr || (header[5] != 1 && header[5] != 2)) return std::nullopt;
    // The class byte decides whether 52 or 64 header bytes are needed, so this check has to follow
    // the choice of layout.
    if (got < layout->headerSize) return std::nullopt;
    const Layout& l = *layout;
    Fields f(header[5] == 2);

    std::uint64_t shoff = f.Get(header + l.shoff, l.addressWidth);
    std::uint64_t entrySize = f.Get(header + l.shentsize, 2);
    std::uint64_t count = f.Get(header + l.shnum, 2);
    std::uint64_t nameIndex = f.Get(header + l.shstrndx, 2);
    // Entries larger than sectionSize are accepted, and entrySize is then the stride through the
    // table. The lower bound also keeps the division by entrySize below from dividing by zero.
    if (shoff == 0 || entrySize < l.sectionSize) return std::nullopt;

    // Section 0 carries the real count and name-table index when they do
    // not fit the header's 16-bit fields.
    auto first = ReadExactly(read, shoff, entrySize);
    if (!first) return std::nullopt;
    Section zero = SectionAt(first->data(), l, f);
    if (count == 0) count = zero.size;
    if (nameIndex == kExtendedIndex) nameIndex = zero.link;
    // Dividing the limit keeps count * entrySize from overflowing. With 64-byte entries, 4194304 /
    // 64 allows 65536 sections.
    if (count == 0 || count > kMaxHeaderBytes / entrySize || nameIndex >= count) {
        return std::nullopt;
    }
    auto table = ReadExactly(read, shoff, count * entrySize);
    if (!table) return std::nullopt;

    Section names = SectionAt(table->data() + nameIndex * entrySize, l, f);
    if (names.type == kNoBits || names.size == 0 || names.size > kMaxNameTable) {
        return std::nullopt;
    }
    auto nameBytes = ReadExactly(read, names.offset, names.size);
    if (!nameBytes) return std::nullopt;

    for (std::uint64_t i = 0; i < count; ++i) {
        Section s = SectionAt(table->data() + i * entrySize, l, f);
        // Keeps text inside the name table and room at 1 or more.
        if (s.name >= nameBytes->size()) continue;
        const char* text = reinterpret_cast<const char*>(nameBytes->data()) + s.name;
        std::size_t room = nameBytes->size() - s.name;
        std::size_t length = strnlen(text, room);
        // length equals room when no zero byte ends the name within the table: at offset 7 of a
        // 10-byte table, room is 3, and three nonzero bytes give length 3. Such a name never
        // matches.
        if (length == room || std::string_view(text, length) != name) continue;
        // The first match decides: if it is unsuitable the search ends, even if a later section
        // has the same name.
        if (s.type == kNoBits || s.size > maxSize) return std::nullopt;
        return ReadExactly(read, s.offset, s.size);
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> ReadElfSection(std::string_view path,
                                                        std::string_view name,
                                                        std::size_t maxSize) {
    return ReadElfSection(
        [path](std::uint64_t offset, void* buffer, std::size_t count) {
            // Each piece opens the file again, and a failed open returns 0, which ReadExactly
            // turns into nullopt.
            return ReadFileRange(path, buffer, offset, count);
        },
        name, maxSize);
}

std::optional<std::vector<std::uint8_t>> ReadElfSection(std::span<const std::uint8_t> bytes,
                                                        std::string_view name,
                                                        std::size_t maxSize) {
    return ReadElfSection(
        [bytes](std::uint64_t offset, void* buffer, std::size_t count) -> std::size_t {
            // Checked first so that the subtraction below cannot wrap. With 100 bytes, offset 90
            // and count 20, n is 10, and ReadExactly rejects the short read.
            if (offset >= bytes.size()) return 0;
            std::size_t n = std::min<std::uint64_t>(count, bytes.size() - offset);
            std::memcpy(buffer, bytes.data() + offset, n);
            return n;
        },
        name, maxSize);
}

}  // namespace tsukimado
