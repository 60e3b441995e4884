#pragma once
// How hands are valued and compared in the three games, and the names the
// settlement shows for them. Every comparison reads the hands only and
// answers from the dealer's side:
//   +3 dealer wins triple, +1 dealer wins, 0 drawn,
//   -1 player wins, -2 player wins double, -3 player wins triple.
// A hand is a span of exactly the cards held, without empty slots.
#include <span>
#include <string>
#include <string_view>

namespace tsukimado {

struct HandComparison {
    int result = 0;
    std::string dealerName;
    std::string playerName;
};

// Plain sum of the ranks, and its last digit (a 10 adds nothing to it).
int HandTotal(std::span<const int> cards);
int HandLastDigit(std::span<const int> cards);

// Exactly three cards, all of one rank.
bool IsThreeOfAKind(std::span<const int> cards);

// Exactly two cards, 4 and 1 (shippin) or 9 and 1 (kuppin), either order.
enum class PinHand { None, Shippin, Kuppin };
PinHand FindPinHand(std::span<const int> cards);
inline bool IsPinHand(std::span<const int> cards) { return FindPinHand(cards) != PinHand::None; }

// Kingo: exactly two cards making 16 (not bust), and over 15 otherwise.
bool IsTwoCardSixteen(std::span<const int> cards);
bool IsKingoBust(std::span<const int> cards);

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
inline constexpr std::string_view kShippinName = "　 四一(シッピン) 　";
inline constexpr std::string_view kKuppinName = "　 九一(クッピン) 　";
inline constexpr std::string_view kKingoBustName = "　　　 ブタ 　　　　";
inline constexpr std::string_view kKingoThreeOfAKindName = "　アラシ(３枚同じ)　";
inline constexpr std::string_view kKingoFiveLowName = "五下五枚(５枚５以下)";
inline constexpr std::string_view kTwoCardSixteenName = "一旦十六(２枚で１６)";

// dealer: its two or three cards. box: the player's box, of which the first
// two cards count, and the third only when this player asked for it.
HandComparison CompareOichoKabu(std::span<const int> dealer, std::span<const int> box,
                                bool tookThirdCard);

HandComparison CompareKingo(std::span<const int> dealer, std::span<const int> player);

// Both hands of three cards.
HandComparison CompareSashikomi(std::span<const int> dealer, std::span<const int> player);

}  // namespace tsukimado
