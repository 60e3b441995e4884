#pragma once
// The texts the settlement notice shows for a hand's name: the values and
// special hands padded to 20 Shift-JIS bytes, Oicho-Kabu's three of a kind
// over its rank's short name.
#include <ostream>
#include "util/Language.h"
#include <string>
#include <string_view>
#include <utility>

#include "rules/HandValues.h"

namespace tsukimado {

// The 20-byte (Shift-JIS) names of the values 0 to 15; empty outside.
std::string_view PaddedValueName(int value);
// The short names of the values 0 to 9; empty outside.
std::string_view ShortValueName(int value);
// The short name of a card's rank, 1 to 10. Ranks 1 to 9 take their value's
// name; a 10, which has no value name of its own, is "壱拾(10)".
std::string_view ShortRankName(int rank);
// Oicho-Kabu's three of a kind: "%6sアラシ" over the rank's short name.
std::string ThreeOfAKindName(int rank);

// The special names.
inline constexpr std::string_view kShippinName = N_("　 四一(シッピン) 　");
inline constexpr std::string_view kKuppinName = N_("　 九一(クッピン) 　");
inline constexpr std::string_view kKingoBustName = N_("　　　 ブタ 　　　　");
inline constexpr std::string_view kKingoThreeOfAKindName = N_("　アラシ(３枚同じ)　");
inline constexpr std::string_view kKingoFiveLowName = N_("五下五枚(５枚５以下)");
inline constexpr std::string_view kTwoCardSixteenName = N_("一旦十六(２枚で１６)");

// The text of a hand's name.
std::string HandNameText(const HandName& name);

// A comparison as the settlement shows it: the result and the names' texts.
struct HandComparison {
    int result = 0;
    std::string dealerName;
    std::string playerName;

    HandComparison() = default;
    HandComparison(int r, std::string dealer, std::string player)
        : result(r), dealerName(std::move(dealer)), playerName(std::move(player)) {}
    HandComparison(const HandOutcome& outcome)  // NOLINT: a comparison is shown as its texts
        : HandComparison(outcome.result, HandNameText(outcome.dealerName), HandNameText(outcome.playerName)) {}
};

// A name is its text where a text is expected.
inline bool operator==(const HandName& name, std::string_view text) { return HandNameText(name) == text; }
inline void PrintTo(const HandName& name, std::ostream* os) { *os << HandNameText(name); }

}  // namespace tsukimado
