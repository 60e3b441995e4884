#pragma once
// Where Oicho-Kabu draws on the table and what its side panel says. Box k
// lies at x = 60 + 100k; the players sit at the top when the human deals
// and at the bottom when a computer player deals, so every item on the
// table has a place for each side.
#include "games/DealFromDeck.h"
#include "games/SidePanelChoices.h"
#include "gfx/GdiTypes.h"
#include "util/Language.h"

namespace tsukimado::oichokabu {

inline constexpr int BoxX(int box) { return 60 + 100 * box; }

struct SideLayout {
    CardPoint boxCard[3];  // box 0's first, second and third card; +100 per box
    bool cardsInverted;    // DrawCardInverted for the boxes' cards
    int markY;             // coin of stack position 0; the marks' rectangle starts here
    int markStep;          // per stack position (negative: upwards)
    int chipOffsetY;       // first chip below the coin's top
    int labelOffsetY;      // call label below the coin's top
    CardPoint dealerCard[3];
    bool dealerInverted;
};

// The human deals: players' coins upwards from y 85, the dealer's cards at
// the bottom.
inline constexpr SideLayout kHumanDeals{
    {{60, 160}, {40, 140}, {20, 120}}, true, 85, -40, 14, 6, {{190, 300}, {240, 300}, {290, 300}}, false};
// A computer player deals: coins downwards from y 284, the dealer's cards
// at the top, upside down.
inline constexpr SideLayout kComputerDeals{
    {{60, 160}, {80, 180}, {100, 200}}, false, 284, 40, 14, 4, {{210, 20}, {160, 20}, {110, 20}}, true};

inline constexpr const SideLayout& LayoutFor(bool humanDeals) { return humanDeals ? kHumanDeals : kComputerDeals; }

inline constexpr CardPoint BoxCardAt(const SideLayout& side, int box, int n) {
    return {side.boxCard[n].x + 100 * box, side.boxCard[n].y};
}
inline constexpr int CoinX(int box) { return 100 * box + 40; }
inline constexpr int ChipX(int box) { return 100 * box + 70; }
inline constexpr int LabelX(int box) { return 100 * box + 102; }
inline constexpr int MarkY(const SideLayout& side, int stack) { return side.markY + side.markStep * stack; }
// The coin, the chips and the call label of one player lie in this height
// from MarkY, across 100 pixels from CoinX.
inline constexpr int kMarkWidth = 100;
inline constexpr int kMarkHeight = 32;
inline constexpr int kCallLabelWidth = 40;

// The choose and plus-ten arrows under the boxes, and the strip they blink in.
inline constexpr int kArrowY = 244;
inline constexpr int kArrowStripLeft = 60, kArrowStripRight = 459, kArrowStripBottom = 280;
// Everything below the boxes when the human stakes, cleared after it.
inline constexpr int kStakeAreaBottom = 399;
// The human's box buttons cover the whole box.
inline constexpr int kBoxButtonY = 160, kBoxButtonWidth = 47, kBoxButtonHeight = 119;
inline constexpr int kBoxButtonValue = 100;  // + box

// --- the side panel -----------------------------------------------------------

// The stake prompt's top and first line (TableLayout's stake prompt), and
// the word over the button that ends the human's stake.
inline constexpr int kStakeTop = 176;
inline constexpr const char* kStakeText = N_("お好みの札に");
inline constexpr const char* kStakeDoneText = N_("終了");

// The human dealer chooses where its first card is taken from: the
// question's two lines, then the choices (the card is the same).
inline constexpr int kFirstCardQuestionX = 490;
inline constexpr int kFirstCardQuestionY[2] = {166, 186};
inline constexpr const char* kFirstCardQuestionText[2] = {N_("胴前が引く札を選ん"), N_("　　 で下さい 　　")};
inline constexpr ChoiceLines kFirstCardLines{.step = 36, .stripX = 515, .stripDy = 0, .stripWidth = 90, .stripHeight = 16};
inline constexpr int kFirstCardLinesTop = 226;
inline constexpr const char* kFirstCardLine[3] = {N_("　　一番上の札"), N_("　　三丁ぎらい"), N_("　　なめ(一番下)")};

// A computer dealer's announcement when it does not take the top card: a
// title and two small lines under it, 20 pixels apart.
struct Announcement {
    const char* title;
    const char* lines[2];
};
inline constexpr Point kAnnouncementAt{490, 176};
inline constexpr Announcement kThirdFromTop{N_("　　三丁ぎらい　"), {N_(" 胴前は上から３枚目"), N_(" 　の札を引きます　")}};
inline constexpr Announcement kFromBottom{N_("　　　なめ 　"), {N_("　胴前は一番下の札"), N_("　　を引きます　")}};

// The third-card prompts: a headline, for a forced answer the reason in two
// small lines, the answers, the sum line and the two cards. The answers
// start higher when there is a choice.
struct ForcedThirdCard {
    Point headline;
    const char* headlineText;
    const char* reason[2];
    const char* answer;
};
inline constexpr int kReasonX = 477;
inline constexpr int kReasonY[2] = {169, 185};
inline constexpr const char* kDrawLine = N_("　　こい(もう一枚)");
inline constexpr const char* kStandLine = N_("　　シモ(いらない)");
inline constexpr ForcedThirdCard kMustDraw{
    {477, 153}, N_(" 　「三太は引き」　 "), {N_("　合計が３以下なので "), N_("　一枚引いてください ")}, kDrawLine};
inline constexpr ForcedThirdCard kMustStand{
    {470, 153}, N_("　「七ケン引きなし」　"), {N_("　合計が７以上なので "), N_("　三枚目は引けません ")}, kStandLine};
inline constexpr Point kChoiceHeadline{490, 153};
inline constexpr const char* kChoiceHeadlineText = N_("もう一枚いりますか");
inline constexpr ChoiceLines kThirdCardLines{.step = 28, .stripX = 516, .stripDy = -2, .stripWidth = 112, .stripHeight = 16};
inline constexpr int kThirdCardChoiceTop = 178, kThirdCardAnswerTop = 206;
inline constexpr Point kSumLine{482, 234};  // small
inline constexpr const char* kSumLineText = N_("　札の合計 %1＋%2=%3(%4)");
inline constexpr CardPoint kPromptCards[2] = {{498, 254}, {558, 254}};

// The human dealer's settlement menu under its question.
inline constexpr Point kMenuQuestion{477, 153};
inline constexpr ChoiceLines kMenuLines{.step = 32, .stripX = 516, .stripDy = 0, .stripWidth = 112, .stripHeight = 16};
inline constexpr int kMenuTop = 200;

// A settlement that takes the box's other players along: two lines in gold,
// then a line for each of them, and "了解" over the button.
inline constexpr int kGroupNoticeX = 473;
inline constexpr int kGroupNoticeY[2] = {165, 182};
inline constexpr const char* kGroupNoticeText[2] = {N_("%1との勝負により"), N_("次の人と勝負になります")};
inline constexpr Point kGroupFirstMember{500, 220};
inline constexpr int kGroupMemberStep = 28;
inline constexpr const char* kGroupMemberText = N_("%1と勝負");
inline constexpr const char* kGroupAgreedText = N_("了解");

}  // namespace tsukimado::oichokabu
