#pragma once
// The seats of Kingo and Sashikomi: each player who is not the dealer has a
// seat with a fan of cards, a coin and a stack of chips; the dealer's cards
// lie at the table's edge. The seats are given in player order, skipping the
// dealer and bankrupt players, and placed by their count and by who deals
// (the players sit at the top when the human deals, the human at the bottom
// otherwise). KingoSeats is the plain data with its layout; SeatedGameScript
// the part the two games' scripts share: the deal's opening and rounds, the
// turn order, seats drawn, staked on and cleared at a settlement.
#include <array>
#include <functional>
#include <span>

#include "games/CardGameScript.h"
#include "games/DealFromDeck.h"
#include "games/MatchState.h"

namespace tsukimado {

inline constexpr int kMaxSeats = 3;
inline constexpr int kMaxSeatCards = 12;
inline constexpr int kSeatFanRow = 4;  // cards per row of a fan

struct SeatRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const SeatRect&, const SeatRect&) = default;
};

// Where seat `seat` of `seatCount` lies (the point its fan is laid from).
CardPoint SeatPosition(int seatCount, int seat, bool humanDeals);
// The rectangle a seat's cards stay in, whatever their number.
SeatRect SeatRectangle(CardPoint at, bool humanDeals);
// The fan: card i of a seat at `at` holding n cards. Rows of four; the
// newest row stays at the same height (80, 40 or 0 pixels of lift for up to
// 4, 8 or 12 cards).
int FanLift(int n);
CardPoint FanCardAt(CardPoint at, int n, int i, bool humanDeals);
// Whether the n-th card (1-based) moves the rows already laid.
inline constexpr bool StartsFanRow(int n) { return n > 1 && (n - 1) % kSeatFanRow == 0; }

struct KingoSeats {
    bool humanDeals = false;
    int seatCount = 0;
    std::array<int, kPlayerCount> seatOf{};  // -1: the dealer or bankrupt
    std::array<int, kMaxSeats> playerOf{};   // -1: no player
    std::array<std::array<int, kMaxSeatCards>, kMaxSeats> cards{};
    std::array<int, kMaxSeats> count{};
    std::array<CardPoint, kMaxSeats> position{};
    std::array<SeatRect, kMaxSeats> rect{};
    std::array<int, kMaxSeatCards> dealerCards{};
    int dealerCount = 0;

    // No cards, no seats.
    void Clear();
    // Seats in player order for those who play this deal, with their
    // positions and rectangles.
    void Assign(const MatchState& state);

    // Adds a card (ignored when the hand is full); returns the new count.
    int AddCard(int seat, int card);
    int AddDealerCard(int card);

    std::span<const int> Hand(int seat) const {
        return {cards[seat].data(), static_cast<std::size_t>(count[seat])};
    }
    std::span<const int> DealerHand() const {
        return {dealerCards.data(), static_cast<std::size_t>(dealerCount)};
    }
    // The seat's plain total.
    int Total(int seat) const;

    CardPoint CardAt(int seat, int i) const { return FanCardAt(position[seat], count[seat], i, humanDeals); }
    CardPoint CoinAt(int seat) const;
    // The first chip; further ones lie 6 pixels higher each.
    CardPoint ChipAt(int seat) const;
    // What a settlement restores: where the chips lie.
    SeatRect MarkRect(int seat) const;
};

// Kingo and Sashikomi on the match frame: seats dealt, drawn, staked on and
// cleared alike.
class SeatedGameScript : public CardGameScript {
public:
    using CardGameScript::CardGameScript;

    const KingoSeats& Seats() const { return seats_; }

protected:
    // The player's whole seat face up.
    void RevealHand(int player) override;
    // The chips go.
    void ClearStakeMarks(int player) override;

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
                               HandComparison (*compare)(std::span<const int> dealer, std::span<const int> player)) const;

    // The human's two answer lines at y 260 (A) and 290 (B), blinking, and
    // their removal.
    void AddAnswerLines(const char* a, const char* b);
    void RemoveAnswerLines();

    // Blinking buttons 30 pixels apart overlap by two rows, and each keeps
    // what lay under it when it was added: added from the bottom up, none
    // keeps a piece of its upper neighbour, which would otherwise stay
    // behind whenever they blink off.
    struct BlinkButton {
        int x, y, bit;
    };
    void AddBlinkButtonsUpwards(std::span<const BlinkButton> buttons);

    KingoSeats seats_;

private:
    void DrawSeatStake(int player);
    void StakeHumanOnSeat();
};

}  // namespace tsukimado
