#pragma once
// The match's texts as the side panel shows them: the players' names, the
// deal titles, the scoreboard's numbers and the settlement notice with its
// places and colours.
#include <array>
#include <string>
#include <string_view>

#include "rules/MatchState.h"

namespace tsukimado {

// "貴方", "銀次", "お京さん", "弥平"; empty outside 0 to 3.
std::string_view PlayerName(int player);
// "　一戦目　　" to "　最終戦　　" for deals 0 to 11; empty outside.
std::string_view DealTitle(int deal);

// The name right-aligned in 6 Shift-JIS bytes, as "%6s" lays it out.
std::string PaddedPlayerName(int player);

// A number as the scoreboard writes it: full-width digits, "－" for minus.
std::string FullWidthNumber(int value);

// One line of the settlement notice.
struct NoticeLine {
    int x = 0;
    int y = 0;
    std::string text;
    int colour = 0;
};

// The five lines of the notice after a settlement with result r (dealer's
// side) moving amount points: the headline, the dealer's line, the dealer's
// hand name, the player's line, the player's hand name, in drawing order.
std::array<NoticeLine, 5> SettlementNotice(int result, int amount, int player, std::string_view dealerHand,
                                           std::string_view playerHand);

}  // namespace tsukimado
