/*
 * Checks that version details stored in an ELF section can be found, looked up and parsed into
 * four numbers, and that damaged files are refused. MakeBlock serialises entries into a version
 * block, ElfFile wraps it in a small ELF image, and the VersionFiles fixture writes that image to
 * a temporary directory for ReadFileVersion or LoadVersionBlock to open. One test reads the
 * running executable instead, and the last hands images in memory straight to ReadElfSection.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "util/ElfSection.h"
#include "util/FileUtil.h"
#include "util/Version.h"
#include "util/VersionFormat.h"

using namespace tsukimado;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The size is computed from the same list that is then written, because WriteVersionBlock gets
// only a bare pointer and cannot check the room behind it.
Bytes MakeBlock(std::initializer_list<VersionEntry> entries) {
    std::span<const VersionEntry> list(entries.begin(), entries.size());
    Bytes bytes(VersionBlockSize(list));
    WriteVersionBlock(list, bytes.data());
    return bytes;
}

// Two 16-bit numbers, low byte first: 0x0411 and 0x04B0. Together they spell the table name
// 041104B0 used in the keys below.
const std::string_view kJapaneseUnicode("\x11\x04\xB0\x04", 4);

Bytes BlockWithFileVersion(std::string_view text) {
    return MakeBlock({{"\\VarFileInfo\\Translation", kJapaneseUnicode},
                      {"\\StringFileInfo\\041104B0\\FileVersion", text}});
}

// A minimal relocatable-style ELF file: header, section contents, the name
// table and the section headers, in either class and byte order.
struct ElfFile {
    bool is64 = true;
    bool bigEndian = false;
    struct Sec {
        std::string name;
        Bytes data;
        std::uint32_t type = 1;  // PROGBITS
    };
    std::vector<Sec> sections;

    // Space for the header is reserved first and filled in last, once the position of the section
    // headers is known. Section contents, the name table and the section headers are appended in
    // that order, and fields that are not set stay zero.
    Bytes Build() const {
        const std::size_t header = is64 ? 64 : 52;
        const std::size_t entry = is64 ? 64 : 40;
        Bytes out(header, 0);
        // Stores the low width bytes of v in the chosen byte order, growing the buffer if needed.
        // The value 1 in two bytes becomes 01 00, or 00 01 when big-endian.
        auto put = [&](Bytes& b, std::size_t at, std::uint64_t v, int width) {
            if (b.size() < at + width) b.resize(at + width, 0);
            for (int i = 0; i < width; ++i) {
                int shift = bigEndian ? 8 * (width - 1 - i) : 8 * i;
                b[at + i] = static_cast<std::uint8_t>(v >> shift);
            }
        };
        std::vector<std::uint64_t> offsets;
        for (const Sec& s : sections) {
            offsets.push_back(out.size());
            out.insert(out.end(), s.data.begin(), s.data.end());
        }
        // The leading zero byte makes offset 0 the empty name. With .text first, its name is at 1
        // and the next one at 7.
        Bytes names(1, 0);
        std::vector<std::uint32_t> nameAt;
        for (const Sec& s : sections) {
            nameAt.push_back(static_cast<std::uint32_t>(names.size()));
            names.insert(names.end(), s.name.begin(), s.name.end());
            names.push_back(0);
        }
        std::uint32_t shstrName = static_cast<std::uint32_t>(names.size());
        const char kShstrtab[] = ".shstrtab";
        // sizeof counts the literal's terminating zero, which the name needs in the table.
        names.insert(names.end(), kShstrtab, kShstrtab + sizeof kShstrtab);
        std::uint64_t namesAt = out.size();
        out.insert(out.end(), names.begin(), names.end());
        while (out.size() % 8) out.push_back(0);
        std::uint64_t shoff = out.size();
        std::size_t count = sections.size() + 2;  // null, sections, .shstrtab
        // The zero fill also supplies the null section header that ELF wants at index 0, so real
        // sections are numbered from 1.
        out.resize(shoff + count * entry, 0);

        out[0] = 0x7F; out[1] = 'E'; out[2] = 'L'; out[3] = 'F';
        out[4] = is64 ? 2 : 1;
        out[5] = bigEndian ? 2 : 1;
        out[6] = 1;
        int w = is64 ? 8 : 4;
        put(out, 16, 1, 2);  // ET_REL
        put(out, is64 ? 0x28 : 0x20, shoff, w);
        put(out, is64 ? 0x3A : 0x2E, entry, 2);
        put(out, is64 ? 0x3C : 0x30, count, 2);
        // The name table's header is the last one, hence count - 1; a reader needs this index
        // before it can look up a section by name.
        put(out, is64 ? 0x3E : 0x32, count - 1, 2);
        auto section = [&](std::size_t index, std::uint32_t name, std::uint32_t type,
                           std::uint64_t offset, std::uint64_t size) {
            std::size_t at = shoff + index * entry;
            put(out, at + 0, name, 4);
            put(out, at + 4, type, 4);
            put(out, at + (is64 ? 24 : 16), offset, w);
            put(out, at + (is64 ? 32 : 20), size, w);
        };
        for (std::size_t i = 0; i < sections.size(); ++i) {
            section(i + 1, nameAt[i], sections[i].type, offsets[i], sections[i].data.size());
        }
        section(count - 1, shstrName, 3, namesAt, names.size());
        return out;
    }
};

class VersionFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tsukimado-version-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    // Removes only files recorded by Write, since rmdir needs an empty directory. A name written
    // several times is recorded each time, and the extra unlink calls simply fail.
    void TearDown() override {
        for (const std::string& f : files_) ::unlink(f.c_str());
        ::rmdir(dir_.c_str());
    }
    std::string Write(const std::string& name, const Bytes& bytes) {
        std::string path = dir_ + "/" + name;
        // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in
        // a function that returns a string.
        EXPECT_TRUE(WriteWholeFile(path, bytes.data(), bytes.size()));
        files_.push_back(path);
        return path;
    }
    std::string WriteElf(const std::string& name, const Bytes& block) {
        ElfFile elf;
        elf.sections = {{".text", Bytes(32, 0x90)}, {kVersionSectionName, block}};
        return Write(name, elf.Build());
    }

    std::string dir_;
    std::vector<std::string> files_;
};

// Starts from -7, which no version in these tests contains, so a read that fails after storing
// some numbers is noticed.
struct Numbers {
    int v[4] = {-7, -7, -7, -7};
    bool Read(const std::string& path) { return ReadFileVersion(path, v[0], v[1], v[2], v[3]); }
    bool Untouched() const { return v[0] == -7 && v[1] == -7 && v[2] == -7 && v[3] == -7; }
};

}  // namespace

TEST(BuiltInVersion, IsReadBackFromThisExecutable) {
    std::string self = ModuleFilePath();
    auto block = LoadVersionBlock(self);
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(QueryVersionString(*block, "FileVersion").value_or(""), "10, 0, 0, 1");
    EXPECT_EQ(QueryVersionString(*block, "ProductName").value_or(""), "月窓");
    EXPECT_FALSE(QueryVersionString(*block, "NoSuchKey").has_value());
    // The built-in block also carries a table for code page 04E4, reached here by its full key.
    EXPECT_TRUE(block->Query("\\StringFileInfo\\041104E4\\FileVersion").has_value());

    Numbers n;
    // Unlike LoadVersionBlock above, this call gets the path in quotes with spaces around it, and
    // is expected to strip them.
    ASSERT_TRUE(n.Read("  \"" + self + "\" "));
    EXPECT_EQ(n.v[0], 10);
    EXPECT_EQ(n.v[1], 0);
    EXPECT_EQ(n.v[2], 0);
    EXPECT_EQ(n.v[3], 1);
}

// A comma with a space after it parts two numbers just as a dot does. Numbers left out are 0, a
// fifth is ignored, and one too large for int stops at 2147483647. A leading letter leaves 0 in
// the first place, so v2 gives 0, 2, 0, 0. Empty text still counts as a successful read.
TEST_F(VersionFiles, ParsesTheFileVersionText) {
    struct Case {
        const char* text;
        int v[4];
    } cases[] = {
        {"10, 0, 0, 1", {10, 0, 0, 1}},
        {"  3.7  ", {3, 7, 0, 0}},
        {"A1.2", {0, 1, 2, 0}},
        {"v2", {0, 2, 0, 0}},
        {"", {0, 0, 0, 0}},
        {"1.2.3.4.5", {1, 2, 3, 4}},
        {"99999999999999999999.1", {2147483647, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        std::string path = WriteElf("version.elf", BlockWithFileVersion(c.text));
        Numbers n;
        ASSERT_TRUE(n.Read(path)) << c.text;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(n.v[i], c.v[i]) << c.text << " #" << i;
    }
}

TEST_F(VersionFiles, FallsBackToTheTableForCodePage04E4) {
    Bytes block = MakeBlock({{"\\VarFileInfo\\Translation", kJapaneseUnicode},
                             {"\\StringFileInfo\\041104E4\\FileVersion", "2, 5"}});
    // The translation names table 041104B0, which this block lacks; the value has to come from
    // 041104E4, the same language with the other code page.
    Numbers n;
    ASSERT_TRUE(n.Read(WriteElf("fallback.elf", block)));
    EXPECT_EQ(n.v[0], 2);
    EXPECT_EQ(n.v[1], 5);

    // Only the first translation counts, and its language picks the fallback.
    Bytes other = MakeBlock({{"\\VarFileInfo\\Translation", std::string_view("\x09\x04\xB0\x04\x11\x04\xB0\x04", 8)},
                             {"\\StringFileInfo\\041104B0\\FileVersion", "1, 0"}});
    // The first pair is 0409 with 04B0. The block's only table belongs to the second pair, so a
    // lookup that went on to it would find 1, 0. The block itself still loads; just the query
    // comes back empty.
    auto loaded = LoadVersionBlock(WriteElf("other.elf", other));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_FALSE(QueryVersionString(*loaded, "FileVersion").has_value());
}

TEST_F(VersionFiles, ReadsEveryElfClassAndByteOrder) {
    for (bool is64 : {false, true}) {
        for (bool big : {false, true}) {
            ElfFile elf;
            elf.is64 = is64;
            elf.bigEndian = big;
            // The block's bytes are the same in all four images; only the ELF fields around it
            // change.
            elf.sections = {{kVersionSectionName, BlockWithFileVersion("4, 3, 2, 1")}};
            Numbers n;
            ASSERT_TRUE(n.Read(Write("class.elf", elf.Build()))) << is64 << big;
            EXPECT_EQ(n.v[0], 4);
            EXPECT_EQ(n.v[3], 1);
        }
    }
}

TEST_F(VersionFiles, BadFilesFailAndLeaveTheNumbers) {
    // Uses the defaults, 64-bit and little-endian, so the header offsets patched below are those
    // of the 64-bit layout.
    Bytes good = [] {
        ElfFile elf;
        elf.sections = {{kVersionSectionName, BlockWithFileVersion("10, 0, 0, 1")}};
        return elf.Build();
    }();
    std::vector<std::pair<std::string, Bytes>> bad;
    bad.push_back({"text", Bytes{'h', 'e', 'l', 'l', 'o'}});
    bad.push_back({"empty", Bytes{}});
    // Cuts inside the identification bytes, inside the header, one byte before its end at 64, in
    // the middle, and one byte short of the whole. The section headers come last, so the final cut
    // damages the name table's header.
    for (std::size_t cut : {std::size_t{4}, std::size_t{20}, std::size_t{63}, good.size() / 2,
                            good.size() - 1}) {
        bad.push_back({"cut" + std::to_string(cut), Bytes(good.begin(), good.begin() + cut)});
    }
    {
        ElfFile elf;  // no version section
        elf.sections = {{".text", Bytes(16, 0)}};
        bad.push_back({"nosection", elf.Build()});
    }
    {
        ElfFile elf;  // a section without file bytes
        elf.sections = {{kVersionSectionName, Bytes(16, 0), 8}};
        bad.push_back({"nobits", elf.Build()});
    }
    {
        ElfFile elf;  // a section that is not a version block
        elf.sections = {{kVersionSectionName, Bytes(40, 'x')}};
        bad.push_back({"garbage", elf.Build()});
    }
    {
        Bytes block = BlockWithFileVersion("1, 2");
        block[8] = 200;  // more entries than the bytes hold
        ElfFile elf;
        elf.sections = {{kVersionSectionName, block}};
        bad.push_back({"count", elf.Build()});
    }
    {
        Bytes b = good;  // section headers past the end of the file
        // The offset becomes at least 0xFFFFF0, about 16 million, far beyond this small image.
        b[0x28] = 0xF0; b[0x29] = 0xFF; b[0x2A] = 0xFF;
        bad.push_back({"shoff", b});
    }
    {
        Bytes b = good;  // name table index outside the table
        // Index 64, while the image has three section headers.
        b[0x3E] = 0x40;
        bad.push_back({"shstrndx", b});
    }
    {
        Bytes b = good;  // entry size smaller than a section header
        b[0x3A] = 8; b[0x3B] = 0;
        bad.push_back({"shentsize", b});
    }
    {
        Bytes b = good;  // wrong class
        b[4] = 3;
        bad.push_back({"class", b});
    }
    {
        // The pair needs four bytes and gets two, so no table name can be formed although a
        // FileVersion entry is present.
        Bytes block = MakeBlock({{"\\VarFileInfo\\Translation", "\x11\x04"},
                                 {"\\StringFileInfo\\041104B0\\FileVersion", "1"}});
        ElfFile elf;  // a translation entry too short to hold a pair
        elf.sections = {{kVersionSectionName, block}};
        bad.push_back({"translation", elf.Build()});
    }
    for (const auto& [name, bytes] : bad) {
        Numbers n;
        EXPECT_FALSE(n.Read(Write(name, bytes))) << name;
        EXPECT_TRUE(n.Untouched()) << name;
    }
    Numbers n;
    EXPECT_FALSE(n.Read(dir_ + "/missing"));
    EXPECT_FALSE(n.Read(dir_));
    EXPECT_FALSE(n.Read(""));
    // The same object went through all three failed reads, so one check covers a missing file, a
    // directory and an empty path.
    EXPECT_TRUE(n.Untouched());
}

TEST(ElfSection, EveryCorruptedByteGivesTheSectionOrNothing) {
    ElfFile elf;
    Bytes block = BlockWithFileVersion("1");
    elf.sections = {{".text", Bytes(8, 1)}, {kVersionSectionName, block}};
    Bytes good = elf.Build();
    ASSERT_EQ(ReadElfSection(std::span<const std::uint8_t>(good), kVersionSectionName, kMaxVersionBlock),
              block);
    for (std::size_t i = 0; i < good.size(); ++i) {
        // The masks flip the lowest bit, the highest bit and all bits of one byte. Damage to .text
        // or to unused fields may leave the section readable, so both outcomes are accepted; a
        // returned section must only keep within the size limit.
        for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
            Bytes b = good;
            b[i] ^= mask;
            auto section = ReadElfSection(std::span<const std::uint8_t>(b), kVersionSectionName,
                                          kMaxVersionBlock);
            if (section) {
                EXPECT_LE(section->size(), kMaxVersionBlock);
            }
        }
    }
    // A section larger than the limit is refused rather than read.
    EXPECT_FALSE(ReadElfSection(std::span<const std::uint8_t>(good), kVersionSectionName, 4));
}
