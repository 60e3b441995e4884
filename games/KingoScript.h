#pragma once
// Kingo, choice 2 of the title screen: each player who is not the dealer
// has a seat with one face-down card, stakes on it and draws face-up cards
// towards 15 without going over; then the dealer draws and settles. The
// match frame runs the match; this class plays one deal for the human
// dealer or for a computer dealer.
#include "games/SeatedGameScript.h"

namespace tsukimado {

class KingoScript : public SeatedGameScript {
public:
    explicit KingoScript(BoardCommands& commands) : SeatedGameScript(commands, kKingoGame) {}

protected:
    void PlayDeal() override;
    HandComparison CompareHand(int player) override;
    std::function<DecisionOdds()> HumanDealPerUnit() const override;
    int SpokenTotal(std::span<const int> cards) const override;

    // The human dealer's choice panel: the bust notice (-1) over 15,
    // otherwise a line for every player still to settle and one for
    // another card. Returns the value chosen, or 0 when nobody is left.
    int DealerMenu();

private:
    void DealFirstCards();
    // The players' cards, in the turn order of who deals.
    void PlayersDraw();
    // A computer player draws by the rule until it stops.
    void ComputerPlayerDraws(int player);
    // The human's 30-second offer of another card.
    void HumanDraws();
    // The seat's next card from the deck: shown at the deck as a back, or
    // flipped face up there; at the seat face up, or the whole seat redrawn
    // when a new row starts (card 0 face up or not).
    // Returns the card dealt.
    int DealSeatCard(int seat, bool flipAtDeck, bool firstFaceUp);
    // A seat that stopped at 15 or more is shown face up, except a
    // two-card 16, whose first card stays hidden.
    void ShowStoppedSeat(int seat);

    void HumanDealerPlays();
    void HumanDealerTakesCard();
    void ComputerDealerPlays();
    // Deals the dealer's next card face down to its place.
    void DealDealerCard();
    void ShowComputerDealerCards();
    void SettleIfWaiting(int player);
};

// Makes choice 2 of the title screen start Kingo.
void RegisterKingoScript(GameRegistry& games);

}  // namespace tsukimado
