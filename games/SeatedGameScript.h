#pragma once
// Kingo and Sashikomi on the match frame: the part the two games' scripts
// share: the deal's opening and rounds, the turn order, seats drawn, staked
// on and cleared at a settlement.
#include <functional>
#include <span>
#include <vector>

#include "games/CardGameScript.h"
#include "games/KingoSeats.h"
#include "games/SidePanelChoices.h"

namespace tsukimado {

// Kingo and Sashikomi on the match frame: seats dealt, drawn, staked on and
// cleared alike.
class SeatedGameScript : public CardGameScript {
public:
    using CardGameScript::CardGameScript;

    const KingoSeats& Seats() const { return seats_; }

protected:
    // The human's deal from what its seat sees now, at a stake of one unit
    // (for the raise offer's hint): a copy the hint may count later.
    virtual std::function<DecisionOdds()> HumanDealPerUnit() const = 0;

    // The player's whole seat face up.
    void RevealHand(int player) override;
    // The chips go.
    void ClearStakeMarks(int player) override;
    std::vector<int> ShownHand(int player) const override;

    // Assigns the seats of this deal and draws each seated player's coin.
    void SeatPlayers();
    // Card i of a seat face up or as its back (upright when a computer
    // player deals, inverted when the human does). Slots that hold no rank
    // are skipped.
    void DrawSeatCard(int seat, int i, bool faceUp);
    // Card 0 with one face flag and the others with another; with restore,
    // the seat's rectangle is cleared first (the fan moved).
    void DrawSeat(int seat, bool firstFaceUp, bool othersFaceUp, bool restore);
    // The stakes of a deal, through the closing SlidePanelIn.
    void PlayStakes();
    // The opening of a deal: the deck, the deal's cards in the panel, the
    // seats, dealCards, the pause to look at them, then the stakes.
    void DealAndStake(const std::function<void()>& dealCards);
    // A back dealt to the dealer's place at `at`: upright for the human
    // dealer, inverted for a computer dealer.
    void DealDealerBack(CardPoint at);
    // Card i to every seat (face up to the human alone, who sits at the
    // bottom when a computer deals), then a back to the dealer at `dealerAt`.
    void DealRound(int i, CardPoint dealerAt);
    // The players' turns: 1, 2, 3 when the human deals, from the dealer's
    // left otherwise, each who plays by humanTurn or computerTurn.
    void PlayersInTurn(const std::function<void()>& humanTurn,
                       const std::function<void(int player)>& computerTurn);
    // The comparison by `compare` of the player's seat (no cards when it
    // has none) with the dealer's hand.
    HandComparison CompareSeat(int player,
                               HandOutcome (*compare)(std::span<const int> dealer, std::span<const int> player)) const;

    // The human's two answer lines, A above B, shown and blinking.
    SidePanelChoices AddAnswerLines(const char* a, const char* b);

    KingoSeats seats_;

private:
    void DrawSeatStake(int player);
    void StakeHumanOnSeat();
};

}  // namespace tsukimado
