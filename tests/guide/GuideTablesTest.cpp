// The history and link tables, and the chapter tables: titles, page counts,
// headings, and a layout that fits (measured with the real fonts): every
// line inside its rectangle, section labels beside the lines they label, the
// example under the example cards, the link over a blank stretch of body.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/DibImage.h"
#include "gfx/GdiObjects.h"
#include "gfx/Screen.h"
#include "guide/GuideHistory.h"
#include "guide/GuideLinks.h"
#include "guide/GuidePages.h"
#include "util/ShiftJis.h"

namespace tsukimado {
namespace {

TEST(GuideHistory, PushAndBackMoveTheTopAndPushingCutsWhatLayAbove) {
    GuideHistory h;
    EXPECT_EQ(h.Top(), -1);
    // A value no push uses, so that the check further down shows a failed Back leaves its argument
    // untouched.
    GuidePlace place{99, 99};
    EXPECT_FALSE(h.Back(&place)) << "empty";
    h.Push({10, 0});
    // Back needs an entry below the top to return to, so a single entry is not enough.
    EXPECT_FALSE(h.Back(&place)) << "only one entry";
    EXPECT_EQ(h.Top(), 0);
    EXPECT_EQ(place, (GuidePlace{99, 99}));
    h.Push({10, 1});
    h.Push({20, 0});
    // With {10,0}, {10,1}, {20,0} pushed, Back moves the top from 2 to 1 and hands out the entry
    // there.
    ASSERT_TRUE(h.Back(&place));
    EXPECT_EQ(place, (GuidePlace{10, 1}));
    EXPECT_EQ(h.Top(), 1);
    EXPECT_EQ(h.Count(), 3) << "going back keeps the entries above";
    // The new entry goes to index 2, just above the top, and replaces {20,0}. The count stays 3
    // because what lay above the top is cut.
    h.Push({30, 2});
    EXPECT_EQ(h.Top(), 2);
    EXPECT_EQ(h.Count(), 3);
    EXPECT_EQ(h.At(2), (GuidePlace{30, 2}));
}

TEST(GuideHistory, APushOnAFullTableKeepsOnlyTheFirstEntry) {
    GuideHistory h;
    // Fills the table exactly: 255 entries, with the top at index 254.
    for (int i = 0; i < GuideHistory::kCapacity; ++i) h.Push({10, i});
    EXPECT_EQ(h.Count(), 255);
    EXPECT_EQ(h.Top(), 254);
    // The push that finds the table full drops entries 1 to 254 and lands at index 1, so a Back
    // from there reaches the very first place.
    h.Push({20, 1});
    EXPECT_EQ(h.Top(), 1);
    EXPECT_EQ(h.Count(), 2);
    GuidePlace place;
    ASSERT_TRUE(h.Back(&place));
    EXPECT_EQ(place, (GuidePlace{10, 0}));
}

TEST(GuideLinks, FirstLiveLinkWinsAndTheSixtyFifthIsDropped) {
    GuideLinks links;
    EXPECT_TRUE(links.Add(11, 0, {0, 0, 10, 10}));
    EXPECT_TRUE(links.Add(20, 1, {5, 5, 20, 20}));
    ASSERT_NE(links.Find(6, 6), nullptr);
    // The point (6, 6) lies in both rectangles, and the link added first answers. (15, 15) lies
    // only in the second.
    EXPECT_EQ(links.Find(6, 6)->target, 11);
    EXPECT_EQ(links.Find(15, 15)->target, 20);
    EXPECT_EQ(links.Find(20, 20), nullptr) << "half-open";
    // Two links are in already, so counting from 2 brings the table to exactly 64.
    for (int i = 2; i < GuideLinks::kCapacity; ++i) EXPECT_TRUE(links.Add(30, i, {100, 100, 110, 110}));
    // The refused link would cover the whole page. Add reports the refusal by its result, and the
    // count stays at 64.
    EXPECT_FALSE(links.Add(40, 0, {0, 0, 640, 400}));
    EXPECT_EQ(links.Count(), 64);
    links.Clear();
    EXPECT_EQ(links.Count(), 0);
    EXPECT_EQ(links.Find(6, 6), nullptr);
}

// --- the chapter tables ------------------------------------------------------

std::vector<const GuidePageItem*> ItemsOf(const GuideChapter& c, int page) {
    // Holds pointers into the chapter's own table, in table order. Callers depend on that order:
    // the first text is the heading, and one test picks the body and the link by position.
    std::vector<const GuidePageItem*> out;
    // An item with neither text, card nor bitmap ends the table, whatever page is asked for.
    for (const GuidePageItem* i = c.items; i->text || i->card || i->bitmap; ++i)
        if (i->page == page) out.push_back(i);
    return out;
}

// Keeps empty and trailing lines: a text with 12 line breaks gives 13 lines even if the last ones
// are empty.
std::vector<std::string> Lines(const char* text) {
    std::vector<std::string> out(1);
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') out.emplace_back();
        else out.back().push_back(*p);
    }
    return out;
}

// An empty line is blank too. Only the ASCII space counts as blank, so a line holding a full-width
// space would be treated as text.
bool Blank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

TEST(GuideChapters, TitlesPageCountsAndHeadings) {
    struct Case {
        int chapter;
        const char* title;
        // One heading for each page, so the length of the list is also the expected page count.
        std::vector<const char*> headings;
    } cases[] = {
        {10, "月窓 虎の巻", {"月窓の解説", "月窓の構成"}},
        {11, "月窓 虎の巻", {"ゲームの操作方法", "虎の巻の操作方法"}},
        {20, "きんご 虎の巻", {"きんごの進め方", "きんごの進め方", "きんごの進め方"}},
        {30, "おいちょ虎の巻", {"おいちょかぶの進め方", "おいちょかぶ進め方", "おいちょかぶの進め方", "おいちょかぶの進め方"}},
        {40, "指込 虎の巻", {"指込の進め方", "指込の進め方", "指込の進め方"}},
    };
    for (const Case& c : cases) {
        const GuideChapter* chapter = FindGuideChapter(c.chapter);
        ASSERT_NE(chapter, nullptr) << c.chapter;
        EXPECT_STREQ(chapter->title, c.title);
        // The loop reads headings[p] up to the chapter's page count, so the two must agree before
        // it runs.
        ASSERT_EQ(chapter->pageCount, static_cast<int>(c.headings.size())) << c.chapter;
        for (int p = 0; p < chapter->pageCount; ++p) {
            const auto items = ItemsOf(*chapter, p);
            const GuidePageItem* first = nullptr;
            // The heading has no mark of its own; it is the first text in table order, even if a
            // card or picture precedes it.
            for (const GuidePageItem* i : items)
                if (i->text && !first) first = i;
            ASSERT_NE(first, nullptr) << c.chapter << " page " << p;
            EXPECT_STREQ(first->text, c.headings[p]) << c.chapter << " page " << p;
        }
        // Pages count from 0, so pageCount itself is the first number that must have no items.
        EXPECT_TRUE(ItemsOf(*chapter, chapter->pageCount).empty()) << "no items past the last page";
    }
    // An unknown number gives null, not a neighbouring chapter; 12 and 21 lie right beside
    // existing ones.
    for (int missing : {0, 1, 2, 12, 21, 50}) EXPECT_EQ(FindGuideChapter(missing), nullptr) << missing;
}

TEST(GuideChapters, ThePageZeroLinkOpensTheOperationChapter) {
    const auto items = ItemsOf(*FindGuideChapter(10), 0);
    std::vector<const GuidePageItem*> links;
    for (const GuidePageItem* i : items)
        if (i->linkChapter) links.push_back(i);
    // The checks below read links[0], so the test stops unless there is exactly one link.
    ASSERT_EQ(links.size(), 1u);
    EXPECT_STREQ(links[0]->text, "「ゲームの操作方法」");
    EXPECT_EQ(links[0]->linkChapter, 11);
    EXPECT_EQ(links[0]->linkPage, 0);
    EXPECT_EQ(links[0]->colour, Rgb(0, 255, 255));
    EXPECT_EQ((Rect{links[0]->left, links[0]->top, links[0]->right, links[0]->bottom}), (Rect{50, 360, 210, 380}));
}

// The section labels (yellow) of every page, the dealer choice's body
// (white, page 0 of the games) and the games' rules bodies in Shift-JIS
// bytes and lines: the labels carry their trailing blank lines, so that
// they span their paragraphs.
TEST(GuideChapters, SectionLabelsAndBodiesHaveTheirLengthsAndLines) {
    // Colour and top together pick one text of a page. The line breaks are part of the byte count:
    // a label of 24 bytes in 13 lines has 12 breaks and 12 bytes of text, room for six double-byte
    // characters.
    struct Case {
        int chapter, page;
        COLORREF colour;
        int top;
        int bytes, lines;
    } cases[] = {
        {20, 0, Rgb(255, 255, 0), 170, 24, 13}, {30, 0, Rgb(255, 255, 0), 170, 24, 13},
        {40, 0, Rgb(255, 255, 0), 170, 24, 13}, {20, 0, Rgb(255, 255, 255), 170, 124, 13},
        {30, 0, Rgb(255, 255, 255), 170, 124, 13}, {40, 0, Rgb(255, 255, 255), 170, 124, 13},
        {20, 1, Rgb(255, 255, 0), 90, 24, 15},  {20, 2, Rgb(255, 255, 0), 90, 53, 16},
        {30, 1, Rgb(255, 255, 0), 80, 24, 15},  {30, 2, Rgb(255, 255, 0), 90, 26, 15},
        {30, 3, Rgb(255, 255, 0), 90, 41, 12},  {40, 1, Rgb(255, 255, 0), 90, 25, 16},
        {40, 2, Rgb(255, 255, 0), 90, 42, 13},
        // The rules' bodies beside them.
        {20, 1, Rgb(255, 255, 255), 90, 773, 18}, {30, 1, Rgb(255, 255, 255), 80, 875, 20},
        {40, 1, Rgb(255, 255, 255), 90, 771, 20},
        // The guide's own pages.
        {10, 0, Rgb(255, 255, 255), 90, 840, 17}, {11, 1, Rgb(255, 255, 255), 70, 435, 22},
    };
    for (const Case& c : cases) {
        const GuidePageItem* found = nullptr;
        for (const GuidePageItem* i : ItemsOf(*FindGuideChapter(c.chapter), c.page))
            if (i->text && i->colour == c.colour && i->top == c.top) found = i;
        // A changed colour or top in the table ends up here as "not found", before the text is
        // read.
        ASSERT_NE(found, nullptr) << c.chapter << "/" << c.page;
        // Line breaks count one byte each, as in the Shift-JIS text.
        EXPECT_EQ(ShiftJisWidth(found->text), c.bytes) << c.chapter << "/" << c.page;
        EXPECT_EQ(static_cast<int>(Lines(found->text).size()), c.lines) << c.chapter << "/" << c.page;
    }
}

// Measures with the guide's fonts.
class GuideLayout : public ::testing::Test {
protected:
    void SetUp() override {
        // Tenths of a point for fonts 0 to 4, scaled by 96 / kScreenDpi so that the widths are
        // those of a 96 dpi screen.
        static constexpr int kTenths[5] = {160, 140, 120, 100, 80};
        for (int i = 0; i < 5; ++i) fonts[i].CreatePointFont(MulDiv(kTenths[i], 96, kScreenDpi), "ＭＳ 明朝");
        ASSERT_TRUE(image.Create(8, 640, 400, -1));
    }
    // The image serves only as a surface for the device context; nothing is drawn. A context is
    // made for each call, so no font stays selected between measurements.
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
    CFont fonts[5];
    DibImage image;
};

// Carries chapter and page along with the item, both for the failure messages and for finding the
// body that belongs to a label.
struct TextItem {
    int chapter, page;
    const GuidePageItem* item;
    Rect rect() const { return {item->left, item->top, item->right, item->bottom}; }
};

// Collects the texts of all chapters without the page headings. With multiLineOnly set, texts
// without a line break, such as the link, are left out as well.
std::vector<TextItem> AllTexts(bool multiLineOnly) {
    std::vector<TextItem> out;
    for (int c : {10, 11, 20, 30, 40}) {
        const GuideChapter* chapter = FindGuideChapter(c);
        for (int p = 0; p < chapter->pageCount; ++p) {
            // Reset for each page, so that every page loses its first text and no other.
            bool heading = true;
            for (const GuidePageItem* i : ItemsOf(*chapter, p)) {
                if (!i->text) continue;
                if (heading) {
                    heading = false;
                    continue;
                }
                if (!multiLineOnly || std::strchr(i->text, '\n')) out.push_back({c, p, i});
            }
        }
    }
    return out;
}

TEST_F(GuideLayout, EveryLineFitsItsRectangleAndStaysOnThePage) {
    // One pitch, that of font 2, places the lines of every text here, while the widths use the
    // item's own font.
    const int lh = LineHeight(2);
    for (const TextItem& t : AllTexts(false)) {
        const Rect r = t.rect();
        const auto lines = Lines(t.item->text);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            EXPECT_LE(Width(t.item->font, lines[k]), r.Width()) << t.chapter << "/" << t.page << ": " << lines[k];
            if (!Blank(lines[k])) {
                // Takes the bottom edge of line k: a 17-line text at top 90 with a pitch of 16
                // would end at 90 + 17 * 16 = 362. Blank lines may go past the limit, since they
                // draw nothing.
                EXPECT_LE(r.top + static_cast<int>(k + 1) * lh, std::min(r.bottom, 400))
                    << t.chapter << "/" << t.page << ": " << lines[k];
            }
        }
    }
}

