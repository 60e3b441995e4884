#pragma once
// The hands of Kingo and Sashikomi: each player who is not the dealer has a
// seat, given in player order and skipping the dealer and bankrupt players;
// the dealer holds its own hand. Plain data; where the seats lie is
// games/KingoSeats.h's.
#include <array>
#include <span>

#include "rules/MatchState.h"

namespace tsukimado {

inline constexpr int kMaxSeats = 3;
inline constexpr int kMaxSeatCards = 12;

struct SeatedHands {
    bool humanDeals = false;
    int seatCount = 0;
    std::array<int, kPlayerCount> seatOf{};  // -1: the dealer or bankrupt
    std::array<int, kMaxSeats> playerOf{};   // -1: no player
    std::array<std::array<int, kMaxSeatCards>, kMaxSeats> cards{};
    std::array<int, kMaxSeats> count{};
    std::array<int, kMaxSeatCards> dealerCards{};
    int dealerCount = 0;

    // Seats in player order for those who play this deal.
    void AssignSeats(const MatchState& state);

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
};

}  // namespace tsukimado
