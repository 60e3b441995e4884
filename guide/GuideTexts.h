#pragma once
// The texts of the guide's pages, one set for each edition; the page table
// (guide/GuidePages.cpp) places them with the same rectangles, pictures,
// cards and links in both editions.
namespace tsukimado {

struct GuideTexts {
    // Chapters 10 and 11: the program, its deck, its controls and the guide's.
    struct Tsukimado {
        const char* title;
        const char* aboutHeading;
        const char* aboutBody;
        const char* aboutLink;  // the link to the controls, over a blank stretch of aboutBody
        const char* deckHeading;
        const char* deckBody;
        const char* deckNumbers[10];  // under the deck picture's ten numbers, or null
        const char* controlsHeading;
        const char* controlsBody;
        const char* guideHeading;
        const char* guideBody;
    };
    // Page 0 of every game: how the first dealer is chosen, with the row of cards.
    struct DealerChoice {
        const char* labels;
        const char* body;
        const char* example;  // under the example cards
    };
    // A game's chapter: its introduction above the dealer choice, how it is
    // played, and its scoring. Oicho-Kabu's play runs onto a page of its own.
    struct Game {
        const char* title;
        const char* heading;
        const char* playHeading;  // page 1's heading
        const char* intro;
        const char* playLabels;
        const char* playBody;
        const char* moreLabels;  // the continued play (Oicho-Kabu only)
        const char* moreBody;
        const char* scoreLabels;
        const char* scoreBody;
    };
    // The words of the game and of its pictures, over two pages, with a link
    // to them under each game's scoring; null where an edition needs none.
    struct Glossary {
        const char* title;
        const char* heading;
        const char* labels[2];
        const char* body[2];
        const char* link;
    };

    Tsukimado tsukimado;
    DealerChoice dealerChoice;
    Game kingo;
    Game oichoKabu;
    Game sashikomi;
    Glossary glossary;
};

extern const GuideTexts kJapaneseGuideTexts;
extern const GuideTexts kEnglishGuideTexts;

}  // namespace tsukimado
