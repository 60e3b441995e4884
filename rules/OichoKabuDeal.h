#pragma once
// One deal of Oicho-Kabu as plain data: the four face-up boxes, the dealer's
// cards, who staked on which box and who asked for a box's third card, and
// the rules that read them (the hand a player is valued by, the players on
// one box). Every card is taken from the match's Deck here, in the fixed
// order: box first cards Deck[0..3], the dealer's first Deck[4], box second
// cards Deck[5..8], everything later from the deck position on.
#include <array>
#include <span>

#include "rules/Deck.h"
#include "rules/HandValues.h"
#include "rules/MatchState.h"

namespace tsukimado {

inline constexpr int kOichoKabuBoxes = 4;
inline constexpr int kOichoKabuMaxCards = 3;
// Four boxes of up to three cards and the dealer's three.
inline constexpr int kOichoKabuMaxCardsPerDeal = 15;

// The third-card rule on two cards of value v = (first + second) mod 10,
// shared by players and dealers: v <= 3 must draw ("三太は引き"), v >= 7 must
// stand ("七ケン引きなし"), 4 to 6 may choose.
enum class ThirdCardRule { MustDraw, Choice, MustStand };
ThirdCardRule OichoKabuThirdCardRule(int first, int second);

struct OichoKabuDeal {
    std::array<std::array<int, kOichoKabuMaxCards>, kOichoKabuBoxes> boxes{};
    std::array<int, kOichoKabuBoxes> boxCount{};
    std::array<int, kOichoKabuMaxCards> dealerCards{};
    int dealerCount = 0;
    std::array<int, kPlayerCount> boxOf{};          // -1: not staked
    std::array<int, kPlayerCount> stackPosition{};  // place among the box's players, -1: none
    std::array<int, kOichoKabuBoxes> bettors{};
    std::array<int, kPlayerCount> thirdCard{};  // asked for the box's third card

    // A new deal: every box gets its first card (Deck[box]), nobody has
    // staked, the dealer holds nothing; the deck position is 4.
    void Start(Deck& deck);
    // Deck[4], whichever of the dealer's three ways of taking it was named.
    int TakeDealerFirstCard(Deck& deck);
    // Box k gets Deck[5 + k]; the deck position is 9.
    void TakeBoxSecondCards(Deck& deck);
    // The dealer's next card from the deck position.
    int TakeDealerCard(Deck& deck);

    // The player stakes on box; returns its stack position there.
    int StakeOn(int player, int box);
    // The player asks for its box's third card. The box gets it from the
    // deck only when it has none yet; returns the card dealt, or 0 when the
    // player shares the card that an earlier player on the box drew.
    int AskThirdCard(int player, Deck& deck);

    std::span<const int> Box(int box) const { return {boxes[box].data(), static_cast<std::size_t>(boxCount[box])}; }
    std::span<const int> DealerHand() const {
        return {dealerCards.data(), static_cast<std::size_t>(dealerCount)};
    }
    // The first two cards of a box, summed and taken mod 10.
    int BoxTwoCardValue(int box) const { return (boxes[box][0] + boxes[box][1]) % 10; }
    int DealerTwoCardValue() const { return (dealerCards[0] + dealerCards[1]) % 10; }

    // The player's hand against the dealer's.
    HandOutcome Compare(int player) const;
    // The card a computer dealer reads the player by.
    int VisibleCard(int player) const;
    bool OnSameBox(int a, int b) const { return boxOf[a] >= 0 && boxOf[a] == boxOf[b]; }
};

}  // namespace tsukimado
