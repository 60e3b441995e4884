// The English edition's guide texts, written for a player who has never
// held a deck of kabufuda. Where a picture or a label sits beside a line,
// the English keeps the Japanese line numbers, so that every text stays
// beside what it describes.
#include "guide/GuideTexts.h"

namespace tsukimado {

namespace {

// Body lines beside a section label start with thirteen spaces (65 pixels
// in the Latin face) so that the labels fit at the left.

// --- Chapter 10: the deck -----------------------------------------------------

constexpr const char* kAboutBody =
    "  Kabufuda are Japanese playing cards: a deck of forty cards that\n"
    "bear the numbers one to ten, four cards of each number, and no\n"
    "suits. They are as old as the flower cards (hanafuda), but you do\n"
    "not match pictures: the total of the numbers decides who wins.\n"
    "\n"
    "  The cards are printed in three colours only, black, white and\n"
    "red: bold geometric patterns with few ornaments, plain and strong.\n"
    "\n"
    "  Being so simple, they spread as a tool for gambling and had a\n"
    "poor name; at times making or selling them was even forbidden.\n"
    "\n"
    "  Tsukimado was made so that these games are enjoyed as a wholesome\n"
    "pastime and the tradition lives on. Once you know the rules, take\n"
    "a real deck in your hands and play with your family.\n"
    "  How to read the screen and how to play is shown on the page\n"
    "                                 (click the title to open it).";

constexpr const char* kDeckBody =
    "  A deck has forty cards: the numbers one to ten, four of each.\n"
    "Each card shows its number by its pattern and a Japanese numeral.";

// --- Chapter 11: operating the program and the guide ---------------------

constexpr const char* kControlsBody =
    "             This sign means “pick”. It shows when you choose\n"
    "             a game or a card: click what carries the sign.\n"
    "\n"
    "\n"
    "\n"
    "             Two blinking buttons ask you to choose one of two\n"
    "             answers: click the one you want. Sometimes there\n"
    "             is only one. The panel at the right says what each does.\n"
    "\n"
    "             The other buttons belong to the computer players,\n"
    "             who press them by themselves. While they show,\n"
    "             please wait a moment.";

constexpr const char* kGuideBody =
    "             This button of the title bar opens this guide at any time.\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "             The four tabs at the top right open the rules: from\n"
    "             the left Tsukimado, Kingo, Oicho-Kabu and Sashikomi.\n"
    "\n"
    "\n"
    "             The next-page arrow turns to the chapter's next page.\n"
    "\n"
    "\n"
    "             The previous-page arrow turns back one page.\n"
    "\n"
    "             The Back button returns to the page you saw before.\n"
    "\n"
    "\n"
    "             The Forward button goes again where you came back from.";

// --- Page 0 of the three games: the dealer choice ---------------------------

constexpr const char* kDealerChoiceLabels =
    "Cards\n"
    "\n"
    "Dealer";

constexpr const char* kDealerChoiceBody =
    "             One deck of kabufuda, all forty cards.\n"
    "\n"
    "             One card of each number, one to ten, is laid face down,\n"
    "             and each player draws one.\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "             Whoever draws the lowest number deals first (the dōmae).";

// Sits under the example cards: "seven" under the seven, "three wins" under the three.

constexpr const char* kDealerChoiceExample =
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "                                seven        three wins";

// --- Chapter 20: Kingo ----------------------------------------------------------

constexpr const char* kKingoIntro =
    "  Kingo means fifteen: you bring the total of your cards close to\n"
    "fifteen. Of all kabufuda games it is the most earnest contest.";

constexpr const char* kKingoPlayLabels =
    "Aim\n"
    "\n"
    "Play";

constexpr const char* kKingoPlayBody =
    "             Nearer to fifteen than the dealer wins.\n"
    "\n"
    "             The dealer deals one card to each player and to himself.\n"
    "             From the dealer's right, each player takes cards one by\n"
    "             one to bring the total to between 12 and 15. Above 15 is\n"
    "             “buta” (bust) and loses. From 12 you may stop; at exactly\n"
    "             15 you call “kingo” and stop.\n"
    "\n"
    "             When all players have stopped, the dealer draws last.\n"
    "             With his second card he may first settle with the players\n"
    "             who went bust only, then draw more against the others.\n"
    "\n"
    "             Each game is the dealer against one player; players never\n"
    "             play each other.";

constexpr const char* kKingoScoreLabels =
    "Scoring\n"
    "\n"
    "Dealer\n"
    "\n"
    "\n"
    "Player\n"
    "\n"
    "\n"
    "Both\n"
    "\n"
    "\n"
    "Payout";

constexpr const char* kKingoScoreBody =
    "             A special hand decides the game whatever the total.\n"
    "\n"
    "             If the dealer's two cards are 4 and 1 (shippin) or 9 and 1\n"
    "             (kuppin), he wins unless the player has a hand too.\n"
    "\n"
    "             Five cards all 5 or less (goka gomai), or three alike\n"
    "             (arashi), beat a total of 15.\n"
    "\n"
    "             Two cards making 16 (ittan jūroku) is a hand for dealer\n"
    "             and player alike: it beats 15 but loses to arashi.\n"
    "\n"
    "             Nearer to 15 wins; a tie below 15 goes to the dealer.\n"
    "             A player who wins gets the stake, one who loses pays it;\n"
    "             arashi is paid double, 15 and ittan jūroku triple. The\n"
    "             dealer who wins always takes the stake only.";

// --- Chapter 30: Oicho-Kabu ---------------------------------------------------

constexpr const char* kOichoIntro =
    "  The name comes from the calls of the game: eight is “oicho” and\n"
    "nine is “kabu”. Of all kabufuda games it is the best known, and it\n"
    "is still played all over Japan.";

constexpr const char* kOichoPlayLabels =
    "Aim\n"
    "\n"
    "\n"
    "Play";

constexpr const char* kOichoPlayBody =
    "             Bring the last digit of two or three cards' total near 9;\n"
    "             nearer 9 than the dealer wins.\n"
    "\n"
    "             The dealer lays four cards face up; each player stakes\n"
    "             points on the card he likes. The dealer takes his own card\n"
    "             face down from the top, the third from the top (sanchō\n"
    "             girai) or the bottom (name), then deals one card face down\n"
    "             under each card on the table. Only the last digit counts:\n"
    "             10 counts 0. A 9 is “kabu”, an 8 “oicho”. A player then\n"
    "             asks for a third card, “koi” (one more), or says “shimo”\n"
    "             (no more). With 7 or more no third card is allowed (“seven\n"
    "             draws none”); with 3 or less the player must take one\n"
    "             (“three draws”).";

constexpr const char* kOichoMoreLabels =
    "Play\n"
    "(cont.)";

constexpr const char* kOichoMoreBody =
    "             The dealer takes his second card and looks at his hand.\n"
    "             If he beats some players, he may settle with them first.\n"
    "             Or he draws a third card and then plays all the players\n"
    "             left.";

constexpr const char* kOichoScoreLabels =
    "Scoring\n"
    "\n"
    "Dealer\n"
    "\n"
    "\n"
    "Player\n"
    "\n"
    "Payout";

constexpr const char* kOichoScoreBody =
    "             A special hand decides the game whatever the total.\n"
    "\n"
    "             If the dealer's two cards are 4 and 1 (shippin) or 9 and 1\n"
    "             (kuppin), they beat even a player's 9.\n"
    "\n"
    "             A player's three alike (arashi) beats shippin and kuppin.\n"
    "\n"
    "             Nearer to 9 wins; a tie below 9 is a draw.\n"
    "             A player who wins gets the stake, one who loses pays it.\n"
    "             A win with arashi is paid three times over.";

// --- Chapter 40: Sashikomi ------------------------------------------------------

constexpr const char* kSashikomiIntro =
    "  Sashikomi means “putting in”: one of your three cards is put back\n"
    "and another taken in. It is the simplest of the kabufuda games.";

constexpr const char* kSashikomiPlayLabels =
    "Aim\n"
    "\n"
    "\n"
    "Play";

constexpr const char* kSashikomiPlayBody =
    "             Bring the last digit of three cards' total near 9; nearer\n"
    "             9 than the dealer wins.\n"
    "\n"
    "             The dealer deals three cards to each player and himself.\n"
    "             In turn, each player may throw away one card and get\n"
    "             another in its place, unseen until it comes. There is\n"
    "             one exchange only, and you need not exchange at all.\n"
    "\n"
    "             When the players are done, the dealer exchanges last.\n"
    "             Before that he may first settle with the players his\n"
    "             cards beat, then exchange and play all the others.\n"
    "\n"
    "             Each game is the dealer against one player.";

constexpr const char* kSashikomiScoreLabels =
    "Scoring\n"
    "\n"
    "Dealer\n"
    "\n"
    "\n"
    "Player\n"
    "\n"
    "\n"
    "Payout";

constexpr const char* kSashikomiScoreBody =
    "             The nearer to 9, the stronger the cards.\n"
    "\n"
    "             The dealer has no special hands.\n"
    "\n"
    "\n"
    "             Nor has a player.\n"
    "\n"
    "\n"
    "             Nearer to 9 wins; a tie goes to the dealer.\n"
    "             A player who wins gets the stake; one who loses pays it.";

}  // namespace

const GuideTexts kEnglishGuideTexts{
    .tsukimado = {
        .title = "月窓 Guide",
        .aboutHeading = "About Tsukimado",
        .aboutBody = kAboutBody,
        .aboutLink = "“Playing the Game”",
        .deckHeading = "The Deck",
        .deckBody = kDeckBody,
        .controlsHeading = "Playing the Game",
        .controlsBody = kControlsBody,
        .guideHeading = "Using This Guide",
        .guideBody = kGuideBody,
    },
    .dealerChoice = {
        .labels = kDealerChoiceLabels,
        .body = kDealerChoiceBody,
        .example = kDealerChoiceExample,
    },
    .kingo = {
        .title = "Kingo Guide",
        .heading = "How to Play Kingo",
        .playHeading = "How to Play Kingo",
        .intro = kKingoIntro,
        .playLabels = kKingoPlayLabels,
        .playBody = kKingoPlayBody,
        .moreLabels = nullptr,
        .moreBody = nullptr,
        .scoreLabels = kKingoScoreLabels,
        .scoreBody = kKingoScoreBody,
    },
    .oichoKabu = {
        .title = "Oicho Guide",
        .heading = "How to Play Oicho-Kabu",
        .playHeading = "How to Play Oicho-Kabu",
        .intro = kOichoIntro,
        .playLabels = kOichoPlayLabels,
        .playBody = kOichoPlayBody,
        .moreLabels = kOichoMoreLabels,
        .moreBody = kOichoMoreBody,
        .scoreLabels = kOichoScoreLabels,
        .scoreBody = kOichoScoreBody,
    },
    .sashikomi = {
        .title = "Sashikomi Guide",
        .heading = "How to Play Sashikomi",
        .playHeading = "How to Play Sashikomi",
        .intro = kSashikomiIntro,
        .playLabels = kSashikomiPlayLabels,
        .playBody = kSashikomiPlayBody,
        .moreLabels = nullptr,
        .moreBody = nullptr,
        .scoreLabels = kSashikomiScoreLabels,
        .scoreBody = kSashikomiScoreBody,
    },
};

}  // namespace tsukimado
