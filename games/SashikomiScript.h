#pragma once
// Sashikomi, choice 3 of the title screen: every hand, the dealer's
// included, gets three cards; each player stakes, may exchange one card for
// the next card of the deck, and is settled on the last digit of its total
// against the dealer's (ties go to the dealer). The seats are Kingo's; the
// match frame runs the match and this class plays one deal.
#include <array>
#include <optional>
#include <string_view>

#include "games/SeatedGameScript.h"
#include "rules/SeatViews.h"

namespace tsukimado {

inline constexpr int kSashikomiCards = 3;

// "一" to "十" for the ranks 1 to 10; empty outside.
std::string_view CardNumeral(int rank);

class SashikomiScript : public SeatedGameScript {
public:
    explicit SashikomiScript(BoardCommands& commands) : SeatedGameScript(commands, kSashikomiGame) {}

    // The card (0 to 2) the player, or the dealer, exchanged in this deal;
    // -1 when none.
    int ExchangedCard(int player) const { return exchanged_[player]; }

protected:
    void PlayDeal() override;
    HandComparison CompareHand(int player) override;
    std::function<DecisionOdds()> HumanDealPerUnit() const override;

    // The human dealer's choice panel: a line for every player still to
    // settle, and the exchange while it is allowed. Returns the value
    // chosen, or 0 when nobody is left.
    int DealerMenu(bool exchangeAllowed);

private:
    // A card a computer player gives up, turned face up on its way to the pile.
    void SayDiscard(int player, int card);
    void DealCards();
    void PlayersExchange();
    // A computer player's pause, its choice and the exchange.
    void ComputerPlayerExchanges(int player);
    void HumanExchanges();
    // Card i of the seat goes to the discard pile and the deck's next card
    // takes its place; the seat shows its faces throughout when faceUp,
    // its backs otherwise.
    void ExchangeSeatCard(int seat, int i, bool faceUp);
    // The card given up, shown from a saved area: the area restored, the
    // deal sound, then the card face up at a slightly random place of the
    // pile of whoever deals.
    void Discard(int card);

    void HumanDealerPlays();
    // The human dealer's exchange panel; true when a card was exchanged.
    bool HumanDealerExchanges();
    void ComputerDealerPlays();
    // An exchange panel: its question, the sum, and four answer lines from
    // top on, shown: one per card and "　　交換しない".
    SidePanelChoices ShowExchangeLines(const std::array<int, kSashikomiCards>& cards, int top);

    std::array<int, kPlayerCount> exchanged_{-1, -1, -1, -1};
    // What the table shows of the exchanges: each player's card given up,
    // and every discard of the deal.
    SashikomiExchanges shown_exchanges_{};
    std::vector<int> discards_;
};

// Makes choice 3 of the title screen start Sashikomi.
void RegisterSashikomiScript(GameRegistry& games);

}  // namespace tsukimado
