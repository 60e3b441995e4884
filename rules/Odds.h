#pragma once
// What the odds engine answers for one decision of a seat: for each answer
// the chances that the deal ends in a win, a draw or a loss for that seat,
// and the points it can expect, at the stakes on the table. The engine
// counts every way the cards that seat cannot see may lie, weighted by how
// many cards of each rank are unseen, and plays the other seats by their
// fixed rules; it draws no random numbers.
//
// A player's chances are those of its one settlement. A dealer settles with
// several players, so its chances are the shares of its remaining
// settlements it can expect to win, draw and lose.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace tsukimado {

// The ranks a seat has not seen: the 40-card deck less every card it sees.
class CardPool {
public:
    static constexpr int kRanks = 10;

    static CardPool FullDeck();
    // One card of that rank goes (nothing when none is left or it is no rank).
    void Remove(int card);
    void RemoveAll(std::span<const int> cards) {
        for (int c : cards) Remove(c);
    }
    void Add(int card);
    int Count(int rank) const { return rank >= 1 && rank <= kRanks ? counts_[rank] : 0; }
    int Total() const { return total_; }
    // The counts packed into one number, three bits a rank.
    std::uint32_t Key() const {
        std::uint32_t k = 0;
        for (int r = 1; r <= kRanks; ++r) k = k << 3 | static_cast<std::uint32_t>(counts_[r]);
        return k;
    }
    friend bool operator==(const CardPool&, const CardPool&) = default;

private:
    std::array<int, kRanks + 1> counts_{};
    int total_ = 0;
};

// Expected counts (a player: one settlement) and expected points.
struct Odds {
    double win = 0, draw = 0, lose = 0;
    double points = 0;

    double Settlements() const { return win + draw + lose; }
    void Add(const Odds& o, double weight) {
        win += o.win * weight;
        draw += o.draw * weight;
        lose += o.lose * weight;
        points += o.points * weight;
    }
    // One settlement seen from the seat: its result (dealer's side) and the
    // points the seat gains.
    static Odds OfSettlement(bool seatDeals, int dealerResult, int points);
    // The counts as shares of the settlements (nothing: left as they are).
    Odds Shares() const;
};

// Answers the engine knows. Boxes, cards to give up and players to settle
// with are their numbers (0 to 3); the rest are these.
inline constexpr int kAnswerDraw = 100;   // another card (a third card, one more)
inline constexpr int kAnswerStand = 101;  // no card; a dealer settles everyone left
inline constexpr int kAnswerKeep = 102;   // Sashikomi: exchange nothing
inline constexpr int kAnswerExchange = 103;  // Sashikomi dealer: go to the exchange
inline constexpr int kAnswerSettleFirst = 110;  // + player: settle with that player now

struct AnswerOdds {
    int answer = 0;
    Odds odds;
};

// The answers of one decision in the order the prompt shows them.
struct DecisionOdds {
    std::vector<AnswerOdds> answers;

    // The answer with the most expected points; the earlier one on a tie
    // (within a rounding error). -1 when there is none.
    int Best() const;
    const AnswerOdds* Find(int answer) const;
};

}  // namespace tsukimado
