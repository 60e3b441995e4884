// Choosing the edition from the locale, the .mo reader and the text lookup.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "util/Catalogue.h"
#include "util/Language.h"

namespace tsukimado {
namespace {

// The variables are passed in order of precedence, and the first that is neither null nor empty
// decides alone. With an empty first one, fr_FR gives English although ja_JP.UTF-8 follows: an
// unknown language does not pass the choice on.
TEST(Language, ChosenByTheFirstLocaleVariableSet) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Language expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, Language::English},
        {nullptr, nullptr, "ja_JP.UTF-8", Language::Japanese},
        {nullptr, nullptr, "ja", Language::Japanese},
        {nullptr, nullptr, "en_GB.UTF-8", Language::English},
        {nullptr, nullptr, "C.UTF-8", Language::English},
        {nullptr, nullptr, "POSIX", Language::English},
        {nullptr, "ja_JP.eucJP", "en_US.UTF-8", Language::Japanese},
        {nullptr, "de_DE", "ja_JP.UTF-8", Language::English},
        {"ja_JP.UTF-8", "en_US", "en_US", Language::Japanese},
        {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", Language::English},
        {"", "", "ja_JP.UTF-8", Language::Japanese},  // empty counts as unset
        {"", "fr_FR", "ja_JP.UTF-8", Language::English},
        {nullptr, nullptr, "jav_ID", Language::Japanese},  // the prefix is what counts
        {nullptr, nullptr, "j", Language::English},
        {nullptr, nullptr, "JA_JP", Language::English},
    };
    for (const Case& c : cases) {
        // Null is shown as a dash, because building a std::string from a null pointer is
        // undefined.
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcMessages ? c.lcMessages : "-") + " " +
                     (c.lang ? c.lang : "-"));
        EXPECT_EQ(LanguageFromLocale(c.lcAll, c.lcMessages, c.lang), c.expected);
    }
}

// Unlike the locale check this wants the exact name, so en_US is refused here.
TEST(Language, OptionNames) {
    EXPECT_EQ(ParseLanguageName("ja"), Language::Japanese);
    EXPECT_EQ(ParseLanguageName("en"), Language::English);
    for (const char* bad : {"", "jp", "JA", "en_US", "english"}) EXPECT_FALSE(ParseLanguageName(bad)) << bad;
}

// A .mo file in memory: a header entry and the given pairs, in either byte order.
std::vector<unsigned char> MoFile(const std::vector<std::pair<std::string, std::string>>& pairs, bool bigEndian) {
    std::vector<std::pair<std::string, std::string>> all{{"", "Content-Type: text/plain; charset=UTF-8\n"}};
    all.insert(all.end(), pairs.begin(), pairs.end());
    const std::uint32_t n = static_cast<std::uint32_t>(all.size());
    // Each table entry takes 8 bytes. One pair plus the header entry makes n = 2, so the tables
    // start at 28 and 44 and the strings at 60.
    const std::uint32_t originals = 28, translations = originals + 8 * n;
    std::vector<std::uint32_t> words{0x950412de, 0, n, originals, translations, 0, 0};
    std::string strings;
    std::vector<std::uint32_t> tableO, tableT;
    const std::uint32_t base = translations + 8 * n;
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [o, t] : all) {
            // All originals are stored first, then all translations. The recorded length leaves
            // out the zero byte appended after each string.
            const std::string& s = pass == 0 ? o : t;
            (pass == 0 ? tableO : tableT).insert((pass == 0 ? tableO : tableT).end(),
                                                 {static_cast<std::uint32_t>(s.size()),
                                                  base + static_cast<std::uint32_t>(strings.size())});
            strings += s;
            strings += '\0';
        }
    words.insert(words.end(), tableO.begin(), tableO.end());
    words.insert(words.end(), tableT.begin(), tableT.end());
    std::vector<unsigned char> out;
    // The shifts run 24, 16, 8, 0 for big-endian and 0, 8, 16, 24 for little-endian, so the first
    // word begins with the bytes de 12 04 in the latter.
    for (std::uint32_t w : words)
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(w >> (bigEndian ? 24 - 8 * i : 8 * i)));
    out.insert(out.end(), strings.begin(), strings.end());
    return out;
}

TEST(Catalogue, ReadsEitherByteOrder) {
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        const auto bytes = MoFile({{"貴方", "You"}, {"銀次", "Ginji"}, {"未訳", ""}, {"札\0札s", "card\0cards"}}, big);
        auto catalogue = Catalogue::Parse(bytes);
        ASSERT_TRUE(catalogue);
        EXPECT_EQ(catalogue->Find("貴方"), "You");
        EXPECT_EQ(catalogue->Find("銀次"), "Ginji");
        EXPECT_FALSE(catalogue->Find(""));        // the header is no message
        EXPECT_FALSE(catalogue->Find("未訳"));    // an empty translation is none
        EXPECT_FALSE(catalogue->Find("弥平"));
        // Five entries went in; the header and the untranslated one are not counted.
        EXPECT_EQ(catalogue->Size(), 3u);
    }
}

