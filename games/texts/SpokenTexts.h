#pragma once
// The lines spoken about the table, built from the same texts and state the
// screen shows: cards with their totals and whose they are, the scoreboard,
// the settlement notice. Translated; the speech folds the screen's padding.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "games/texts/MatchTexts.h"
#include "rules/MatchState.h"

namespace tsukimado {

// The lines one after another, as one spoken text.
std::string JoinSpoken(std::initializer_list<std::string_view> lines);
// Card ranks as numbers, one after another.
std::string SpokenCards(std::span<const int> cards);
// The human's own cards with their total as the game counts it.
std::string HumanCardsLine(std::span<const int> cards, int total);
// Cards on the table face up and whose they are (the human's: HumanCardsLine).
std::string PlayerCardsLine(int player, std::span<const int> cards);
// The dealer's cards shown.
std::string DealerCardsLine(int dealer, std::span<const int> cards);
// Each player's points (bankrupt ones so named) and, once there is a
// dealer, who deals.
std::string ScoreboardLine(const MatchState& state, bool withDealer);
// Who deals now.
std::string DealerLine(int dealer);
// The notice's lines in their order.
std::string NoticeSpeech(std::span<const NoticeLine> notice);

}  // namespace tsukimado
