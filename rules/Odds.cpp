#include "rules/Odds.h"

namespace tsukimado {

namespace {
constexpr double kTie = 1e-9;
}

CardPool CardPool::FullDeck() {
    CardPool pool;
    for (int r = 1; r <= kRanks; ++r) pool.counts_[r] = 4;
    pool.total_ = 4 * kRanks;
    return pool;
}

void CardPool::Remove(int card) {
    if (card < 1 || card > kRanks || counts_[card] == 0) return;
    --counts_[card];
    --total_;
}

void CardPool::Add(int card) {
    if (card < 1 || card > kRanks) return;
    ++counts_[card];
    ++total_;
}

Odds Odds::OfSettlement(bool seatDeals, int dealerResult, int points) {
    Odds o;
    const int seatResult = seatDeals ? dealerResult : -dealerResult;
    if (seatResult > 0) {
        o.win = 1;
    } else if (seatResult < 0) {
        o.lose = 1;
    } else {
        o.draw = 1;
    }
    o.points = points;
    return o;
}

Odds Odds::Shares() const {
    const double n = Settlements();
    if (n <= 0) return *this;
    return {win / n, draw / n, lose / n, points};
}

int DecisionOdds::Best() const {
    int best = -1;
    double bestPoints = 0;
    for (const AnswerOdds& a : answers) {
        if (best < 0 || a.odds.points > bestPoints + kTie) {
            best = a.answer;
            bestPoints = a.odds.points;
        }
    }
    return best;
}

const AnswerOdds* DecisionOdds::Find(int answer) const {
    for (const AnswerOdds& a : answers)
        if (a.answer == answer) return &a;
    return nullptr;
}

}  // namespace tsukimado
