#pragma once
// The odds engine at the human's prompts: each answer's button and short
// label, and the hint table the Board shows when asked (script/Hint.h).
#include <functional>
#include <string>
#include <vector>

#include "rules/Odds.h"
#include "script/Hint.h"
#include "util/Language.h"

namespace tsukimado {

struct AnswerButton {
    int answer;  // the engine's (rules/Odds.h)
    int value;   // the button's
    std::string label;
};

HintTable HintTableOf(const DecisionOdds& odds, const std::vector<AnswerButton>& buttons);

// The raise offer: one more unit or the stake as it is, each played on by
// the best answer of perUnit (the deal's odds at a stake of one unit).
inline constexpr int kAnswerRaise = 120;
inline constexpr int kAnswerKeepStake = 121;
DecisionOdds RaiseOdds(const DecisionOdds& perUnit, int units);
// Computes the odds only when the hint is asked.
HintSource MakeHint(std::function<DecisionOdds()> compute, std::vector<AnswerButton> buttons);

// Labels of the answers.
inline constexpr const char* kHintDraw = N_("こい");
inline constexpr const char* kHintStand = N_("シモ");
inline constexpr const char* kHintMore = N_("もう一枚");
inline constexpr const char* kHintEnough = N_("ここまで");
inline constexpr const char* kHintThirdCard = N_("三枚目");
inline constexpr const char* kHintRaise = N_("張る");
inline constexpr const char* kHintDone = N_("終了");
inline constexpr const char* kHintBox = N_("%1の札");
inline constexpr const char* kHintSwap = N_("%1を交換");
inline constexpr const char* kHintKeep = N_("交換なし");
inline constexpr const char* kHintExchange = N_("交換へ");

// The coach's lines: how the settlement fell, and the best answer when the
// human's was not it.
inline constexpr const char* kCoachBeats = N_("%1が%2に勝ち");
inline constexpr const char* kCoachDraw = N_("%1と%2で引き分け");
inline constexpr const char* kCoachBest = N_("最善は%1 勝%2％ %3点");
inline constexpr const char* kCoachWasBest = N_("貴方の選択が最善でした");
inline constexpr const char* kCoachHead = N_("コーチ");
inline constexpr const char* kCoachStood = N_("%1で止め、超過は%2/%3枚");

// The last decision the human took and what the engine made of it.
struct CoachNote {
    bool taken = false;
    int chosen = 0;  // the button pressed
    HintTable table;
    std::string detail;  // a line on the position itself, or empty
};

// The coach's lines for one settlement of the human: the hands by their
// shown names (the winner first), then the best answer when it differs.
std::vector<std::string> CoachLines(int dealerResult, const std::string& dealerHand,
                                    const std::string& playerHand, const CoachNote& note);

}  // namespace tsukimado
