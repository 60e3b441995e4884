#pragma once
// How hands are valued and compared in the three games, and which name the
// settlement shows for each hand (as data; games/texts/HandNames.h has the
// texts). Every comparison reads the hands only and
// answers from the dealer's side:
//   +3 dealer wins triple, +1 dealer wins, 0 drawn,
//   -1 player wins, -2 player wins double, -3 player wins triple.
// A hand is a span of exactly the cards held, without empty slots.
#include <span>

namespace tsukimado {

// What a hand is called: a value 0 to 15 (a last digit or a Kingo total),
// three of a kind of a rank (Oicho-Kabu), or one of the special hands.
enum class HandKind { Value, ThreeOfAKind, Shippin, Kuppin, KingoBust, KingoThreeOfAKind, KingoFiveLow, TwoCardSixteen };
struct HandName {
    HandKind kind = HandKind::Value;
    int value = 0;  // the value, or the rank of three of a kind
    friend bool operator==(const HandName&, const HandName&) = default;
};

// A comparison's result and the names of both hands.
struct HandOutcome {
    int result = 0;
    HandName dealerName;
    HandName playerName;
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

// dealer: its two or three cards. box: the player's box, of which the first
// two cards count, and the third only when this player asked for it.
HandOutcome CompareOichoKabu(std::span<const int> dealer, std::span<const int> box,
                                bool tookThirdCard);

HandOutcome CompareKingo(std::span<const int> dealer, std::span<const int> player);

// Both hands of three cards.
HandOutcome CompareSashikomi(std::span<const int> dealer, std::span<const int> player);

}  // namespace tsukimado
