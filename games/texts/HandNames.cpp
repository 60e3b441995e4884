#include "games/texts/HandNames.h"

#include <array>

#include "util/Language.h"
#include "util/ShiftJis.h"

namespace tsukimado {
namespace {

constexpr std::array<std::string_view, 16> kPaddedValueNames = {
    N_("　　　ブタ(0) 　　　"),
    N_("　　　ピン(1) 　　　"),
    N_("　　　ニゾウ(2) 　　"),
    N_("　　　三太(3) 　　　"),
    N_("　　　四谷(4) 　　　"),
    N_("　　　後家(5) 　　　"),
    N_("　　　六法(6) 　　　"),
    N_("　　　泣き(7) 　　　"),
    N_("　　オイチョ(8) 　　"),
    N_("　　　カブ(9) 　　　"),
    N_("　　　壱拾(10)　　　"),
    N_("　　　壱壱(11)　　　"),
    N_("　　　壱弐(12)　　　"),
    N_("　　　壱参(13)　　　"),
    N_("　　　壱四(14)　　　"),
    N_("　　 キンゴ(15) 　　"),
};

constexpr std::array<std::string_view, 10> kShortValueNames = {
    "ブタ(0)", "ピン(1)", "ニゾウ(2)", "三太(3)", "四谷(4)",
    "後家(5)", "六法(6)", "泣き(7)", "オイチョ(8)", "カブ(9)",
};

constexpr std::string_view kShortTenName = "壱拾(10)";

}  // namespace

std::string_view PaddedValueName(int value) {
    if (value < 0 || value >= static_cast<int>(kPaddedValueNames.size())) return {};
    return kPaddedValueNames[value];
}

std::string_view ShortValueName(int value) {
    if (value < 0 || value >= static_cast<int>(kShortValueNames.size())) return {};
    return kShortValueNames[value];
}

std::string_view ShortRankName(int rank) {
    if (rank == 10) return kShortTenName;
    if (rank < 1 || rank > 9) return {};
    return kShortValueNames[rank];
}

std::string ThreeOfAKindName(int rank) {
    // The English name says the rank by its number: "Arashi (three 7s)".
    const std::string rankText = EnglishEdition() ? std::to_string(rank) : AlignRightShiftJis(ShortRankName(rank), 6);
    return FormatText(Tr("%1アラシ"), {rankText});
}

std::string HandNameText(const HandName& name) {
    switch (name.kind) {
        case HandKind::Value: return std::string(PaddedValueName(name.value));
        case HandKind::ThreeOfAKind: return ThreeOfAKindName(name.value);
        case HandKind::Shippin: return std::string(kShippinName);
        case HandKind::Kuppin: return std::string(kKuppinName);
        case HandKind::KingoBust: return std::string(kKingoBustName);
        case HandKind::KingoThreeOfAKind: return std::string(kKingoThreeOfAKindName);
        case HandKind::KingoFiveLow: return std::string(kKingoFiveLowName);
        case HandKind::TwoCardSixteen: return std::string(kTwoCardSixteenName);
    }
    return {};
}

}  // namespace tsukimado
