#pragma once
// The odds engine's inputs for one seat, built from the whole deal: only the
// cards that seat sees go in (its own cards, cards face up on the table,
// discards); every other card counts as unseen. A card face up only on the
// human's own seat counts as hidden from the computer seats.
#include <span>
#include <vector>

#include "rules/KingoOdds.h"
#include "rules/MatchState.h"
#include "rules/OichoKabuDeal.h"
#include "rules/OichoKabuOdds.h"
#include "rules/SashikomiOdds.h"
#include "rules/SeatedHands.h"

namespace tsukimado {

// --- Oicho-Kabu (a computer dealer: the boxes' second cards face down) ---

// A player choosing its box (before anyone's second card).
OichoKabuStakeView OichoKabuStakeViewFor(const OichoKabuDeal& deal, int units);
// A player at its third card; the players before it have decided.
OichoKabuPlayerView OichoKabuPlayerViewFor(const OichoKabuDeal& deal, const MatchState& state, int player);
// The dealer after its second card: its cards, the first and third cards,
// and the second cards of boxes already settled. computersByRule: the
// computer players' calls followed the fixed rule (they tell of their cards).
OichoKabuDealerView OichoKabuDealerViewFor(const OichoKabuDeal& deal, const MatchState& state, bool computersByRule);

// --- Kingo ---

// Whether a seat's first card shows: once settled, or stopped at 15 or more
// (all face up then, but for a two-card 16).
bool KingoFirstCardShows(const SeatedHands& hands, const MatchState& state, int seat);
KingoPlayerView KingoPlayerViewFor(const SeatedHands& hands, const MatchState& state, int player);
KingoDealerView KingoDealerViewFor(const SeatedHands& hands, const MatchState& state, bool computersByRule);

// --- Sashikomi ---

// What the table shows of each player's exchange.
struct SashikomiExchange {
    int place = -1;  // the card given up, -1: none (yet)
    int discard = 0;
    friend bool operator==(const SashikomiExchange&, const SashikomiExchange&) = default;
};
using SashikomiExchanges = std::array<SashikomiExchange, kPlayerCount>;

// discards: every card given up in this deal so far, face up.
SashikomiPlayerView SashikomiPlayerViewFor(const SeatedHands& hands, const MatchState& state, int player,
                                           std::span<const int> discards);
SashikomiDealerView SashikomiDealerViewFor(const SeatedHands& hands, const MatchState& state,
                                           const SashikomiExchanges& exchanges, std::span<const int> discards,
                                           bool mayExchange, bool computersByRule);

}  // namespace tsukimado
