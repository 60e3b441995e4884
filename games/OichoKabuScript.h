#pragma once
// Oicho-Kabu, choice 1 of the title screen: four face-up boxes, the players
// stake on them, ask for a third card, and the dealer settles box by box or
// all at once. The match frame (CardGameScript) runs the match; this class
// plays one deal for the human dealer or for a computer dealer.
#include <memory>

#include "games/CardGameScript.h"
#include "rules/ComputerPlayers.h"
#include "rules/OichoKabuDeal.h"

namespace tsukimado {

class OichoKabuScript : public CardGameScript {
public:
    explicit OichoKabuScript(BoardCommands& commands) : CardGameScript(commands, kOichoKabuGame) {}

    const OichoKabuDeal& Deal() const { return deal_; }

protected:
    void PlayDeal() override;
    HandComparison CompareHand(int player) override { return deal_.Compare(player); }
    void RevealHand(int player) override;
    void ClearStakeMarks(int player) override;
    std::vector<int> ShownHand(int player) const override;

    // The human dealer's choice panel: a line for every player still to
    // settle, and the third card while the dealer holds two cards under 7.
    // Returns the value of the chosen line, or 0 when nobody is left.
    int DealerMenu();
    // The human dealer settles with o and every other player on o's box.
    void SettleGroup(int o);

private:
    // Steps of the deal, in order.
    void DealFirstCards();
    void StakeComputerPlayers();
    void StakeHuman();
    void TakeDealerFirstCard();
    void DealSecondCards();
    void ComputerThirdCards();
    void HumanThirdCard();
    // The rule for the dealer's third card, by its first two.
    ThirdCardRule DealerThirdCardRule() const;
    void HumanDealerSecondCard();
    void HumanDealerSettles();
    void ComputerDealerPlays();

    // A card shown at the deck (back or face) and then at its place.
    void DealBack(bool backInvertedAtDeck, int x, int y, bool inverted, int index);
    void DealFace(int card, int x, int y, bool inverted);
    // A player's coin and chips where its box and stack position put them.
    void DrawStake(int player);
    void DrawCallLabelFor(int player);
    // The box's third card dealt face up, when the player drew one.
    void DealBoxThirdCard(int player, int card);
    // The dealer's third card, dealt face down; turned at once when turn.
    void DealDealerThirdCard(bool turn);
    // The prompt for a two-card value v, with the sum line and the two
    // cards (backs when hidden), shown; bit is the answer button of the
    // one-line prompts (A for the human, the self-advancing one for a
    // computer).
    SidePanelChoices ShowThirdCardPrompt(int first, int second, int bit, bool hidden);
    // The computer dealer turns its cards face up, once.
    void RevealDealerCards();
    // Settles player, and then every other player still to settle on its box.
    void SettleWithBox(int player);

    OichoKabuDeal deal_;
    bool dealerRevealed_ = false;
};

// Makes choice 1 of the title screen start Oicho-Kabu.
void RegisterOichoKabuScript(GameRegistry& games);

}  // namespace tsukimado
