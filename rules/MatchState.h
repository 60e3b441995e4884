#pragma once
// What the three games share per match: the four players, their points and
// flags, the deck, the deal number and the dealer with its run. Plain data
// and the rules that move it (stakes, settlement, bankruptcy, the passing of
// the deal, the leader); its texts are games/texts/MatchTexts.h's, drawing is
// CardGameScript's.
#include <array>

#include "rules/Deck.h"

namespace tsukimado {

inline constexpr int kPlayerCount = 4;
inline constexpr int kHuman = 0;
inline constexpr int kStartingPoints = 100;
inline constexpr int kDealsPerMatch = 12;
inline constexpr int kMaxDealerRun = 6;
inline constexpr int kPointsPerUnit = 10;
inline constexpr int kMaxStakeUnits = 3;

// The first dealer of the lot: the lowest of the four drawn numbers, the
// earlier player on a tie (the eight numbers are distinct, so none occurs).
int FirstDealerOf(const std::array<int, kPlayerCount>& drawn);

// Whether the human may add another unit to a stake of units.
inline constexpr bool CanRaise(int points, int units) {
    return points > units * kPointsPerUnit && units < kMaxStakeUnits;
}

struct MatchState {
    int deal = 0;    // 0 to 11; 12 ends the match
    int dealer = 0;  // player index
    Deck deck;
    int runLength = 0;        // deals dealt in a row by the dealer
    int dealerNonLosses = 0;  // settlements of this deal the dealer won or drew
    std::array<int, kPlayerCount> points{};
    std::array<int, kPlayerCount> bankrupt{};
    std::array<int, kPlayerCount> settled{};
    std::array<int, kPlayerCount> stakeUnits{};
    // The numbers each player drew for the first dealer (0 before the lot).
    std::array<int, kPlayerCount> lots{};

    // A new match: deal 0, a filled deck, 100 points each, nobody bankrupt,
    // no run. The dealer is left to the lot.
    void StartMatch();
    // The start of a deal: nobody settled, no stakes, no dealer non-losses.
    void StartDeal();

    bool HumanDeals() const { return dealer == kHuman; }
    // Takes part in this deal as a player (not the dealer, not bankrupt).
    bool Plays(int player) const { return player != dealer && !bankrupt[player]; }
    // Still to be settled in this deal.
    bool AwaitsSettlement(int player) const { return Plays(player) && !settled[player]; }

    // The points a settlement with result r (dealer's side) moves.
    int AmountOf(int player, int result) const;
    // Settles player with result r: sets the flag, moves the amount between
    // dealer and player, counts the dealer's non-loss. Returns the amount.
    int Settle(int player, int result);

    // The player who goes bankrupt now: the next one, from `from` on, whose
    // flag is clear and whose points are 0 or less; -1 when none.
    int NextNewBankrupt(int from) const;

    // After a deal: counts the run and says whether the deal passes (the
    // dealer bankrupt, no non-loss in this deal, or a run of six).
    bool CountRunAndCheckPass();
    // Passes the deal to the next player who is not bankrupt (at most four
    // steps) and clears the run. Returns the new dealer.
    int PassDeal();

    // The player with the most points; the earlier player keeps a tie.
    int Leader() const;
    bool MatchOver() const { return bankrupt[kHuman] || deal >= kDealsPerMatch; }
};

}  // namespace tsukimado
