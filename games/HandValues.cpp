/*
 * Evaluates hands and compares the dealer's with a player's, with one Compare function for each
 * game. Each reduces both hands to values, and to flags where special hands count, then sets the
 * two names and the result. A positive result favours the dealer, a negative one the player, and 0
 * is a tie. Where special hands count, the first matching case decides, so the order of the tests
 * is part of the rules. No state is kept between calls.
 */
#include "games/HandValues.h"

#include <algorithm>
#include <array>

#include "util/ShiftJis.h"

namespace tsukimado {
namespace {

constexpr std::array<std::string_view, 16> kPaddedValueNames = {
    "　　　ブタ(0) 　　　",
    "　　　ピン(1) 　　　",
    "　　　ニゾウ(2) 　　",
    "　　　三太(3) 　　　",
    "　　　四谷(4) 　　　",
    "　　　後家(5) 　　　",
    "　　　六法(6) 　　　",
    "　　　泣き(7) 　　　",
    "　　オイチョ(8) 　　",
    "　　　カブ(9) 　　　",
    "　　　壱拾(10)　　　",
    "　　　壱壱(11)　　　",
    "　　　壱弐(12)　　　",
    "　　　壱参(13)　　　",
    "　　　壱四(14)　　　",
    "　　 キンゴ(15) 　　",
};

constexpr std::array<std::string_view, 10> kShortValueNames = {
    "ブタ(0)", "ピン(1)", "ニゾウ(2)", "三太(3)", "四谷(4)",
    "後家(5)", "六法(6)", "泣き(7)", "オイチョ(8)", "カブ(9)",
};

constexpr std::string_view kShortTenName = "壱拾(10)";

// The highest total that is not bust. The two-card sixteen is the one hand above it that is
// handled apart.
constexpr int kKingoBest = 15;

std::string_view PinName(PinHand pin) {
    return pin == PinHand::Kuppin ? kKuppinName : kShippinName;
}

// Exactly five cards, each 5 or less.
bool IsFiveLowCards(std::span<const int> cards) {
    return cards.size() == 5 && std::all_of(cards.begin(), cards.end(), [](int c) { return c <= 5; });
}

// A Kingo total for the final comparison: 0 when bust.
int KingoScore(std::span<const int> cards) {
    const int total = HandTotal(cards);
    // A two-card sixteen also scores 0 here, so CompareKingo must settle that hand before it looks
    // at scores.
    return total > kKingoBest ? 0 : total;
}

std::string_view KingoTotalName(std::span<const int> cards) {
    const int total = HandTotal(cards);
    return total > kKingoBest ? kKingoBustName : PaddedValueName(total);
}

}  // namespace

int HandTotal(std::span<const int> cards) {
    int total = 0;
    for (int card : cards) total += card;
    return total;
}

int HandLastDigit(std::span<const int> cards) { return HandTotal(cards) % 10; }

bool IsThreeOfAKind(std::span<const int> cards) {
    // The size test comes first because it guards the three indexes.
    return cards.size() == 3 && cards[0] == cards[1] && cards[1] == cards[2];
}

PinHand FindPinHand(std::span<const int> cards) {
    if (cards.size() != 2) return PinHand::None;
    // Ordering the pair makes the order of the cards irrelevant: 9 then 1 gives low 1 and high 9,
    // a Kuppin just as 1 then 9 does.
    const int low = std::min(cards[0], cards[1]);
    const int high = std::max(cards[0], cards[1]);
    if (low != 1) return PinHand::None;
    if (high == 4) return PinHand::Shippin;
    if (high == 9) return PinHand::Kuppin;
    return PinHand::None;
}

bool IsTwoCardSixteen(std::span<const int> cards) {
    return cards.size() == 2 && HandTotal(cards) == 16;
}

bool IsKingoBust(std::span<const int> cards) {
    // 10 and 6 make sixteen in two cards and are not bust; 10, 5 and 1 make the same total in
    // three and are.
    return HandTotal(cards) > kKingoBest && !IsTwoCardSixteen(cards);
}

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
    return AlignRightShiftJis(ShortRankName(rank), 6) + "アラシ";
}

