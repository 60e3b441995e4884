#include "rules/ComputerPlayers.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "rules/HandValues.h"
#include "rules/OichoKabuDeal.h"
#include "util/GameRandom.h"

namespace tsukimado {
namespace {

// "with probability 1/n": draw mod n is 0.
bool OneIn(GameRandom& random, int n) { return random.Next() % n == 0; }

}  // namespace

int ThinkingWaitMs(GameRandom& random) { return random.Next() % 10 * 100; }

int ComputerStakeUnits(GameRandom& random, int points) {
    int units = random.Next() % 3 + 1;
    // With 25 points, 3 units would need 30, so the stake becomes 25 / 10 = 2; a negative balance
    // counts as 0.
    if (units * 10 > points) units = std::max(points, 0) / 10;
    return units;
}

int ChooseBox(GameRandom& random) { return random.Next() % 4; }

bool WantsThirdCard(GameRandom& random, int first, int second) {
    switch (OichoKabuThirdCardRule(first, second)) {
    case ThirdCardRule::MustDraw: return true;
    case ThirdCardRule::MustStand: return false;
    case ThirdCardRule::Choice: break;
    }
    return random.Next() % 2 == 1;
}

int LastFaceUpCard(std::span<const int> box, bool tookThirdCard) {
    if (tookThirdCard && box.size() >= 3) return box[2];
    return box.empty() ? 0 : box[0];
}

bool SettlesEarly(GameRandom& random, int visibleCard) {
    // The second modulo keeps u in 0 to 9 for negative cards too: -1 gives 9. The divisor 10 - u
    // is therefore never 0.
    const int u = ((visibleCard % 10) + 10) % 10;
    return OneIn(random, 10 - u);
}

OichoKabuDealerPlay OichoKabuDealerPlayFor(int first, int second) {
    const std::array<int, 2> cards{first, second};
    // Must come before the third-card rule, which would read 4 and 1 as value 5 (a choice) and 9
    // and 1 as value 0 (a forced draw).
    if (IsPinHand(cards)) return OichoKabuDealerPlay::SettleAllOnPin;
    switch (OichoKabuThirdCardRule(first, second)) {
    case ThirdCardRule::MustDraw: return OichoKabuDealerPlay::DrawThenSettleAll;
    case ThirdCardRule::MustStand: return OichoKabuDealerPlay::StandAndSettleAll;
    case ThirdCardRule::Choice: break;
    }
    return OichoKabuDealerPlay::SettleEarlyThenDraw;
}

bool WantsCard(GameRandom& random, int total) {
    if (total >= 15) return false;
    if (total <= 10) return true;
    // The chance of drawing falls from 1 in 3 at 11 to 1 in 6 at 14.
    return OneIn(random, total - 8);
}

bool KingoDealerStandsOnTwo(std::span<const int> dealerCards) {
    return IsPinHand(dealerCards) || HandTotal(dealerCards) >= 15;
}

bool KingoSettledBeforeDealerDraws(std::span<const int> playerCards) {
    return IsKingoBust(playerCards);
}

int ExchangeCandidate(int a, int b, int c) {
    const std::array<int, 3> pairs{b + c, a + c, a + b};
    int best = 0;
    int bestDistance = 10;
    for (int i = 0; i < 3; ++i) {
        const int distance = std::abs(4 - pairs[i] % 10);
        // Strictly less, so the earlier card keeps a tie. For 2, 5, 9 the pairs make 14, 11 and 7,
        // at distances 0, 3 and 3, and card 0 is given up.
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<int> ExchangeChoice(GameRandom& random, int a, int b, int c) {
    const int value = (a + b + c) % 10;
    if (value >= 8) return std::nullopt;
    const int candidate = ExchangeCandidate(a, b, c);
    if (value <= 3) return candidate;
    const bool keeps = value <= 5 ? OneIn(random, 3) : OneIn(random, 5);
    if (keeps) return std::nullopt;
    return candidate;
}

}  // namespace tsukimado
