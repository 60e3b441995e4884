#pragma once
// Where Kingo and Sashikomi draw on the table, and what their side panel
// says. The players sit at the top when the human deals and at the bottom
// when a computer player deals (the human among them); the dealer's cards
// lie at the table's other edge. Each seat has a fan of cards and, on the
// edge towards the dealer, a coin and a stack of chips.
#include "games/DealFromDeck.h"
#include "games/SidePanelChoices.h"
#include "games/TableLayout.h"
#include "rules/SeatedHands.h"
#include "util/Language.h"

namespace tsukimado {

namespace seated {

// One side of the table the players may sit on.
struct SeatSide {
    // The point each fan is laid from, by seat count - 1 and seat.
    CardPoint seats[kMaxSeats][kMaxSeats];
    // The rectangle a seat's cards stay in, from that point.
    int rectLeft, rectTop, rectRight, rectBottom;
    // The coin, the first chip and the rectangle of the chips lie above the
    // seat's rectangle (its top plus these) when the human deals, below it
    // (its bottom plus these) otherwise.
    bool marksAbove;
    int coinDy, chipDy, chipsDy;
};
// The human deals: the players at the top, their fans growing upwards and
// to the left.
inline constexpr SeatSide kHumanDeals{
    {{{230, 200}}, {{120, 200}, {340, 200}}, {{80, 200}, {230, 200}, {380, 200}}},
    -80, -152, 67, 80, true, -36, -20, -40};
// A computer player deals: the players at the bottom, fans downwards and to
// the right.
inline constexpr SeatSide kComputerDeals{
    {{{210, 120}}, {{290, 120}, {70, 120}}, {{330, 120}, {180, 120}, {30, 120}}},
    -25, 0, 120, 232, false, 6, 22, 2};
inline constexpr const SeatSide& SideFor(bool humanDeals) { return humanDeals ? kHumanDeals : kComputerDeals; }

// Right of the seat rectangle's left edge: the coin, the chips and their
// rectangle.
inline constexpr int kCoinDx = 50, kChipDx = 80;
inline constexpr int kChipsWidth = 40, kChipsHeight = 40;

// The fan: rows of kSeatFanRow cards kFanStep apart on both axes, each row
// shifted back by the row shift; the newest row stays at the same height,
// lifted by FanLift.
inline constexpr int kSeatFanRow = 4;
inline constexpr int kFanStep = 24;
inline constexpr int kFanRowShiftX = 106;
inline constexpr int kFanRowShiftY = 56;

// The stake prompt's top and first line: to everyone when the human deals,
// to the human otherwise.
inline constexpr int kEveryoneStakesTop = 176, kHumanStakesTop = 166;
inline constexpr const char* kEveryoneStakesText = N_(" 各自の札に");
inline constexpr const char* kHumanStakesText = N_(" 貴方の札に");
// The human's two answer lines under the stake and draw prompts.
inline constexpr ChoiceLines kAnswerLines{.step = 30, .stripX = 515, .stripDy = 0, .stripWidth = 90, .stripHeight = 16};
inline constexpr int kAnswerLinesTop = 260;
inline constexpr const char* kRaiseLine = N_("　　張る(＋１０点)");
inline constexpr const char* kEnoughLine = N_("　　ここまで");

}  // namespace seated

namespace kingo {

// The dealer's n-th card (1-based): the human's along the bottom to the
// right, a computer dealer's along the top to the left.
constexpr CardPoint HumanDealerCardAt(int n) { return {32 * (n + 5), 300}; }
constexpr CardPoint ComputerDealerCardAt(int n) { return {240 - 32 * n, 20}; }

// The human's draw prompt: the question, two small lines, the answers.
inline constexpr Point kDrawQuestion{477, 166};
inline constexpr const char* kDrawQuestionText = N_("札を追加しますか？");
inline constexpr Point kDrawHint{490, 216};  // the second line 20 lower
inline constexpr const char* kDrawHintText[2] = {N_("  １５に近いほど良い"), N_(" 　 札になります")};
inline constexpr const char* kDrawLine = N_("　　もう一枚");

// The human dealer's menu under its question, or the bust notice.
inline constexpr ChoiceLines kMenuLines{.step = 32, .stripX = 516, .stripDy = 0, .stripWidth = 112, .stripHeight = 16};
inline constexpr int kMenuTop = 200;
inline constexpr Point kHeadline{477, 153};  // the menu's question or the bust notice
inline constexpr const char* kBustText = N_("　　　　ブタ　　　　");
inline constexpr Point kBustReason{477, 180};  // small
inline constexpr const char* kBustReasonText = N_("　　１５を超えました　");

}  // namespace kingo

namespace sashikomi {

// The dealer's card k (0-based): the human's along the bottom, a computer
// dealer's along the top, upside down.
constexpr CardPoint HumanDealerCardAt(int k) { return {210 + 50 * k, 300}; }
constexpr CardPoint ComputerDealerCardAt(int k) { return {190 - 50 * k, 20}; }
// What a dealer's exchange saves: its cards and the lift of the one given up.
inline constexpr Box kHumanDealerArea{150, 290, 250, 100};
inline constexpr Box kComputerDealerArea{0, 10, 250, 100};
// Where a card given up lands, beside the dealer's cards (up to 7 pixels
// off at random on each axis).
inline constexpr CardPoint kHumanDealsPile{40, 300};    // inverted
inline constexpr CardPoint kComputerDealsPile{360, 20};

// The exchange panel: its question and the hand's total above the lines
// (a line for each card and one to keep them), from the first line's top.
inline constexpr ChoiceLines kExchangeLines{.step = 30, .stripX = 515, .stripDy = 0, .stripWidth = 90, .stripHeight = 16};
inline constexpr int kPlayerExchangeTop = 220, kDealerExchangeTop = 210;
inline constexpr int kExchangeQuestionX = 477, kExchangeQuestionDy = -54;
inline constexpr const char* kExchangeQuestionText = N_("　札を交換しますか？");
inline constexpr int kExchangeTotalX = 490, kExchangeTotalDy = -30;  // small
inline constexpr const char* kExchangeTotalText = N_("　　札の合計 %1(%2)");
inline constexpr const char* kExchangeCardLine = N_("　　%1の札を交換");
inline constexpr const char* kKeepCardsLine = N_("　　交換しない");
// The card numerals the exchange lines name, for ranks 1 to 10.
inline constexpr std::string_view kNumerals[10] = {N_("一"), N_("二"), N_("三"), N_("四"), N_("五"),
                                                   N_("六"), N_("七"), N_("八"), N_("九"), N_("十")};

// The human dealer's menu under its question; its last line exchanges.
inline constexpr ChoiceLines kMenuLines{.step = 30, .stripX = 516, .stripDy = 0, .stripWidth = 112, .stripHeight = 16};
inline constexpr int kMenuTop = 210;
inline constexpr Point kMenuQuestion{477, 156};
inline constexpr const char* kExchangeLine = N_("　　札を交換");

}  // namespace sashikomi

}  // namespace tsukimado