HandComparison CompareOichoKabu(std::span<const int> dealer, std::span<const int> box,
                                bool tookThirdCard) {
    // A third card in the box counts only if it was taken: 4, 5, 8 without it is 4 and 5, worth 9
    // instead of 7. The min keeps first() within a box that holds fewer cards.
    const std::span<const int> player = box.first(std::min<std::size_t>(box.size(), tookThirdCard ? 3 : 2));
    const bool dealerTriple = IsThreeOfAKind(dealer);
    const bool playerTriple = IsThreeOfAKind(player);
    const PinHand dealerPin = FindPinHand(dealer);
    const int dealerValue = HandLastDigit(dealer);
    const int playerValue = HandLastDigit(player);

    HandComparison out;
    if (dealerTriple) {
        out.dealerName = ThreeOfAKindName(dealer[0]);
    } else if (dealerPin != PinHand::None) {
        out.dealerName = PinName(dealerPin);
    } else {
        out.dealerName = PaddedValueName(dealerValue);
    }
    out.playerName = playerTriple ? ThreeOfAKindName(player[0]) : std::string(PaddedValueName(playerValue));

    if (dealerTriple) {
        // Between two threes of a kind the higher rank wins: dealer 7s against player 3s give 3,
        // the reverse gives -3, equal ranks 0.
        if (!playerTriple || dealer[0] > player[0]) {
            out.result = 3;
        } else {
            out.result = dealer[0] < player[0] ? -3 : 0;
        }
    } else if (playerTriple) {
        out.result = -3;
    } else if (dealerPin != PinHand::None) {
        // Only the dealer's pair is tested for a pin, so a player's 1 and 9 count as plain 0. The
        // dealer's pin beats any plain value, even 9.
        out.result = 1;
    } else {
        out.result = dealerValue > playerValue ? 1 : dealerValue == playerValue ? 0 : -1;
    }
    return out;
}

HandComparison CompareKingo(std::span<const int> dealer, std::span<const int> player) {
    const PinHand dealerPin = FindPinHand(dealer);
    const bool dealerSixteen = IsTwoCardSixteen(dealer);
    const bool playerSixteen = IsTwoCardSixteen(player);
    const bool playerTriple = IsThreeOfAKind(player);
    const bool playerFiveLow = IsFiveLowCards(player);
    const int dealerScore = KingoScore(dealer);
    const int playerScore = KingoScore(player);

    HandComparison out;
    if (dealerPin != PinHand::None) {
        out.dealerName = PinName(dealerPin);
    } else if (dealerSixteen) {
        out.dealerName = kTwoCardSixteenName;
    } else {
        out.dealerName = KingoTotalName(dealer);
    }
    if (playerTriple) {
        out.playerName = kKingoThreeOfAKindName;
    } else if (playerSixteen) {
        out.playerName = kTwoCardSixteenName;
    } else if (playerFiveLow) {
        out.playerName = kKingoFiveLowName;
    } else {
        out.playerName = KingoTotalName(player);
    }

    // The player's three of a kind comes before everything the dealer may hold. Three 6s total 18,
    // which would score as bust further down, yet they win here with -2.
    if (playerTriple) {
        out.result = -2;
    } else if (dealerSixteen) {
        out.result = playerSixteen ? 0 : 1;
    } else if (playerSixteen) {
        // Must stay above the score tests, where this hand would count as 0 and lose.
        out.result = -3;
    } else if (playerFiveLow) {
        // Five low cards win whatever their total: five 5s make 25 and still give -1, even against
        // a dealer's pin or 15.
        out.result = -1;
    } else if (dealerPin != PinHand::None) {
        // A dealer's 1 and 4 total only 5 but beat a player's 15, because the pin is tested before
        // the scores.
        out.result = 1;
    } else if (dealerScore == kKingoBest) {
        out.result = playerScore == kKingoBest ? 0 : 1;
    } else if (playerScore == kKingoBest) {
        out.result = -3;
    } else {
        // Equal scores go to the dealer, and so does a double bust, since 0 >= 0 gives 1. A bust
        // dealer against a player's 12 gives -1.
        out.result = dealerScore >= playerScore ? 1 : -1;
    }
    return out;
}

HandComparison CompareSashikomi(std::span<const int> dealer, std::span<const int> player) {
    const int dealerValue = HandLastDigit(dealer);
    const int playerValue = HandLastDigit(player);
    HandComparison out;
    // There is no tie in this game: totals of 7 and 17 both count as 7, and the dealer wins with
    // 1.
    out.result = dealerValue >= playerValue ? 1 : -1;
    out.dealerName = PaddedValueName(dealerValue);
    out.playerName = PaddedValueName(playerValue);
    return out;
}

}  // namespace tsukimado
