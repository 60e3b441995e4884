// The English guide: the Japanese chapters' pages, items, pictures and links
// (with the glossary, its links and the deck's numbers besides), and a
// layout that fits, measured with the English edition's fonts: every line
// inside its rectangle and on the page, labels beside their lines, and no
// text over another text, a card, a picture or the page's own buttons. The
// suite runs twice: with the Condensed faces and without them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/DibImage.h"
#include "gfx/GdiObjects.h"
#include "gfx/Screen.h"
#include "guide/GuidePages.h"
#include "res/EmbeddedResources.h"
#include "util/Language.h"

namespace tsukimado {
namespace {

constexpr int kChapterNumbers[] = {10, 11, 20, 30, 40};
constexpr int kGlossary = 12;
constexpr int kEnglishChapterNumbers[] = {10, 11, 12, 20, 30, 40};

std::vector<GuidePageItem> ItemsOf(int chapter, Language language) {
    ScopedEdition edition(language, nullptr);
    std::vector<GuidePageItem> out;
    const GuideChapter* found = FindGuideChapter(chapter);
    if (!found) return out;
    for (const GuidePageItem* i = found->items; i->text || i->card || i->bitmap; ++i) out.push_back(*i);
    return out;
}

// Starts with one empty line, so n line breaks give n + 1 lines: "a\n" becomes "a" and "", and an
// empty text is one empty line. Trailing breaks must survive, as labels are matched to bodies by
// line index.
std::vector<std::string> Lines(const char* text) {
    std::vector<std::string> out(1);
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') out.emplace_back();
        else out.back().push_back(*p);
    }
    return out;
}

// Looks for the UTF-8 lead bytes E3 to E9, which cover U+3000 to U+9FFF, that is kana and the
// common kanji. Continuation bytes lie below C0 and cannot match, and dashes or curly quotes start
// with E2 and pass.
bool HasJapanese(const std::string& text) {
    std::string rest = text;
    // The name 月窓 may stand in English text, so every occurrence is cut out before the bytes are
    // examined.
    for (std::size_t at; (at = rest.find("月窓")) != std::string::npos;) rest.erase(at, std::string("月窓").size());
    for (unsigned char c : rest)
        if (c >= 0xE3 && c <= 0xE9) return true;
    return false;
}

bool SamePlace(const GuidePageItem& a, const GuidePageItem& b) {
    return a.page == b.page && (a.text != nullptr) == (b.text != nullptr) && a.font == b.font &&
           a.colour == b.colour && a.card == b.card && a.bitmap == b.bitmap && a.left == b.left && a.top == b.top &&
           a.right == b.right && a.bottom == b.bottom && a.linkChapter == b.linkChapter && a.linkPage == b.linkPage;
}

TEST(EnglishGuide, OnePageTableWithTheGlossaryItsLinksAndTheDecksNumbersBesides) {
    for (int c : kChapterNumbers) {
        SCOPED_TRACE(c);
        const GuideChapter* japanese = FindGuideChapter(c);
        const GuideChapter* english = FindEnglishGuideChapter(c);
        ASSERT_NE(english, nullptr);
        EXPECT_EQ(english->pageCount, japanese->pageCount);
        EXPECT_FALSE(HasJapanese(english->title)) << english->title;
        const auto ja = ItemsOf(c, Language::Japanese), en = ItemsOf(c, Language::English);
        // Every Japanese item in its place, in order; the English ones between
        // them are the glossary's links and the numbers under the deck.
        std::size_t k = 0;
        int links = 0, numbers = 0;
        for (const GuidePageItem& item : en) {
            if (k < ja.size() && SamePlace(item, ja[k])) {
                ++k;
            } else {
                ASSERT_NE(item.text, nullptr) << "an English card or picture";
                links += item.linkChapter == kGlossary;
                numbers += c == 10 && item.page == 1 && item.linkChapter == 0;
            }
            if (item.text) {
                EXPECT_FALSE(HasJapanese(item.text)) << item.text;
            }
        }
        EXPECT_EQ(k, ja.size()) << "a Japanese item the English lacks";
        EXPECT_EQ(links + numbers, static_cast<int>(en.size() - ja.size()));
        EXPECT_EQ(links, c >= 20 ? 1 : 0) << "one glossary link on each game's scoring page";
        EXPECT_EQ(numbers, c == 10 ? 10 : 0);
    }
    EXPECT_EQ(FindGuideChapter(kGlossary), nullptr) << "the Japanese has no glossary";
    ASSERT_NE(FindEnglishGuideChapter(kGlossary), nullptr);
    EXPECT_EQ(FindEnglishGuideChapter(kGlossary)->pageCount, 2);
    EXPECT_EQ(FindEnglishGuideChapter(13), nullptr);
}

// The glossary names every term the English edition shows.
TEST(EnglishGuide, TheGlossaryExplainsEveryTermAndKanjiOnThePictures) {
    std::string all;
    for (const GuidePageItem& i : ItemsOf(kGlossary, Language::English))
        if (i.text) all += std::string(i.text) + "\n";
    for (const char* term : {"Buta", "Pin", "Nizō", "Santa", "Yotsuya", "Goke", "Roppō", "Naki", "Oicho", "Kabu",
                             "Ichijū", "Ichiichi", "Ichini", "Ichisan", "Ichiyon", "Kingo", "Arashi", "Shippin",
                             "Kuppin", "Sanchō-girai", "Name", "Dōmae", "Koi", "Shimo", "points", "貴", "銀", "京",
                             "弥", "親", "一 1", "二 2", "三 3", "四 4", "五 5", "六 6", "七 7", "八 8", "九 9", "十 10"})
        EXPECT_NE(all.find(term), std::string::npos) << term;
}

TEST(EnglishGuide, TheEditionChoosesTheTables) {
    ScopedEdition english(Language::English, nullptr);
    // Compares addresses: in the English edition the general lookup must return the very same
    // table, not just an equal one.
    EXPECT_EQ(FindGuideChapter(20), FindEnglishGuideChapter(20));
}

class EnglishGuideLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterEmbeddedResources(); }
    void SetUp() override {
        static constexpr int kTenths[5] = {160, 140, 120, 100, 80};
        for (int i = 0; i < 5; ++i) fonts[i].CreatePointFont(MulDiv(kTenths[i], 96, kScreenDpi), "ＭＳ 明朝");
        ASSERT_TRUE(image.Create(8, 640, 400, -1));
    }
    int Width(int font, const std::string& text) {
        DibDC dc(image);
        dc.SelectObject(&fonts[font]);
        return dc.GetTextExtent(text).cx;
    }
    int LineHeight(int font) {
        DibDC dc(image);
        dc.SelectObject(&fonts[font]);
        TextMetrics tm{};
        dc.GetTextMetrics(&tm);
        return tm.height + tm.externalLeading;
    }
    // What a page draws, as boxes: each line's inked stretch (leading spaces
    // skipped), each card and picture; the heading box's text is not counted.
    struct Box {
        Rect r;
        std::string what;
        int owner;
    };
    std::vector<Box> BoxesOf(int chapter, int page) {
        // The Back and Forward buttons the viewer draws on every page.
        std::vector<Box> out{{{568, 371, 598, 396}, "Back button", -1}, {{607, 371, 636, 396}, "Forward button", -2}};
        bool heading = true;
        int owner = 0;
        for (const GuidePageItem& i : ItemsOf(chapter, Language::English)) {
            ++owner;
            if (i.page != page) continue;
            if (i.text && heading) {
                heading = false;
                continue;
            }
            if (i.card) {
                out.push_back({{i.left, i.top, i.left + 47, i.top + 79}, "card", owner});
            } else if (i.bitmap) {
                DibImage bitmap;
                EXPECT_TRUE(bitmap.LoadResourceBitmap(i.bitmap, -1)) << i.bitmap;
                out.push_back({{i.left, i.top, i.left + bitmap.GetWidth(), i.top + bitmap.GetHeight()},
                               "bitmap " + std::to_string(i.bitmap), owner});
            } else if (!std::strchr(i.text, '\n')) {
                const int w = Width(i.font, i.text), x = (i.left + i.right - w) / 2;
                out.push_back({{x, i.top, x + w, i.bottom}, i.text, owner});
            } else {
                const auto lines = Lines(i.text);
                for (std::size_t k = 0; k < lines.size(); ++k) {
                    const std::size_t indent = lines[k].find_first_not_of(' ');
                    if (indent == std::string::npos) continue;
                    const int x0 = i.left + Width(i.font, lines[k].substr(0, indent));
                    const int x1 = i.left + Width(i.font, lines[k]);
                    const int y = i.top + static_cast<int>(k) * LineHeight(i.font);
                    out.push_back({{x0, y, x1, y + LineHeight(i.font)}, lines[k], owner});
                }
            }
        }
        return out;
    }
    ScopedEdition english{Language::English, nullptr};
    CFont fonts[5];
    DibImage image;
};

