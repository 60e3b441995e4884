// The English edition's guide texts, written for a player who has never
// held a deck of kabufuda. Where a picture or a label sits beside a line,
// the English keeps the Japanese line numbers, so that every text stays
// beside what it describes. Where the Japanese rules leave a case open, the
// English says what this game does (the lot's eight cards, ties, the
// dealer's arashi).
#include "guide/GuideTexts.h"

namespace tsukimado {

namespace {

// Body lines beside a section label start with thirteen spaces (65 pixels
// in the Latin face) so that the labels fit at the left; the glossary's
// meanings start with twenty-six.

// --- Chapter 10: the deck -----------------------------------------------------

constexpr const char* kAboutBody =
    "  Kabufuda are Japanese playing cards, long enjoyed by ordinary\n"
    "people: forty cards that bear the numbers one to ten. Their games are\n"
    "like the flower cards' (hanafuda), but the total of the numbers wins.\n"
    "\n"
    "  The cards are drawn in black, white and red only: bold geometric\n"
    "patterns with few ornaments, plain and strong, never forgotten.\n"
    "\n"
    "  Being so simple, they spread as a tool for gambling and had a poor\n"
    "name; at times making or selling them was even forbidden. Still,\n"
    "their games were handed down all over the country.\n"
    "\n"
    "  Tsukimado was made so that these games live on, enjoyed as a\n"
    "wholesome pastime. Once you know the rules, take a real deck in\n"
    "your hands and play with your family: you will enjoy it.\n"
    "  How to read the screen and play with the mouse is explained in\n"
    "                                 ; you can read it again at any time.";

constexpr const char* kDeckBody =
    "  A deck has forty cards: the numbers one to ten, four of each. A card\n"
    "shows its number by its pattern and by a numeral in kanji (below).";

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
    "             This button in the title bar opens the guide at any time.\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "             The four tabs at the top right open the chapters: from\n"
    "             the left Tsukimado, Kingo, Oicho-Kabu and Sashikomi.\n"
    "\n"
    "\n"
    "             The next-page arrow turns to the next page; it blinks.\n"
    "\n"
    "\n"
    "             The previous-page arrow turns back; page one has none.\n"
    "\n"
    "             The Back button returns to the page you saw before.\n"
    "\n"
    "\n"
    "             The Forward button undoes the last Back.";

// --- Page 0 of the three games: the dealer choice ---------------------------

constexpr const char* kDealerChoiceLabels =
    "Cards\n"
    "\n"
    "Dealer";

constexpr const char* kDealerChoiceBody =
    "             One deck of kabufuda, all forty cards.\n"
    "\n"
    "             Cards are laid face down in a row (eight at this table),\n"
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
    "fifteen. Of all kabufuda games it is the one most like a real duel.";

constexpr const char* kKingoPlayLabels =
    "Aim\n"
    "\n"
    "Play";

constexpr const char* kKingoPlayBody =
    "             Bring your total nearer to fifteen than the dealer's.\n"
    "\n"
    "             The dealer deals one card to each player and one to\n"
    "             himself. From the dealer's right, each player in turn\n"
    "             takes more cards, one at a time, to bring the total to\n"
    "             between 12 and 15. Over 15 is “buta” (bust) and loses.\n"
    "             Below 12 you must draw on; from 12 you may stop, and\n"
    "             at exactly 15 you call “kingo” and take no more.\n"
    "\n"
    "             When all players have stopped, the dealer draws last.\n"
    "             With his second card he may first settle with the\n"
    "             players who went bust, then draw more against the rest.\n"
    "\n"
    "             Every game is the dealer against one player; players\n"
    "             never play each other. The dealer chooses whom he\n"
    "             settles with first.";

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
    "             The dealer's two cards 4 and 1 (shippin) or 9 and 1\n"
    "             (kuppin) win unless the player has a special hand.\n"
    "\n"
    "             Five cards all 5 or less (goka gomai), or three alike\n"
    "             (arashi), beat a total of 15.\n"
    "\n"
    "             Two cards making 16 (ittan jūroku) are a special hand\n"
    "             on either side: they beat 15 but lose to arashi.\n"
    "\n"
    "             Nearer to 15 wins; a tie below 15 goes to the dealer, one\n"
    "             at 15 or 16 is a draw. A player who wins gets his stake,\n"
    "             one who loses pays it; arashi is paid double, 15 and\n"
    "             ittan jūroku triple. A winning dealer takes the stake.";

// --- Chapter 30: Oicho-Kabu ---------------------------------------------------

constexpr const char* kOichoIntro =
    "  The name comes from the calls of the game: eight is “oicho” and\n"
    "nine is “kabu”. Of all kabufuda games it is the best known, and it\n"
    "is still played today.";

constexpr const char* kOichoPlayLabels =
    "Aim\n"
    "\n"
    "\n"
    "Play";

constexpr const char* kOichoPlayBody =
    "             Bring the last digit of two or three cards' total\n"
    "             nearer to 9 than the dealer's.\n"
    "\n"
    "             The dealer lays four cards face up. Each player stakes\n"
    "             points on the card he likes; any number of players\n"
    "             may stake on one card. The dealer takes his own card\n"
    "             face down from the top, the third from the top\n"
    "             (sanchō-girai) or the bottom (name), then deals one card\n"
    "             face down under each card on the table. Only the last\n"
    "             digit counts, and 10 counts as 0: a 9 is “kabu”, an 8\n"
    "             “oicho”. Each player then asks for a third card (“koi”)\n"
    "             or stands (“shimo”). With 7 or more he may not draw\n"
    "             (“seven stands”), with 3 or less he must (“three\n"
    "             draws”), and with 4 to 6 he decides. The third card is\n"
    "             dealt face up, and everyone staked on that card shares it.";

constexpr const char* kOichoMoreLabels =
    "Play\n"
    "(cont.)";

constexpr const char* kOichoMoreBody =
    "             The dealer takes his second card and looks at his hand.\n"
    "             If it beats some players, he may settle with them first.\n"
    "             He may also draw a third card, and then plays all the\n"
    "             players left.";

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
    "             The dealer's two cards 4 and 1 (shippin) or 9 and 1\n"
    "             (kuppin) beat every total, even a player's 9.\n"
    "\n"
    "             A player's three alike (arashi) beats shippin and kuppin.\n"
    "             A dealer's arashi beats all but a higher arashi.\n"
    "             Nearer to 9 wins; a tie is a draw. A player who wins\n"
    "             gets his stake, one who loses pays it. A win with\n"
    "             arashi, the dealer's too, is paid three times over.";

// --- Chapter 40: Sashikomi ------------------------------------------------------

constexpr const char* kSashikomiIntro =
    "  Sashikomi means “putting in”: one of your three cards is put back\n"
    "and another taken in its place. It is the simplest kabufuda game.";

constexpr const char* kSashikomiPlayLabels =
    "Aim\n"
    "\n"
    "\n"
    "Play";

constexpr const char* kSashikomiPlayBody =
    "             Bring the last digit of three cards' total nearer to 9\n"
    "             than the dealer's; 10 counts as 0.\n"
    "\n"
    "             The dealer deals three cards face down to each player\n"
    "             and himself. From the dealer's right, each player may\n"
    "             throw away one card and take another in its place,\n"
    "             unseen until it comes. There is one exchange only, and\n"
    "             you need not exchange if your cards are good enough.\n"
    "\n"
    "             When the players are done, the dealer exchanges last.\n"
    "             Before that he may settle with the players his cards\n"
    "             beat; then he exchanges one card and plays the rest.\n"
    "             Players already settled are not affected by it.\n"
    "\n"
    "             Every game is the dealer against one player; players\n"
    "             never play each other. After each deal the cards are\n"
    "             gathered up for the next.";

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
    "             A player has none either.\n"
    "\n"
    "\n"
    "             Nearer to 9 wins; a tie goes to the dealer.\n"
    "             A player who wins gets his stake; one who loses pays it.";

// --- Chapter 12: the words of the game ---------------------------------------

constexpr const char* kHandWords =
    "Totals\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "Buta\n"
    "\n"
    "\n"
    "Arashi\n"
    "\n"
    "\n"
    "Shippin\n"
    "Kuppin\n"
    "Goka gomai\n"
    "Ittan jūroku";

constexpr const char* kHandMeanings =
    "                          Oicho-Kabu and Sashikomi name a total's last\n"
    "                          digit: 0 Buta, 1 Pin, 2 Nizō, 3 Santa,\n"
    "                          4 Yotsuya, 5 Goke, 6 Roppō, 7 Naki, 8 Oicho\n"
    "                          and 9 Kabu, the best. Kingo names its totals\n"
    "                          10 Ichijū, 11 Ichiichi, 12 Ichini, 13 Ichisan,\n"
    "                          14 Ichiyon and 15 Kingo, the best.\n"
    "                          A last digit of 0 in Oicho-Kabu and\n"
    "                          Sashikomi; in Kingo a total over 15,\n"
    "                          which is bust and loses.\n"
    "                          Three cards of one number (“storm”). It\n"
    "                          beats shippin and kuppin and is paid\n"
    "                          triple in Oicho-Kabu, double in Kingo.\n"
    "                          The dealer's two cards 4 and 1.\n"
    "                          The dealer's two cards 9 and 1.\n"
    "                          Kingo: five cards, each 5 or less.\n"
    "                          Kingo: two cards making 16.";

constexpr const char* kPlayWords =
    "Dōmae\n"
    "Koi\n"
    "Shimo\n"
    "Sanchō-girai\n"
    "\n"
    "Name\n"
    "\n"
    "Points\n"
    "\n"
    "Coins\n"
    "\n"
    "親\n"
    "一 to 十";

constexpr const char* kPlayMeanings =
    "                          The first dealer of a match, chosen by lot.\n"
    "                          Oicho-Kabu: “come”, asking for a third card.\n"
    "                          Oicho-Kabu: “enough”, standing on two cards.\n"
    "                          Oicho-Kabu: the dealer takes his card third\n"
    "                          from the top of the deck.\n"
    "                          Oicho-Kabu: the dealer takes his card from\n"
    "                          the bottom of the deck (said “nah-meh”).\n"
    "                          What is staked and won; a match starts with\n"
    "                          100 points each and lasts twelve deals at most.\n"
    "                          The coins on the table mark the players:\n"
    "                          貴 You, 銀 Ginji, 京 Okyō and 弥 Yahei.\n"
    "                          The dealer's badge (oya, “parent”).\n"
    "                          The numerals on the cards: 一 1, 二 2, 三 3,\n"
    "                          四 4, 五 5, 六 6, 七 7, 八 8, 九 9, 十 10.";

}  // namespace

const GuideTexts kEnglishGuideTexts{
    .tsukimado = {
        .title = "Tsukimado",
        .aboutHeading = "About Tsukimado",
        .aboutBody = kAboutBody,
        .aboutLink = "“Playing the Game”",
        .deckHeading = "The Deck",
        .deckBody = kDeckBody,
        .deckNumbers = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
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
        .title = "Kingo",
        .heading = "Playing Kingo",
        .playHeading = "Playing Kingo",
        .intro = kKingoIntro,
        .playLabels = kKingoPlayLabels,
        .playBody = kKingoPlayBody,
        .moreLabels = nullptr,
        .moreBody = nullptr,
        .scoreLabels = kKingoScoreLabels,
        .scoreBody = kKingoScoreBody,
    },
    .oichoKabu = {
        .title = "Oicho-Kabu",
        .heading = "Playing Oicho-Kabu",
        .playHeading = "Playing Oicho-Kabu",
        .intro = kOichoIntro,
        .playLabels = kOichoPlayLabels,
        .playBody = kOichoPlayBody,
        .moreLabels = kOichoMoreLabels,
        .moreBody = kOichoMoreBody,
        .scoreLabels = kOichoScoreLabels,
        .scoreBody = kOichoScoreBody,
    },
    .sashikomi = {
        .title = "Sashikomi",
        .heading = "Playing Sashikomi",
        .playHeading = "Playing Sashikomi",
        .intro = kSashikomiIntro,
        .playLabels = kSashikomiPlayLabels,
        .playBody = kSashikomiPlayBody,
        .moreLabels = nullptr,
        .moreBody = nullptr,
        .scoreLabels = kSashikomiScoreLabels,
        .scoreBody = kSashikomiScoreBody,
    },
    .glossary = {
        .title = "Tsukimado",
        .heading = "Words of the Game",
        .labels = {kHandWords, kPlayWords},
        .body = {kHandMeanings, kPlayMeanings},
        .link = "“Words of the Game”",
    },
};

}  // namespace tsukimado
