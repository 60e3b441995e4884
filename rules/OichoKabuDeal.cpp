#include "rules/OichoKabuDeal.h"

#include "rules/ComputerPlayers.h"

namespace tsukimado {

ThirdCardRule OichoKabuThirdCardRule(int first, int second) {
    const int value = (first + second) % 10;
    if (value <= 3) return ThirdCardRule::MustDraw;
    if (value >= 7) return ThirdCardRule::MustStand;
    return ThirdCardRule::Choice;
}

void OichoKabuDeal::Start(Deck& deck) {
    *this = OichoKabuDeal{};
    const std::array<int, kOichoKabuBoxes> first = TakeOichoKabuBoxFirstCards(deck);
    for (int k = 0; k < kOichoKabuBoxes; ++k) {
        boxes[k][0] = first[k];
        boxCount[k] = 1;
    }
    // Zero is a valid box, so the zeroed arrays need -1 to mean no stake.
    boxOf.fill(-1);
    stackPosition.fill(-1);
}

int OichoKabuDeal::TakeDealerFirstCard(Deck& deck) {
    dealerCards[0] = TakeOichoKabuDealerFirstCard(deck);
    dealerCount = 1;
    return dealerCards[0];
}

void OichoKabuDeal::TakeBoxSecondCards(Deck& deck) {
    const std::array<int, kOichoKabuBoxes> second = TakeOichoKabuBoxSecondCards(deck);
    for (int k = 0; k < kOichoKabuBoxes; ++k) {
        boxes[k][1] = second[k];
        boxCount[k] = 2;
    }
}

int OichoKabuDeal::TakeDealerCard(Deck& deck) {
    if (dealerCount >= kOichoKabuMaxCards) return kNoCard;
    const int card = deck.TakeNext();
    dealerCards[dealerCount++] = card;
    return card;
}

int OichoKabuDeal::StakeOn(int player, int box) {
    boxOf[player] = box;
    // The old count is the position: the first player on a box gets 0, the second 1.
    stackPosition[player] = bettors[box]++;
    return stackPosition[player];
}

int OichoKabuDeal::AskThirdCard(int player, Deck& deck) {
    const int box = boxOf[player];
    if (box < 0) return kNoCard;
    // Set before the count check, so a player who shares an already drawn card still has the flag
    // that Compare passes on.
    thirdCard[player] = 1;
    if (boxCount[box] != 2) return kNoCard;
    boxes[box][2] = deck.TakeNext();
    boxCount[box] = 3;
    return boxes[box][2];
}

HandOutcome OichoKabuDeal::Compare(int player) const {
    // Box 0 stands in for an unstaked player and keeps the index valid.
    const int box = boxOf[player] < 0 ? 0 : boxOf[player];
    return CompareOichoKabu(DealerHand(), Box(box), thirdCard[player] != 0);
}

int OichoKabuDeal::VisibleCard(int player) const {
    const int box = boxOf[player] < 0 ? 0 : boxOf[player];
    return LastFaceUpCard(Box(box), thirdCard[player] != 0);
}

}  // namespace tsukimado