TEST_F(EnglishGuideLayout, EveryLineFitsItsRectangleAndThePage) {
    for (int c : kEnglishChapterNumbers) {
        for (const GuidePageItem& i : ItemsOf(c, Language::English)) {
            if (!i.text || i.font == 0) continue;
            const auto lines = Lines(i.text);
            for (std::size_t k = 0; k < lines.size(); ++k) {
                EXPECT_LE(Width(i.font, lines[k]), i.right - i.left) << c << ": " << lines[k];
                if (lines[k].find_first_not_of(' ') != std::string::npos) {
                    EXPECT_LE(i.top + static_cast<int>(k + 1) * LineHeight(i.font), std::min(i.bottom, 400))
                        << c << ": " << lines[k];
                }
            }
        }
        const GuideChapter* chapter = FindGuideChapter(c);
        EXPECT_LE(Width(1, chapter->title), 529 - 383 - 2 * 12) << "the scroll's margins: " << chapter->title;
        for (const GuidePageItem& i : ItemsOf(c, Language::English)) {
            if (i.text && i.font == 0) {
                EXPECT_LE(Width(0, i.text), 347 - 102) << i.text;
            }
        }
    }
}

TEST_F(EnglishGuideLayout, NoTextRunsOverAnotherTextACardAPictureOrThePagesButtons) {
    int boxes = 0;
    for (int c : kEnglishChapterNumbers) {
        for (int p = 0; p < FindGuideChapter(c)->pageCount; ++p) {
            const auto all = BoxesOf(c, p);
            boxes += static_cast<int>(all.size());
            for (std::size_t a = 0; a < all.size(); ++a)
                for (std::size_t b = a + 1; b < all.size(); ++b) {
                    if (all[a].owner == all[b].owner) continue;
                    EXPECT_TRUE(all[a].r.Intersect(all[b].r).IsEmpty())
                        << c << "/" << p << ": \"" << all[a].what << "\" and \"" << all[b].what << "\"";
                }
        }
    }
    EXPECT_GT(boxes, 100);
}

TEST_F(EnglishGuideLayout, SectionLabelsStandBesideALineOfTheirBody) {
    for (int c : kEnglishChapterNumbers) {
        const auto items = ItemsOf(c, Language::English);
        for (const GuidePageItem& label : items) {
            if (!label.text || label.colour != Rgb(255, 255, 0)) continue;
            for (const GuidePageItem& body : items) {
                if (!body.text || body.page != label.page || body.top != label.top ||
                    body.colour != Rgb(255, 255, 255))
                    continue;
                const auto labels = Lines(label.text), lines = Lines(body.text);
                for (std::size_t k = 0; k < labels.size(); ++k) {
                    if (labels[k].empty()) continue;
                    ASSERT_LT(k, lines.size()) << labels[k];
                    EXPECT_NE(lines[k].find_first_not_of(' '), std::string::npos) << c << ": " << labels[k];
                }
            }
        }
    }
}

}  // namespace
}  // namespace tsukimado
