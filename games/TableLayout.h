#pragma once
// Where the match frame the three games share draws and what it says: the
// table left of x 460 with the first-dealer lot, and the side panel at the
// right with the game's title and the copyright at its foot, the scoreboard
// at its top and between them the text area of the deal title, the deal's
// cards, the menus and the notices, with "次へ" and its button at the
// bottom.
#include <array>

#include "gfx/GdiTypes.h"
#include "rules/MatchState.h"
#include "script/ButtonKinds.h"
#include "util/Language.h"

namespace tsukimado {

// A rectangle by its corner and size, as the commands ending in WH take it.
struct Box {
    int x, y, width, height;
};

// Colour indices of the Board's colour table that the frame uses.
inline constexpr int kBlack = 0;
inline constexpr int kRed = 2;
inline constexpr int kGold = 3;
inline constexpr int kCream = 4;
inline constexpr int kWhite = 8;
inline constexpr int kFrameColour = 13;

// --- the table ---------------------------------------------------------------
// Everything left of the side panel but the outermost pixels.
inline constexpr Rect kPlayArea{1, 1, 459, 399};

// The first-dealer lot: eight face-down cards in a row, each player's coin
// under the card it drew, the prompt above them, and once every card is
// turned, the dealer's name on the prompt's line. Both texts are drawn in
// gold over their shadow one pixel to the right and one down.
constexpr int LotX(int i) { return 24 + 52 * i; }
inline constexpr int kLotY = 176;
inline constexpr int kLotMarkDx = 8, kLotMarkY = 261;
inline constexpr Rect kUnderLot{1, 261, 459, 399};  // cleared as the lot is laid
inline constexpr Rect kLotMarks{1, 261, 459, 300};  // cleared before the coins
inline constexpr Point kLotPrompt{120, 112};
inline constexpr const char* kLotPromptText = N_("親(胴前)を決めますので一枚引いてください。");
inline constexpr Rect kPromptLine{1, 112, 459, 170};
inline constexpr Point kDealerChosen{180, 112};
inline constexpr const char* kDealerChosenText = N_("%1が親(胴前)です。");

// --- the side panel ------------------------------------------------------------
inline constexpr Point kGameTitleAt{510, 352};
inline constexpr Point kCopyrightAt{480, 374};  // small

// The scoreboard: each player's name and the unit after its points, the
// black box the points are drawn in, and the right edge of the number
// (full-width digits kNumberStep apart).
struct ScoreboardPlace {
    int nameX, nameY, unitX, unitY, boxX, numberRight;
};
inline constexpr std::array<ScoreboardPlace, kPlayerCount> kScoreboard = {{
    {490, 85, 535, 96, 472, 533},
    {572, 85, 615, 96, 554, 613},
    {490, 112, 535, 123, 472, 533},
    {572, 112, 615, 123, 554, 613},
}};
inline constexpr int kNumberRowY[kPlayerCount] = {96, 96, 123, 123};
inline constexpr int kNumberBoxWidth = 58;
inline constexpr int kNumberBoxHeight = 12;
inline constexpr int kNumberStep = 10;

// The English edition's score boxes: Latin names reach below the line and
// Latin digits have widths of their own, so each box's inside is cleared
// and the name and the points are centred on a line each. The box holds no
// unit: a descender of it would reach the frame.
inline constexpr std::array<Rect, kPlayerCount> kScoreBoxInside = {{
    {472, 85, 547, 109},
    {554, 85, 629, 109},
    {472, 112, 547, 136},
    {554, 112, 629, 136},
}};
inline constexpr int kScoreBoxNameDy = -1, kScoreBoxPointsDy = 12;

// The side panel's text area that settlements and notices clear.
inline constexpr int kTextAreaLeft = 471, kTextAreaTop = 147, kTextAreaRight = 626, kTextAreaBottom = 333;

// The deal's title, and the four cards of its rank in a framed row below.
inline constexpr Point kDealTitle{512, 176};
inline constexpr std::array<int, 4> kDealCardX = {485, 513, 541, 569};
inline constexpr int kDealCardY = 232;
inline constexpr int kDealCardFrameWidth = 46, kDealCardFrameHeight = 78;

// "次へ" above its button at the foot of the text area. The games' own
// one-word answers ("終了", "了解", Kingo's "次へ") stand four pixels
// higher over the same button.
inline constexpr Point kNext{530, 284};
inline constexpr Point kAnswerWord{530, 280};
inline constexpr Point kAnswerButton{528, 300};
inline constexpr const char* kNextText = N_("次へ");

// A new bankrupt: the name's line.
inline constexpr Point kBankruptLine{472, 165};
inline constexpr const char* kBankruptText = N_("%1は破産しました");
// The passing of the deal: three lines, the new dealer's name in the middle.
inline constexpr int kDealerChangeX = 477;
inline constexpr int kDealerChangeY[3] = {165, 200, 220};
inline constexpr const char* kDealerChangeText[3] = {N_("　 胴前の交代です 　"), N_("　　%1は　　"),
                                                     N_("　胴前になりました　")};

// The stake prompt from its top: the game's first line and the second in
// gold, then the limit in two small lines.
inline constexpr int kStakePromptX = 510, kStakeLimitX = 490;
inline constexpr int kStakePromptDy[2] = {0, 20}, kStakeLimitDy[2] = {50, 70};
inline constexpr const char* kStakePromptEnd = N_("張って下さい");
inline constexpr const char* kStakeLimitText[2] = {N_("  最高３０点まで賭け"), N_(" 　　 られます")};

// The human dealer's question over its settlement menu.
inline constexpr const char* kDealerMenuQuestion = N_("　 勝負しますか？　 ");

// Each further chip of a stake lies this much higher.
inline constexpr int kChipStep = 6;

// The human dealer's settlement menu: a line for each computer player, and
// the line for the dealer's next card.
struct DealerMenuLine {
    int player;
    const char* text;
    int value;
};
inline constexpr DealerMenuLine kDealerMenuLines[] = {
    {1, N_("　　銀次と勝負"), kButtonA},
    {2, N_("　　お京さんと勝負"), kButtonB},
    {3, N_("　　弥平と勝負"), kButtonC},
};
inline constexpr const char* kDealerDrawLine = N_("　　三枚目を引く");
// Spoken at the end of a match, before the final scores.
inline constexpr const char* kMatchOverText = N_("勝負はここまでです");

}  // namespace tsukimado
