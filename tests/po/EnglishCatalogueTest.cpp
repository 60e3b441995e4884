// The English catalogue as the executable carries it: readable, and each
// translation fit to replace its message.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <string>

#include "gfx/FontEngine.h"
#include "gfx/GdiObjects.h"
#include "po/EnglishCatalogue.h"
#include "util/Language.h"
#include "util/ShiftJis.h"

namespace tsukimado {
namespace {

std::multiset<std::string> Placeholders(const std::string& text) {
    std::multiset<std::string> out;
    // %1 to %9 of FormatText.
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
        // printf formats ("%4d", "%s") are msgfmt --check's to compare.
        if (!std::regex_search(message, std::regex("%[0-9]*[ds]"))) {
            EXPECT_EQ(Placeholders(message), Placeholders(translation)) << translation;
        }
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

// The settlement notice's hand names fill 20 Shift-JIS bytes, 140 pixels of
// the 14-pixel face; their English names are centred in as many pixels of
// the English face, give or take a space.
TEST(EnglishCatalogue, HandNamesKeepTheJapaneseWidth) {
    ScopedEdition english(Language::English, &EnglishCatalogue());
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(105, "ＭＳ 明朝"));
    const FontInstance& face = *font.Instance();
    const int space = face.MeasureLine(" ");
    int names = 0;
    for (const char* message : {"　　　ブタ(0) 　　　", "　　　カブ(9) 　　　", "　　オイチョ(8) 　　", "　　 キンゴ(15) 　　",
                                "　 四一(シッピン) 　", "　 九一(クッピン) 　", "　アラシ(３枚同じ)　", "五下五枚(５枚５以下)",
                                "一旦十六(２枚で１６)", "　　　 ブタ 　　　　", "　　　壱四(14)　　　"}) {
        SCOPED_TRACE(message);
        ASSERT_EQ(ShiftJisWidth(message), 20);
        const std::string_view name = Tr(message);
        ASSERT_NE(name, message);
        const int width = face.MeasureLine(name);
        EXPECT_GE(width, 140 - space);
        EXPECT_LE(width, 140 + space);
        const std::size_t lead = name.find_first_not_of(' ');
        const std::size_t trail = name.size() - 1 - name.find_last_not_of(' ');
        EXPECT_LE(lead > trail ? lead - trail : trail - lead, 1u) << "centred";
        ++names;
    }
    EXPECT_EQ(names, 11);
}

// The rankings speak of points in all three games, and their rows, with the
// widest values, end by the row's red bar (x 144 to 500).
TEST(EnglishCatalogue, RankingRowsSayPointsAndEndWithinTheirBar) {
    ScopedEdition english(Language::English, &EnglishCatalogue());
    for (const char* unit : {"文", "点", "貫"}) EXPECT_EQ(Tr(unit), "points") << unit;
    EXPECT_EQ(TrContext("scoreboard", "点"), "points");
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(105, "ＭＳ 明朝"));
    const std::string format(Tr("  %4d位   %s %4d%s %4d%s   日付 %s"));
    for (const char* result : {"勝ち", "負け", "引分"}) {
        char row[160];
        const std::string word(Tr(result)), unit(Tr("点"));
        std::snprintf(row, sizeof row, format.c_str(), 100, word.c_str(), 400, unit.c_str(), 400, unit.c_str(),
                      "2027/12/31");
        EXPECT_LE(font.Instance()->MeasureLine(row), 500 - 144) << row;
        EXPECT_NE(std::string(row).find("You"), std::string::npos) << row;
        EXPECT_NE(std::string(row).find("Leader"), std::string::npos) << row;
    }
}

}  // namespace
}  // namespace tsukimado
