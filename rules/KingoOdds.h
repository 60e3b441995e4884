#pragma once
// The odds engine for Kingo (rules/Odds.h): a player's draw or stand
// against a dealer who plays by the fixed rules, and a dealer's draw, stand
// or choice of whom to settle with first. Each view holds only what its
// seat sees; rules/SeatViews.h builds them from a deal.
#include <vector>

#include "rules/Odds.h"

namespace tsukimado {

struct KingoPlayerView {
    CardPool unseen;
    std::vector<int> hand;
    int units = 1;
    friend bool operator==(const KingoPlayerView&, const KingoPlayerView&) = default;
};
// kAnswerDraw and kAnswerStand; at 15 or more only kAnswerStand. Each later
// card is played by its best answer.
DecisionOdds KingoDrawOdds(const KingoPlayerView& view);

// The chance that one more card takes the hand over 15 (not counting a
// two-card 16), from the cards that seat cannot see.
double KingoBustChance(const CardPool& unseen, const std::vector<int>& hand);

struct KingoDealerView {
    struct Seat {
        int player = 0;
        int units = 0;
        std::vector<int> shown;     // the cards seen, in their order after the first
        int first = 0;              // the first card when seen, else 0
        bool awaits = false;
        bool followsRule = false;   // drew by the fixed rule (its stop tells of its first card)
        friend bool operator==(const Seat&, const Seat&) = default;
    };
    CardPool unseen;
    std::vector<int> dealer;
    std::vector<Seat> seats;
    // The human dealer's menu settles with one player at a time; a computer
    // dealer only draws or settles everyone left.
    bool settlesOneByOne = false;
    friend bool operator==(const KingoDealerView&, const KingoDealerView&) = default;
};
// kAnswerSettleFirst + p for each player still to settle (one by one only),
// kAnswerStand (not one by one), and kAnswerDraw.
DecisionOdds KingoDealerOdds(const KingoDealerView& view);

}  // namespace tsukimado
