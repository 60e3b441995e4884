#pragma once
// The fixed rules by which 銀次, お京さん and 弥平 play, as player and as
// dealer. Each decision that involves chance takes its draws from the given
// generator, in the order documented here and only where documented: a rule
// that is settled by the cards alone draws nothing.
#include <optional>
#include <span>

namespace tsukimado {

class GameRandom;

// The pause before a computer player acts: (draw mod 10) x 100 ms.
int ThinkingWaitMs(GameRandom& random);

// A computer player's stake in units of 10 points: (draw mod 3) + 1, cut to
// what its points cover (0 units below 10 points: it still plays, for 0).
int ComputerStakeUnits(GameRandom& random, int points);

// --- Oicho-Kabu ---

// The box a computer player stakes on: draw mod 4, whatever the cards;
// drawn after ThinkingWaitMs and before ComputerStakeUnits.
int ChooseBox(GameRandom& random);

// A computer player's third card: by the rule (OichoKabuThirdCardRule of
// rules/OichoKabuDeal.h), and when it may choose, asks
// when draw mod 2 is 1 (one draw, only then).
bool WantsThirdCard(GameRandom& random, int first, int second);

// The card the dealer reads a player by: the box's third card when this
// player asked for it, otherwise the box's first card.
int LastFaceUpCard(std::span<const int> box, bool tookThirdCard);

// Whether a computer dealer holding 4 to 6 settles with a player at once, on
// its two cards: with u = visibleCard mod 10, when draw mod (10 - u) is 0.
// Always one draw, even at u = 9 where the answer is always yes.
bool SettlesEarly(GameRandom& random, int visibleCard);

// A computer dealer's play after its second card.
enum class OichoKabuDealerPlay {
    SettleAllOnPin,       // 4 and 1 or 9 and 1: no card, everyone settled at once
    DrawThenSettleAll,    // value 0 to 3: takes the third card
    StandAndSettleAll,    // value 7 to 9: no third card
    SettleEarlyThenDraw,  // value 4 to 6: the SettlesEarly pass, then a third card for the rest
};
OichoKabuDealerPlay OichoKabuDealerPlayFor(int first, int second);

// --- Kingo ---

// Whether a hand of the given total takes another card, for players and the
// dealer alike: 15 or more stops, 10 or less takes, 11 to 14 takes when
// draw mod (total - 8) is 0 (the only case with a draw).
bool WantsCard(GameRandom& random, int total);

// A computer dealer with 4 and 1, 9 and 1, or 15 or more on its two cards
// takes no card and settles everyone.
bool KingoDealerStandsOnTwo(std::span<const int> dealerCards);

// Before a computer dealer draws, it settles every player over 15 that does
// not hold a two-card 16.
bool KingoSettledBeforeDealerDraws(std::span<const int> playerCards);

// --- Sashikomi ---

// The card whose removal leaves the pair whose last digit lies closest to 4;
// the earlier card wins a tie.
int ExchangeCandidate(int a, int b, int c);

// The card (0 to 2) a computer hand gives up, or none. Value 8 or 9: none;
// 0 to 3: the candidate; 4 or 5: the candidate unless draw mod 3 is 0; 6 or
// 7: the candidate unless draw mod 5 is 0.
std::optional<int> ExchangeChoice(GameRandom& random, int a, int b, int c);

}  // namespace tsukimado
