#pragma once
// The odds engine for Sashikomi (rules/Odds.h): which card a player gives
// up against a dealer who exchanges by the fixed rule, and the dealer's menu
// and exchange against players whose exchanges tell of their hands. Each
// view holds only what its seat sees; rules/SeatViews.h builds them.
#include <array>
#include <vector>

#include "rules/Odds.h"

namespace tsukimado {

struct SashikomiPlayerView {
    CardPool unseen;
    std::array<int, 3> hand{};
    int units = 1;
    friend bool operator==(const SashikomiPlayerView&, const SashikomiPlayerView&) = default;
};
// Answers 0, 1, 2 (the card given up) and kAnswerKeep.
DecisionOdds SashikomiExchangeOdds(const SashikomiPlayerView& view);

struct SashikomiDealerView {
    struct Seat {
        int player = 0;
        int units = 0;
        bool awaits = false;
        bool followsRule = false;  // exchanged by the fixed rule
        int exchanged = -1;        // the card's place, -1: kept its hand
        int discard = 0;           // the card given up, face up
        friend bool operator==(const Seat&, const Seat&) = default;
    };
    CardPool unseen;
    std::array<int, 3> dealer{};
    bool mayExchange = false;
    std::vector<Seat> seats;
    friend bool operator==(const SashikomiDealerView&, const SashikomiDealerView&) = default;
};
// kAnswerSettleFirst + p for each player still to settle and kAnswerExchange
// while the exchange is on offer. After a settlement the rest is planned on
// what the dealer sees now.
DecisionOdds SashikomiDealerMenuOdds(const SashikomiDealerView& view);
// Answers 0, 1, 2 and kAnswerKeep (then settling everyone on this hand).
DecisionOdds SashikomiDealerExchangeOdds(const SashikomiDealerView& view);

}  // namespace tsukimado