TEST_F(GuideLayout, SectionLabelsStandBesideTheFirstLineOfTheirParagraph) {
    // The bodies are indented with plain spaces, so this width turns an indent count into pixels.
    const int space = Width(2, " ");
    int labelled = 0;
    for (const TextItem& label : AllTexts(true)) {
        if (label.item->colour != Rgb(255, 255, 0)) continue;
        // The body: the white text of the same page starting at the same height.
        const GuidePageItem* body = nullptr;
        for (const TextItem& t : AllTexts(true))
            if (t.chapter == label.chapter && t.page == label.page && t.item->colour == Rgb(255, 255, 255) &&
                t.item->top == label.item->top)
                body = t.item;
        // Every yellow label needs a white text at the same height; without one there is nothing
        // to compare and the test stops.
        ASSERT_NE(body, nullptr) << label.chapter << "/" << label.page;
        const auto labels = Lines(label.item->text), lines = Lines(body->text);
        for (std::size_t k = 0; k < labels.size(); ++k) {
            // The blank lines of a label only space it out to the next paragraph and are not
            // matched.
            if (Blank(labels[k])) continue;
            ++labelled;
            ASSERT_LT(k, lines.size());
            EXPECT_FALSE(Blank(lines[k])) << label.chapter << "/" << label.page << " " << labels[k];
            const int labelEnd = label.item->left + Width(2, labels[k]);
            const std::size_t indent = lines[k].find_first_not_of(' ');
            // The body line leaves six to eight spaces free for the label. On a blank line the
            // indent would be npos, which passes this check but fails the next.
            EXPECT_GE(indent, 6u);
            EXPECT_LE(indent, 8u);
            // The label must end before the body's first character. With a body at 50, an indent
            // of 6 and 8-pixel spaces, that is left of 98.
            EXPECT_LT(labelEnd, body->left + static_cast<int>(indent) * space)
                << label.chapter << "/" << label.page << " " << labels[k];
        }
    }
    // Shows that labels were really found and compared; with none, the loop would pass in silence.
    EXPECT_GT(labelled, 20);
}