TEST(Catalogue, RefusesBytesThatAreNoCatalogue) {
    const auto good = MoFile({{"貴方", "You"}}, false);
    // The last of these is 27 bytes long, one short of the header.
    std::vector<std::vector<unsigned char>> bad = {{}, {0xde, 0x12, 0x04}, std::vector<unsigned char>(good.begin(), good.begin() + 27)};
    auto wrongMagic = good;
    wrongMagic[0] ^= 1;
    bad.push_back(wrongMagic);
    auto truncated = good;  // the last string runs past the end
    // Removes the final zero and two letters of You, whose recorded length is still 3.
    truncated.resize(truncated.size() - 3);
    bad.push_back(truncated);
    auto hugeCount = good;
    // The count becomes 0xffffffff. In 32-bit arithmetic 28 + 8 * count wraps to 20, which would
    // seem to fit in the file.
    hugeCount[8] = hugeCount[9] = hugeCount[10] = hugeCount[11] = 0xff;
    bad.push_back(hugeCount);
    auto wildOffset = good;  // the first original's offset far outside
    // The first table entry starts at 28 with its length; its offset fills bytes 32 to 35, and
    // this is the high byte.
    wildOffset[28 + 4 + 3] = 0x7f;
    bad.push_back(wildOffset);
    auto futureRevision = good;
    // Byte 6 belongs to the upper half of the revision word, so the major revision becomes 2.
    futureRevision[6] = 2;
    bad.push_back(futureRevision);
    for (std::size_t i = 0; i < bad.size(); ++i) EXPECT_FALSE(Catalogue::Parse(bad[i])) << i;
}

TEST(Catalogue, NamesTriedForTheLocale) {
    using Names = std::vector<std::string>;
    struct Case {
        const char *language, *lcAll, *lcMessages, *lang;
        Names names;
    } cases[] = {
        {nullptr, nullptr, nullptr, "fr_CA.UTF-8", {"fr_CA", "fr"}},
        {nullptr, "", "de_DE.UTF-8@euro", "fr_FR", {"de_DE@euro", "de_DE", "de@euro", "de"}},
        {nullptr, "pt_BR", "de_DE", "fr_FR", {"pt_BR", "pt"}},
        {"sv:nb_NO", nullptr, nullptr, "en_US.UTF-8", {"sv", "nb_NO", "nb", "en_US", "en"}},
        {"sv", nullptr, nullptr, "C.UTF-8", {}},  // LANGUAGE counts only beside a real locale
        {"sv", "C", nullptr, nullptr, {}},
        {nullptr, nullptr, nullptr, nullptr, {}},
        {"../../etc:fr", nullptr, nullptr, "es_ES/x", {"fr"}},  // nothing that leaves the folder
    };
    for (const Case& c : cases)
        EXPECT_EQ(CatalogueNamesForLocale(c.language, c.lcAll, c.lcMessages, c.lang), c.names)
            << (c.language ? c.language : "-") << " " << (c.lang ? c.lang : "-");
}

// The first installed catalogue that reads serves, the built-in English
// filling what it lacks.
TEST(Catalogue, FoundInTheLocaleFolderWithEnglishBehind) {
    char pattern[] = "/tmp/tsukimado-locale-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    auto install = [&](const std::string& name, const std::vector<unsigned char>& bytes) {
        const std::string dir = root + "/" + name + "/LC_MESSAGES";
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/tsukimado.mo", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    install("de", {'n', 'o', 't', ' ', 'a', ' ', 'c', 'a', 't', 'a', 'l', 'o', 'g', 'u', 'e'});
    install("fr", MoFile({{"貴方", "Vous"}}, false));
    std::filesystem::create_directories(root + "/it/LC_MESSAGES/tsukimado.mo");  // a folder, not a file

    EXPECT_FALSE(FindInstalledCatalogue(root, "tsukimado", {"es", "it", "de"}));
    EXPECT_FALSE(FindInstalledCatalogue("", "tsukimado", {"fr"}));
    std::optional<Catalogue> found = FindInstalledCatalogue(root, "tsukimado", {"fr_FR", "de", "fr"});
    ASSERT_TRUE(found);
    found->AddMissing(Catalogue::FromPairs({{"貴方", "You"}, {"銀次", "Ginji"}}));
    EXPECT_EQ(found->Find("貴方"), "Vous");
    EXPECT_EQ(found->Find("銀次"), "Ginji");
    EXPECT_FALSE(found->Find("弥平"));
    std::filesystem::remove_all(root);
}

TEST(Language, TrTranslatesOnlyTheEnglishEdition) {
    const auto bytes = MoFile({{"貴方", "You"}}, false);
    // Declared before the scopes, which are given its address, so that it outlives them.
    const Catalogue catalogue = *Catalogue::Parse(bytes);
    {
        ScopedEdition japanese(Language::Japanese, &catalogue);
        EXPECT_EQ(Tr("貴方"), "貴方");
    }
    {
        ScopedEdition english(Language::English, &catalogue);
        EXPECT_TRUE(EnglishEdition());
        EXPECT_EQ(Tr("貴方"), "You");
        EXPECT_EQ(Tr("銀次"), "銀次");  // no entry: the message itself
    }
    {
        ScopedEdition english(Language::English, nullptr);
        EXPECT_EQ(Tr("貴方"), "貴方");
    }
    // Each ScopedEdition holds for its own block only: the last one chose English, yet Japanese is
    // active again here.
    EXPECT_EQ(ActiveLanguage(), Language::Japanese);
}

// Numbers start at 1 and may come in another order than the arguments, so a translation can turn a
// sentence round. A number past the last argument yields nothing, while a percent sign followed by
// 0, a letter or the end stays as written.
TEST(Language, FormatTextPlacesNumberedArguments) {
    struct Case {
        const char* pattern;
        std::vector<std::string_view> args;
        const char* expected;
    } cases[] = {
        {"%1が親(胴前)です。", {"銀次"}, "銀次が親(胴前)です。"},
        {"%2 beats %1", {"Ginji", "Yahei"}, "Yahei beats Ginji"},
        {"100%% %1", {"x"}, "100% x"},
        {"%3 missing", {"a"}, " missing"},
        {"trailing %", {}, "trailing %"},
        {"%0 and %a", {"x"}, "%0 and %a"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatText(c.pattern, c.args), c.expected) << c.pattern;
}

}  // namespace
}  // namespace tsukimado
