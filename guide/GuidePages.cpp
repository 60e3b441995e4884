#include "guide/GuidePages.h"

#include <vector>

#include "guide/GuideTexts.h"
#include "res/ResourceIds.h"
#include "util/Language.h"

namespace tsukimado {

namespace {

constexpr COLORREF kWhite = Rgb(255, 255, 255);
constexpr COLORREF kYellow = Rgb(255, 255, 0);
constexpr COLORREF kCyan = Rgb(0, 255, 255);
constexpr int kBodyFont = 2;

// The viewer draws a page's first text in the heading box with its own
// font, colour and rectangle.
constexpr GuidePageItem Heading(int page, const char* text) {
    return {page, text, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}
constexpr GuidePageItem Text(int page, const char* text, COLORREF colour, Rect r, int linkChapter = 0,
                             int linkPage = 0) {
    return {page, text, kBodyFont, colour, 0, 0, r.left, r.top, r.right, r.bottom, linkChapter, linkPage};
}
constexpr GuidePageItem Card(int page, int card, int x, int y) { return {page, nullptr, 0, 0, card, 0, x, y, 0, 0, 0, 0}; }
constexpr GuidePageItem Picture(int page, int bitmap, int x, int y) {
    return {page, nullptr, 0, 0, 0, bitmap, x, y, 0, 0, 0, 0};
}

using Items = std::vector<GuidePageItem>;

// The parts' items in order, without the texts the edition lacks, and the
// end of the table.
Items Joined(std::initializer_list<Items> parts) {
    Items out;
    for (const Items& part : parts)
        for (const GuidePageItem& item : part)
            if (item.text || item.card || item.bitmap) out.push_back(item);
    out.push_back({});
    return out;
}

// --- Chapter 10: the program and its deck; 11: the controls and the guide's --

// Under each of the deck picture's ten numbers (52.9 pixels apart).
Items DeckNumbers(const GuideTexts::Tsukimado& t) {
    Items out;
    for (int i = 0; i < 10; ++i) {
        const int left = 50 + (529 * i) / 10;
        out.push_back(Text(1, t.deckNumbers[i], kYellow, {left, 244, left + 52, 262}));
    }
    return out;
}

Items AboutChapter(const GuideTexts::Tsukimado& t) {
    return Joined({{
        Heading(0, t.aboutHeading),
        Text(0, t.aboutBody, kWhite, {50, 90, 630, 400}),
        Text(0, t.aboutLink, kCyan, {50, 360, 210, 380}, 11, 0),
        Heading(1, t.deckHeading),
        Text(1, t.deckBody, kWhite, {50, 70, 630, 400}),
        Picture(1, kGuideDeckPicture, 50, 108),
    }, DeckNumbers(t)});
}

Items ControlsChapter(const GuideTexts::Tsukimado& t) {
    return Joined({{
        Heading(0, t.controlsHeading),
        Text(0, t.controlsBody, kWhite, {50, 100, 630, 400}),
        Picture(0, kGuideChooseMarkPicture, 27, 105),
        Picture(0, kGuideBlinkButtonsPicture, 25, 185),
        Picture(0, kGuideOtherButtonsPicture, 25, 266),
        Heading(1, t.guideHeading),
        Text(1, t.guideBody, kWhite, {50, 70, 630, 400}),
        Picture(1, kGuideCaptionButtonPicture, 55, 75),
        Picture(1, kGuideTabCardsPicture, 10, 158),
        Picture(1, kGuideNextArrowBitmap, 57, 226),
        Picture(1, kGuidePreviousArrowBitmap, 57, 276),
        Picture(1, kGuideBackBitmap, 48, 323),
        Picture(1, kGuideForwardBitmap, 50, 370),
    }});
}

// --- A game's page 0: its introduction and the dealer choice ----------------

// The dealer choice's rectangle and its row of cards, laid out face up in
// the guide (faces 2 to 11; 8 is the seven, 4 the three that the example
// names).
constexpr Rect kDealerChoiceBox{50, 170, 630, 400};

Items FirstPage(const GuideTexts::Game& game, const GuideTexts::DealerChoice& choice) {
    return {
        Heading(0, game.heading),
        Text(0, game.intro, kWhite, {50, 70, 630, 150}),
        Text(0, choice.labels, kYellow, kDealerChoiceBox),
        Text(0, choice.body, kWhite, kDealerChoiceBox),
        Text(0, choice.example, kCyan, kDealerChoiceBox),
        Card(0, 2, 110, 244),
        Card(0, 10, 160, 244),
        Card(0, 8, 210, 244),
        Card(0, 5, 260, 244),
        Card(0, 4, 310, 244),
        Card(0, 7, 360, 244),
        Card(0, 6, 410, 244),
        Card(0, 9, 460, 244),
        Card(0, 3, 510, 244),
        Card(0, 11, 560, 244),
    };
}

// --- The play and the scoring ----------------------------------------------

// The link to the glossary at the foot of a scoring page.
constexpr Rect kGlossaryLink{50, 376, 230, 394};
constexpr int kGlossaryChapter = 12;

// A page of labels at the left of their body, both from `top`.
Items LabelledPage(int page, const char* heading, const char* labels, const char* body, int labelsLeft, int top) {
    return {
        Heading(page, heading),
        Text(page, labels, kYellow, {labelsLeft, top, 630, 400}),
        Text(page, body, kWhite, {50, top, 630, 400}),
    };
}

// The scoring, its labels further left, and the link to the glossary.
Items ScoringPage(int page, const GuideTexts::Game& game, const char* glossaryLink) {
    Items out = LabelledPage(page, game.heading, game.scoreLabels, game.scoreBody, 30, 90);
    out.push_back(Text(page, glossaryLink, kCyan, kGlossaryLink, kGlossaryChapter, 0));
    return out;
}

// Kingo and Sashikomi: the play on one page.
Items SeatedGameChapter(const GuideTexts::Game& game, const GuideTexts::DealerChoice& choice,
                        const char* glossaryLink) {
    return Joined({FirstPage(game, choice), LabelledPage(1, game.playHeading, game.playLabels, game.playBody, 50, 90),
                   ScoringPage(2, game, glossaryLink)});
}

// Oicho-Kabu: the play over two pages, the first a little higher.
Items OichoKabuChapter(const GuideTexts::Game& game, const GuideTexts::DealerChoice& choice,
                       const char* glossaryLink) {
    return Joined({FirstPage(game, choice), LabelledPage(1, game.playHeading, game.playLabels, game.playBody, 50, 80),
                   LabelledPage(2, game.heading, game.moreLabels, game.moreBody, 50, 90),
                   ScoringPage(3, game, glossaryLink)});
}

// --- The glossary: terms in the label column, their meanings beside them -----

Items GlossaryChapter(const GuideTexts::Glossary& g) {
    if (!g.heading) return {};
    return Joined({{
        Heading(0, g.heading),
        Text(0, g.labels[0], kYellow, {30, 70, 630, 400}),
        Text(0, g.body[0], kWhite, {30, 70, 630, 400}),
        Heading(1, g.heading),
        Text(1, g.labels[1], kYellow, {30, 70, 630, 400}),
        Text(1, g.body[1], kWhite, {30, 70, 630, 400}),
    }});
}

// One edition's chapters. The items stay where they were built, so the
// chapters may point into them.
class GuideBook {
public:
    explicit GuideBook(const GuideTexts& t)
        : items_{AboutChapter(t.tsukimado),
                 ControlsChapter(t.tsukimado),
                 SeatedGameChapter(t.kingo, t.dealerChoice, t.glossary.link),
                 OichoKabuChapter(t.oichoKabu, t.dealerChoice, t.glossary.link),
                 SeatedGameChapter(t.sashikomi, t.dealerChoice, t.glossary.link),
                 GlossaryChapter(t.glossary)} {
        chapters_ = {
            {10, t.tsukimado.title, 2, items_[0].data()},
            {11, t.tsukimado.title, 2, items_[1].data()},
            {20, t.kingo.title, 3, items_[2].data()},
            {30, t.oichoKabu.title, 4, items_[3].data()},
            {40, t.sashikomi.title, 3, items_[4].data()},
        };
        if (!items_[5].empty()) chapters_.push_back({kGlossaryChapter, t.glossary.title, 2, items_[5].data()});
    }
    GuideBook(const GuideBook&) = delete;
    GuideBook& operator=(const GuideBook&) = delete;

    const GuideChapter* Find(int number) const {
        for (const GuideChapter& c : chapters_)
            if (c.number == number) return &c;
        return nullptr;
    }

private:
    const std::vector<Items> items_;
    std::vector<GuideChapter> chapters_;
};

}  // namespace

const GuideChapter* FindGuideChapter(int number) {
    if (EnglishEdition()) return FindEnglishGuideChapter(number);
    static const GuideBook book(kJapaneseGuideTexts);
    return book.Find(number);
}

const GuideChapter* FindEnglishGuideChapter(int number) {
    static const GuideBook book(kEnglishGuideTexts);
    return book.Find(number);
}

}  // namespace tsukimado
