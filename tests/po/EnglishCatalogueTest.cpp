// The English catalogue as the executable carries it: readable, and each
// translation fit to replace its message.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "po/EnglishCatalogue.h"
#include "util/Language.h"

namespace tsukimado {
namespace {

std::multiset<std::string> Placeholders(const std::string& text) {
    std::multiset<std::string> out;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9') out.insert(text.substr(i, 2));
    return out;
}

// Kana and CJK ideographs: a translation that still holds them was pasted,
// not translated (the 月窓 mark excepted).
bool HasJapanese(const std::string& text) {
    std::string rest = text;
    for (std::size_t at; (at = rest.find("月窓")) != std::string::npos;) rest.erase(at, std::string("月窓").size());
    for (std::size_t i = 0; i + 2 < rest.size(); ++i) {
        const unsigned char a = rest[i], b = rest[i + 1];
        if (a == 0xE3 && b >= 0x81 && b <= 0x83) return true;  // U+3040 to U+30FF
        if (a >= 0xE4 && a <= 0xE9) return true;               // U+4E00 to U+9FFF
    }
    return false;
}

TEST(EnglishCatalogue, EveryTranslationKeepsItsArgumentsAndIsEnglish) {
    const Catalogue& catalogue = EnglishCatalogue();
    ASSERT_GT(catalogue.Size(), 0u);
    for (const auto& [message, translation] : catalogue.AllEntries()) {
        SCOPED_TRACE(message);
        EXPECT_EQ(Placeholders(message), Placeholders(translation)) << translation;
        EXPECT_FALSE(HasJapanese(translation)) << translation;
    }
}

TEST(EnglishCatalogue, PlayerNames) {
    ScopedEdition english(Language::English, &EnglishCatalogue());
    EXPECT_EQ(Tr("貴方"), "You");
    EXPECT_EQ(Tr("銀次"), "Ginji");
    EXPECT_EQ(Tr("お京さん"), "Okyō");
    EXPECT_EQ(Tr("弥平"), "Yahei");
}

}  // namespace
}  // namespace tsukimado