TEST_F(GuideLayout, TheDealerChoiceExampleSitsJustUnderTheExampleCards) {
    const int lh = LineHeight(2);
    for (int c : {20, 30, 40}) {
        const auto items = ItemsOf(*FindGuideChapter(c), 0);
        int cards = 0, cardBottom = 0;
        const GuidePageItem* example = nullptr;
        for (const GuidePageItem* i : items) {
            if (i->card) {
                ++cards;
                // The cards are 79 pixels high, and the lowest bottom edge among them counts.
                cardBottom = std::max(cardBottom, i->top + 79);
            }
            // On the first page of a game chapter the cyan text is the example.
            if (i->text && i->colour == Rgb(0, 255, 255)) example = i;
        }
        EXPECT_EQ(cards, 10);
        ASSERT_NE(example, nullptr);
        const auto lines = Lines(example->text);
        // The example is pushed down by blank lines in its own text, and only its last line has
        // words. Writing k + 1 < size avoids subtracting from an unsigned size.
        for (std::size_t k = 0; k + 1 < lines.size(); ++k) EXPECT_TRUE(Blank(lines[k]));
        // The top of that last line: six lines from 170 with a pitch of 16 would put it at 170 + 5
        // * 16 = 250.
        const int top = example->top + static_cast<int>(lines.size() - 1) * lh;
        // Together these two bounds allow a gap from zero to just under one line below the cards.
        EXPECT_GE(top, cardBottom) << c;
        EXPECT_LT(top, cardBottom + lh) << c;
        // The white body leaves the rows that the cards cover blank.
        for (const GuidePageItem* i : items) {
            if (!i->text || i->colour != Rgb(255, 255, 255) || i->top != example->top) continue;
            const auto body = Lines(i->text);
            for (std::size_t k = 0; k < body.size(); ++k) {
                const int y = i->top + static_cast<int>(k) * lh;
                // Picks the body rows that reach below 244 and start above the end of the example
                // line. A row that only touches either edge is not picked.
                if (y + lh > 244 && y < top + lh) {
                    EXPECT_TRUE(Blank(body[k])) << c << " line " << k + 1;
                }
            }
        }
    }
}

TEST_F(GuideLayout, TheLinkLiesOverABlankStretchOfTheBodyAndFitsOneLine) {
    const auto items = ItemsOf(*FindGuideChapter(10), 0);
    // Relies on the table order of this page: heading, body, link. The next check confirms that
    // the third item is a link.
    const GuidePageItem *body = items[1], *link = items[2];
    ASSERT_NE(link->linkChapter, 0);
    const int lh = LineHeight(2);
    EXPECT_LE(Width(2, link->text), link->right - link->left);
    EXPECT_LE(lh, link->bottom - link->top);
    const auto lines = Lines(body->text);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const int y = body->top + static_cast<int>(k) * lh;
        // Rows that end exactly at the link's top or start exactly at its bottom do not overlap
        // it, and blank rows cannot collide.
        if (y + lh <= link->top || y >= link->bottom || Blank(lines[k])) continue;
        const std::size_t indent = lines[k].find_first_not_of(' ');
        // Text on a row beside the link has to start at or after the link's right edge, so the
        // link fills what is only indent in the body.
        EXPECT_GE(body->left + Width(2, lines[k].substr(0, indent)), link->right) << "line " << k + 1;
    }
}

}  // namespace
}  // namespace tsukimado
