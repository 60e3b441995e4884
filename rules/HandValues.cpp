/*
 * Values hands by adding up ranks and compares them without keeping any state. The Oicho-Kabu and
 * Kingo comparisons first work out the special hands and values, then run separate if-chains for
 * the names and for the result. The first matching branch wins, so the order of the branches is
 * the order of precedence between hands. Sashikomi knows no special hands and compares last digits
 * only.
 */
#include "rules/HandValues.h"

#include <algorithm>
#include <array>


namespace tsukimado {
namespace {

constexpr int kKingoBest = 15;

HandName PinName(PinHand pin) { return {pin == PinHand::Kuppin ? HandKind::Kuppin : HandKind::Shippin, 0}; }

constexpr HandName ValueName(int value) { return {HandKind::Value, value}; }
constexpr HandName ThreeOfAKindName(int rank) { return {HandKind::ThreeOfAKind, rank}; }

// Exactly five cards, each 5 or less.
bool IsFiveLowCards(std::span<const int> cards) {
    return cards.size() == 5 && std::all_of(cards.begin(), cards.end(), [](int c) { return c <= 5; });
}

// A Kingo total for the final comparison: 0 when bust.
int KingoScore(std::span<const int> cards) {
    const int total = HandTotal(cards);
    // A two-card 16 scores 0 here as well, so CompareKingo has to settle that hand before it looks
    // at scores.
    return total > kKingoBest ? 0 : total;
}

HandName KingoTotalName(std::span<const int> cards) {
    const int total = HandTotal(cards);
    return total > kKingoBest ? HandName{HandKind::KingoBust, 0} : ValueName(total);
}

}  // namespace

int HandTotal(std::span<const int> cards) {
    int total = 0;
    for (int card : cards) total += card;
    return total;
}

int HandLastDigit(std::span<const int> cards) { return HandTotal(cards) % 10; }

bool IsThreeOfAKind(std::span<const int> cards) {
    return cards.size() == 3 && cards[0] == cards[1] && cards[1] == cards[2];
}

PinHand FindPinHand(std::span<const int> cards) {
    if (cards.size() != 2) return PinHand::None;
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
    return HandTotal(cards) > kKingoBest && !IsTwoCardSixteen(cards);
}

HandOutcome CompareOichoKabu(std::span<const int> dealer, std::span<const int> box,
                                bool tookThirdCard) {
    // Taking the smaller of the two counts keeps first() within the box. Without the third card
    // asked for, a box of 7, 7, 7 counts as 7, 7: value 4 and no three of a kind.
    const std::span<const int> player = box.first(std::min<std::size_t>(box.size(), tookThirdCard ? 3 : 2));
    const bool dealerTriple = IsThreeOfAKind(dealer);
    const bool playerTriple = IsThreeOfAKind(player);
    const PinHand dealerPin = FindPinHand(dealer);
    const int dealerValue = HandLastDigit(dealer);
    const int playerValue = HandLastDigit(player);

    HandOutcome out;
    if (dealerTriple) {
        out.dealerName = ThreeOfAKindName(dealer[0]);
    } else if (dealerPin != PinHand::None) {
        out.dealerName = PinName(dealerPin);
    } else {
        out.dealerName = ValueName(dealerValue);
    }
    // A pin hand counts for the dealer only; a player's 4 and 1 is plain value 5.
    out.playerName = playerTriple ? ThreeOfAKindName(player[0]) : ValueName(playerValue);

    if (dealerTriple) {
        // Between two triples the higher rank wins threefold, and equal ranks are drawn.
        if (!playerTriple || dealer[0] > player[0]) {
            out.result = 3;
        } else {
            out.result = dealer[0] < player[0] ? -3 : 0;
        }
    } else if (playerTriple) {
        // Stands before the pin test, so a player's triple beats the dealer's pin hand too.
        out.result = -3;
    } else if (dealerPin != PinHand::None) {
        // The pin wins whatever the values: 9 and 1 has last digit 0 yet beats a player's 9.
        out.result = 1;
    } else {
        out.result = dealerValue > playerValue ? 1 : dealerValue == playerValue ? 0 : -1;
    }
    return out;
}

HandOutcome CompareKingo(std::span<const int> dealer, std::span<const int> player) {
    const PinHand dealerPin = FindPinHand(dealer);
    const bool dealerSixteen = IsTwoCardSixteen(dealer);
    const bool playerSixteen = IsTwoCardSixteen(player);
    const bool playerTriple = IsThreeOfAKind(player);
    const bool playerFiveLow = IsFiveLowCards(player);
    const int dealerScore = KingoScore(dealer);
    const int playerScore = KingoScore(player);

    HandOutcome out;
    if (dealerPin != PinHand::None) {
        out.dealerName = PinName(dealerPin);
    } else if (dealerSixteen) {
        out.dealerName = {HandKind::TwoCardSixteen, 0};
    } else {
        out.dealerName = KingoTotalName(dealer);
    }
    if (playerTriple) {
        out.playerName = {HandKind::KingoThreeOfAKind, 0};
    } else if (playerSixteen) {
        out.playerName = {HandKind::TwoCardSixteen, 0};
    } else if (playerFiveLow) {
        out.playerName = {HandKind::KingoFiveLow, 0};
    } else {
        out.playerName = KingoTotalName(player);
    }

    // A player's triple comes first and ignores the total: three tens make 30 and still win
    // double, even against the dealer's two-card 16.
    if (playerTriple) {
        out.result = -2;
    } else if (dealerSixteen) {
        out.result = playerSixteen ? 0 : 1;
    } else if (playerSixteen) {
        // The dealer's own 16 is ruled out by now, so this beats a pin hand and a 15 as well.
        out.result = -3;
    } else if (playerFiveLow) {
        // Decided before any total is compared, so 5, 5, 4, 3, 2 wins although it makes 19.
        out.result = -1;
    } else if (dealerPin != PinHand::None) {
        // A dealer's pin hand beats even a player's 15, which would otherwise win threefold in a
        // later branch.
        out.result = 1;
    } else if (dealerScore == kKingoBest) {
        out.result = playerScore == kKingoBest ? 0 : 1;
    } else if (playerScore == kKingoBest) {
        out.result = -3;
    } else {
        // Neither side has 15 here. Equal scores go to the dealer, including 0 against 0 when both
        // are bust; a bust dealer loses to a player's 12.
        out.result = dealerScore >= playerScore ? 1 : -1;
    }
    return out;
}

HandOutcome CompareSashikomi(std::span<const int> dealer, std::span<const int> player) {
    const int dealerValue = HandLastDigit(dealer);
    const int playerValue = HandLastDigit(player);
    HandOutcome out;
    // There is no draw in this game: on equal last digits the dealer wins.
    out.result = dealerValue >= playerValue ? 1 : -1;
    out.dealerName = ValueName(dealerValue);
    out.playerName = ValueName(playerValue);
    return out;
}

}  // namespace tsukimado
