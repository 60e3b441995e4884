#pragma once
// What a finished match tells the player's statistics, seen from the human's
// seat.
namespace tsukimado {

struct MatchSummary {
    int game = 0;             // 1 to 3, as Score.dat numbers the games
    bool won = false;         // as the ranking counts a win
    bool bankrupt = false;    // the human went bankrupt
    int finalPoints = 0;      // the human's points at the end
    int dealsWonAsPlayer = 0;  // deals the human ended with more points, staking
    int dealsWonAsDealer = 0;  // likewise, dealing
};

}  // namespace tsukimado
