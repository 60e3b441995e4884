#pragma once
// The odds engine for Oicho-Kabu (rules/Odds.h): a player's box and third
// card against a dealer who plays by the fixed rules, and the dealer's menu
// of settling a box now or drawing its third card. Each view holds only what
// its seat sees; rules/SeatViews.h builds them from a deal.
#include <array>
#include <vector>

#include "rules/Odds.h"

namespace tsukimado {

// A player at its third card.
struct OichoKabuPlayerView {
    CardPool unseen;
    int first = 0, second = 0;  // its box's two cards
    int third = 0;              // the box's third card when an earlier player drew it
    int units = 1;
    // The cards the dealer reads the earlier players on its box by: when the
    // dealer settles one of them early, it settles this player with them.
    std::vector<int> earlierOnBox;
    // The players after it on its box, who call by the fixed rule later: the
    // dealer's early settlement of one of them settles this player too.
    int laterOnBox = 0;
    friend bool operator==(const OichoKabuPlayerView&, const OichoKabuPlayerView&) = default;
};
// kAnswerDraw and kAnswerStand, or only the one the rule leaves.
DecisionOdds OichoKabuThirdCardOdds(const OichoKabuPlayerView& view);

// A player choosing its box: the first cards show, the second cards not;
// the third card is then played by its best answer.
struct OichoKabuStakeView {
    CardPool unseen;
    std::array<int, 4> firsts{};
    int units = 1;
    friend bool operator==(const OichoKabuStakeView&, const OichoKabuStakeView&) = default;
};
// Answers 0 to 3, the boxes.
DecisionOdds OichoKabuBoxOdds(const OichoKabuStakeView& view);

// A dealer after its second card (or third), before a settlement.
struct OichoKabuDealerView {
    struct Staker {
        int player = 0;
        int box = 0;
        int units = 0;
        bool tookThird = false;
        bool awaits = false;       // not settled yet
        bool followsRule = false;  // decided by the fixed third-card rule
        friend bool operator==(const Staker&, const Staker&) = default;
    };
    CardPool unseen;
    std::vector<int> dealer;        // two or three cards
    std::array<int, 4> firsts{};
    std::array<int, 4> seconds{};   // 0: face down still
    std::array<int, 4> thirds{};    // 0: none dealt
    std::vector<Staker> stakers;    // in player order
    bool mayDraw = false;           // the third card is still on offer
    friend bool operator==(const OichoKabuDealerView&, const OichoKabuDealerView&) = default;
};
// kAnswerSettleFirst + p for each player p still to settle (with the others
// on its box), and kAnswerDraw while the third card is offered; every later
// choice is the best one.
DecisionOdds OichoKabuDealerOdds(const OichoKabuDealerView& view);

}  // namespace tsukimado
