// Plays many deals of each game on the rules library alone (no Board, no
// drawing, no waits) and prints, with 95 % confidence intervals:
//   (a) the mean points per deal of a seat that always takes the hint,
//       against the fixed rules of the other seats and a computer dealer;
//   (b) the fixed rule in the same seat over the same deals, and the
//       hint's edge (a - b) from the paired deals;
//   (c) a Strong computer dealer against a Normal one over the same deals;
//   and the engine's chances at the hint seat's last decision of each deal
//   against the frequencies observed.
// Every deal deals one unit (10 points) a stake; the dealer is seat 3 and
// the hint seat is the first to act after it.
//
//     oddsbench [--deals N] [--game oichokabu|kingo|sashikomi]
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "rules/ComputerPlayers.h"
#include "rules/HandValues.h"
#include "rules/SeatViews.h"
#include "util/GameRandom.h"

using namespace tsukimado;

namespace {

constexpr int kDealer = 3;
constexpr int kSeat = 0;

// --- statistics -----------------------------------------------------------------

struct Stat {
    double n = 0, sum = 0, squares = 0;
    void Add(double x) {
        n += 1;
        sum += x;
        squares += x * x;
    }
    double Mean() const { return n > 0 ? sum / n : 0; }
    double Half() const {
        if (n < 2) return 0;
        const double var = (squares - sum * sum / n) / (n - 1);
        return 1.96 * std::sqrt(var / n);
    }
};

// --- deals ------------------------------------------------------------------------

std::uint64_t SplitMix(std::uint64_t& s) {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The deck of deal n: the same for every policy played on it.
Deck DeckOf(std::uint64_t seed, std::uint64_t n) {
    std::array<int, Deck::kSize> cards{};
    for (int i = 0; i < Deck::kSize; ++i) cards[i] = i / 4 + 1;
    std::uint64_t s = seed * 1000003u + n;
    for (int i = Deck::kSize - 1; i > 0; --i) std::swap(cards[i], cards[SplitMix(s) % (i + 1)]);
    Deck deck;
    deck.MoveToFront(cards);
    deck.SetPosition(0);
    return deck;
}

MatchState StateOfDeal() {
    MatchState state;
    state.StartMatch();
    state.dealer = kDealer;
    state.StartDeal();
    state.stakeUnits = {1, 1, 1, 0};
    return state;
}

// --- the engine's answers, kept for views met again ----------------------------------

class Key {
public:
    Key& operator<<(int v) {
        text_ += static_cast<char>(v + 64);
        return *this;
    }
    Key& operator<<(const CardPool& p) {
        for (int r = 1; r <= CardPool::kRanks; ++r) *this << p.Count(r);
        return *this;
    }
    Key& operator<<(const std::vector<int>& v) {
        *this << static_cast<int>(v.size());
        for (int x : v) *this << x;
        return *this;
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

template <class Compute>
const DecisionOdds& Cached(std::unordered_map<std::string, DecisionOdds>& cache, const Key& key, Compute compute) {
    auto it = cache.find(key.Text());
    if (it == cache.end()) it = cache.emplace(key.Text(), compute()).first;
    return it->second;
}

struct Engines {
    std::unordered_map<std::string, DecisionOdds> cache;

    const DecisionOdds& Box(const OichoKabuStakeView& v) {
        Key k;
        k << 1 << v.unseen;
        for (int f : v.firsts) k << f;
        return Cached(cache, k, [&] { return OichoKabuBoxOdds(v); });
    }
    const DecisionOdds& Third(const OichoKabuPlayerView& v) {
        Key k;
        k << 2 << v.unseen << v.first << v.second << v.third << v.units << v.earlierOnBox;
        return Cached(cache, k, [&] { return OichoKabuThirdCardOdds(v); });
    }
    const DecisionOdds& OichoDealer(const OichoKabuDealerView& v) {
        Key k;
        k << 3 << v.unseen << v.dealer << v.mayDraw;
        for (int b = 0; b < 4; ++b) k << v.firsts[b] << v.seconds[b] << v.thirds[b];
        for (const auto& s : v.stakers) k << s.player << s.box << s.units << s.tookThird << s.awaits << s.followsRule;
        return Cached(cache, k, [&] { return OichoKabuDealerOdds(v); });
    }
    const DecisionOdds& KingoDraw(const KingoPlayerView& v) {
        Key k;
        std::vector<int> hand = v.hand;
        std::sort(hand.begin(), hand.end());
        k << 4 << v.unseen << hand << v.units;
        return Cached(cache, k, [&] { return KingoDrawOdds(v); });
    }
    const DecisionOdds& KingoDealer(const KingoDealerView& v) {
        Key k;
        k << 5 << v.unseen << v.dealer << v.settlesOneByOne;
        for (const auto& s : v.seats) k << s.player << s.units << s.shown << s.first << s.awaits << s.followsRule;
        return Cached(cache, k, [&] { return KingoDealerOdds(v); });
    }
    const DecisionOdds& Exchange(const SashikomiPlayerView& v) {
        Key k;
        k << 6 << v.unseen << v.hand[0] << v.hand[1] << v.hand[2] << v.units;
        return Cached(cache, k, [&] { return SashikomiExchangeOdds(v); });
    }
    const DecisionOdds& DealerExchange(const SashikomiDealerView& v) {
        Key k;
        k << 7 << v.unseen << v.dealer[0] << v.dealer[1] << v.dealer[2];
        for (const auto& s : v.seats) k << s.player << s.units << s.awaits << s.followsRule << s.exchanged << s.discard;
        return Cached(cache, k, [&] { return SashikomiDealerExchangeOdds(v); });
    }
};

// One deal as played: the hint seat's and the dealer's points, and the
// engine's chances at the hint seat's last decision (for the hint seat).
struct Played {
    int seat = 0, dealer = 0;
    Odds predicted;
    bool hasPrediction = false;
};

struct Policy {
    bool hintSeat = false;
    bool strongDealer = false;
};

// The deal's result for the seat and the dealer, with the hint's forecast
// when the seat followed the hint.
Played Finish(const MatchState& state, const Odds& predicted, const Policy& policy) {
    return {state.points[kSeat] - kStartingPoints, state.points[kDealer] - kStartingPoints, predicted,
            policy.hintSeat};
}

bool AnyAwaitsSettlement(const MatchState& state) {
    for (int p = 0; p < kPlayerCount; ++p)
        if (state.AwaitsSettlement(p)) return true;
    return false;
}

// --- Oicho-Kabu ---------------------------------------------------------------------

Played PlayOichoKabu(Deck deck, GameRandom& random, Policy policy, Engines& e) {
    MatchState state = StateOfDeal();
    OichoKabuDeal deal;
    deal.Start(deck);
    Odds predicted;
    for (int p = 0; p < kDealer; ++p) {
        int box = ChooseBox(random);
        if (p == kSeat && policy.hintSeat) box = e.Box(OichoKabuStakeViewFor(deal, 1)).Best();
        deal.StakeOn(p, box);
    }
    deal.TakeDealerFirstCard(deck);
    deal.TakeBoxSecondCards(deck);
    for (int p = 0; p < kDealer; ++p) {
        const int box = deal.boxOf[p];
        bool wants = WantsThirdCard(random, deal.boxes[box][0], deal.boxes[box][1]);
        if (p == kSeat && policy.hintSeat) {
            const DecisionOdds& odds = e.Third(OichoKabuPlayerViewFor(deal, state, p));
            wants = odds.Best() == kAnswerDraw;
            predicted = odds.Find(odds.Best())->odds;
        }
        if (wants) deal.AskThirdCard(p, deck);
    }
    deal.TakeDealerCard(deck);
    auto settle = [&](int p) { state.Settle(p, deal.Compare(p).result); };
    auto settleBox = [&](int p) {
        settle(p);
        for (int q = 0; q < kPlayerCount; ++q)
            if (state.AwaitsSettlement(q) && deal.OnSameBox(p, q)) settle(q);
    };
    const OichoKabuDealerPlay play = OichoKabuDealerPlayFor(deal.dealerCards[0], deal.dealerCards[1]);
    if (play == OichoKabuDealerPlay::DrawThenSettleAll) deal.TakeDealerCard(deck);
    if (play == OichoKabuDealerPlay::SettleEarlyThenDraw) {
        for (int p = 0; p < kPlayerCount; ++p) {
            if (!state.AwaitsSettlement(p)) continue;
            if (policy.strongDealer) {
                const int best = e.OichoDealer(OichoKabuDealerViewFor(deal, state, false)).Best();
                if (best < kAnswerSettleFirst) break;
                settleBox(best - kAnswerSettleFirst);
                p = -1;
            } else if (SettlesEarly(random, deal.VisibleCard(p))) {
                settleBox(p);
            }
        }
        if (AnyAwaitsSettlement(state)) deal.TakeDealerCard(deck);
    }
    for (int p = 0; p < kPlayerCount; ++p)
        if (state.AwaitsSettlement(p)) settle(p);
    return Finish(state, predicted, policy);
}

// --- Kingo ----------------------------------------------------------------------------

Played PlayKingo(Deck deck, GameRandom& random, Policy policy, Engines& e) {
    MatchState state = StateOfDeal();
    SeatedHands hands;
    hands.AssignSeats(state);
    const KingoOpening opening = TakeKingoFirstCards(deck);
    for (int s = 0; s < kMaxSeats; ++s) hands.AddCard(s, opening.seatFirst[s]);
    hands.AddDealerCard(opening.dealerFirst);
    Odds predicted;
    for (int p = 0; p < kDealer; ++p) {
        const int seat = hands.seatOf[p];
        while (hands.count[seat] < kMaxSeatCards) {
            bool wants = WantsCard(random, hands.Total(seat));
            if (p == kSeat && policy.hintSeat) {
                if (hands.Total(seat) >= 15) break;
                const DecisionOdds& odds = e.KingoDraw(KingoPlayerViewFor(hands, state, p));
                wants = odds.Best() == kAnswerDraw;
                predicted = odds.Find(odds.Best())->odds;
            }
            if (!wants) break;
            hands.AddCard(seat, deck.TakeNext());
        }
        if (p == kSeat && policy.hintSeat && hands.Total(seat) >= 15) {
            // The stop that came by itself: what the last draw led to.
            predicted = e.KingoDraw(KingoPlayerViewFor(hands, state, p)).answers.back().odds;
        }
    }
    hands.AddDealerCard(deck.TakeNext());
    auto settle = [&](int p) { state.Settle(p, CompareKingo(hands.DealerHand(), hands.Hand(hands.seatOf[p])).result); };
    if (!KingoDealerStandsOnTwo(hands.DealerHand())) {
        for (int p = 0; p < kPlayerCount; ++p)
            if (state.AwaitsSettlement(p) && KingoSettledBeforeDealerDraws(hands.Hand(hands.seatOf[p]))) settle(p);
        const bool left = AnyAwaitsSettlement(state);
        while (left && hands.dealerCount < kMaxSeatCards) {
            bool wants = WantsCard(random, HandTotal(hands.DealerHand()));
            if (policy.strongDealer) wants = e.KingoDealer(KingoDealerViewFor(hands, state, false)).Best() == kAnswerDraw;
            if (!wants) break;
            hands.AddDealerCard(deck.TakeNext());
        }
    }
    for (int p = 0; p < kPlayerCount; ++p)
        if (state.AwaitsSettlement(p)) settle(p);
    return Finish(state, predicted, policy);
}

// --- Sashikomi ------------------------------------------------------------------------

Played PlaySashikomi(Deck deck, GameRandom& random, Policy policy, Engines& e) {
    MatchState state = StateOfDeal();
    SeatedHands hands;
    hands.AssignSeats(state);
    const SashikomiOpening opening = TakeSashikomiCards(deck);
    for (int s = 0; s < kMaxSeats; ++s)
        for (int c : opening.seats[s]) hands.AddCard(s, c);
    for (int c : opening.dealer) hands.AddDealerCard(c);
    std::vector<int> discards;
    SashikomiExchanges exchanges{};
    Odds predicted;
    for (int p = 0; p < kDealer; ++p) {
        const int seat = hands.seatOf[p];
        auto& c = hands.cards[seat];
        std::optional<int> i = ExchangeChoice(random, c[0], c[1], c[2]);
        if (p == kSeat && policy.hintSeat) {
            const DecisionOdds& odds = e.Exchange(SashikomiPlayerViewFor(hands, state, p, discards));
            const int best = odds.Best();
            i = best < 3 ? std::optional<int>(best) : std::nullopt;
            predicted = odds.Find(best)->odds;
        }
        if (!i) continue;
        exchanges[p] = {*i, c[*i]};
        discards.push_back(c[*i]);
        c[*i] = deck.TakeNext();
    }
    auto& d = hands.dealerCards;
    std::optional<int> i = ExchangeChoice(random, d[0], d[1], d[2]);
    if (policy.strongDealer) {
        const int best =
            e.DealerExchange(SashikomiDealerViewFor(hands, state, exchanges, discards, true, false)).Best();
        i = best < 3 ? std::optional<int>(best) : std::nullopt;
    }
    if (i) d[*i] = deck.TakeNext();
    for (int p = 0; p < kDealer; ++p) {
        const std::array<int, 3> dealer{d[0], d[1], d[2]};
        state.Settle(p, CompareSashikomi(dealer, hands.Hand(hands.seatOf[p])).result);
    }
    return Finish(state, predicted, policy);
}

// --- the report -------------------------------------------------------------------------

using PlayFn = Played (*)(Deck, GameRandom&, Policy, Engines&);

void Row(const char* name, const Stat& s) {
    std::printf("| %-44s | %+8.3f | ±%.3f | %+8.3f to %+8.3f |\n", name, s.Mean(), s.Half(), s.Mean() - s.Half(),
                s.Mean() + s.Half());
}

void Report(const char* game, PlayFn play, std::uint64_t deals) {
    Engines engines;
    Stat hint, rule, edge, normalDealer, strongDealer, dealerEdge;
    Stat predictedWin, observedWin, predictedDraw, observedDraw, predictedLose, observedLose, predictedPoints;
    struct Bin {
        Stat predicted, observed;
    };
    std::array<Bin, 10> bins;
    const auto start = std::chrono::steady_clock::now();
    for (std::uint64_t n = 0; n < deals; ++n) {
        const Deck deck = DeckOf(20270102, n);
        // Seeds far apart: the generator's low bits repeat with short
        // periods, and neighbouring seeds would draw alike.
        std::uint64_t mix = n;
        const std::uint32_t seed = static_cast<std::uint32_t>(SplitMix(mix));
        GameRandom r1(seed), r2(seed), r3(seed);
        const Played a = play(deck, r1, {true, false}, engines);
        const Played b = play(deck, r2, {false, false}, engines);
        const Played c = play(deck, r3, {false, true}, engines);
        hint.Add(a.seat);
        rule.Add(b.seat);
        edge.Add(a.seat - b.seat);
        normalDealer.Add(b.dealer);
        strongDealer.Add(c.dealer);
        dealerEdge.Add(c.dealer - b.dealer);
        const double s = a.predicted.Settlements() > 0 ? a.predicted.Settlements() : 1;
        const double pw = a.predicted.win / s;
        predictedWin.Add(pw);
        observedWin.Add(a.seat > 0);
        predictedDraw.Add(a.predicted.draw / s);
        observedDraw.Add(a.seat == 0);
        predictedLose.Add(a.predicted.lose / s);
        observedLose.Add(a.seat < 0);
        predictedPoints.Add(a.predicted.points);
        Bin& bin = bins[std::min(9, static_cast<int>(pw * 10))];
        bin.predicted.Add(pw);
        bin.observed.Add(a.seat > 0);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("\n## %s: %llu deals, %.1f s, %.0f deals a second (each deal played three ways)\n\n", game,
                static_cast<unsigned long long>(deals), seconds, deals / seconds);
    std::printf("| points per deal (stake 10)                   |     mean |  95 %% | interval             |\n");
    std::printf("|----------------------------------------------|----------|--------|----------------------|\n");
    Row("(a) the seat that takes the hint", hint);
    Row("(b) the fixed rule in the same seat", rule);
    Row("hint's edge (a - b), paired", edge);
    Row("(c) Normal dealer, its points", normalDealer);
    Row("(c) Strong dealer, its points", strongDealer);
    Row("Strong dealer's edge, paired", dealerEdge);
    std::printf("\nCalibration at the hint seat's last decision (engine's chance against the frequency seen):\n\n");
    std::printf("| outcome | engine  | observed | 95 %%   |\n|---------|---------|----------|--------|\n");
    auto line = [](const char* what, const Stat& p, const Stat& o) {
        std::printf("| %-7s | %7.4f | %8.4f | ±%.4f |\n", what, p.Mean(), o.Mean(), o.Half());
    };
    line("win", predictedWin, observedWin);
    line("draw", predictedDraw, observedDraw);
    line("lose", predictedLose, observedLose);
    std::printf("| points  | %+7.3f | %+8.3f | ±%.3f  |\n", predictedPoints.Mean(), hint.Mean(), hint.Half());
    std::printf("\n| engine's win chance | deals | engine | observed | 95 %%   |\n|---|---|---|---|---|\n");
    for (int i = 0; i < 10; ++i) {
        if (bins[i].predicted.n == 0) continue;
        std::printf("| %d0-%d0 %% | %.0f | %.4f | %.4f | ±%.4f |\n", i, i + 1, bins[i].predicted.n,
                    bins[i].predicted.Mean(), bins[i].observed.Mean(), bins[i].observed.Half());
    }
    std::printf("\n(%zu positions computed by the engine)\n", engines.cache.size());
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t deals = 1000000;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--deals") == 0 && i + 1 < argc) {
            deals = std::strtoull(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--game") == 0 && i + 1 < argc) {
            only = argv[++i];
        } else {
            std::fprintf(stderr, "usage: oddsbench [--deals N] [--game oichokabu|kingo|sashikomi]\n");
            return 2;
        }
    }
    if (only.empty() || only == "oichokabu") Report("Oicho-Kabu", &PlayOichoKabu, deals);
    if (only.empty() || only == "kingo") Report("Kingo", &PlayKingo, deals);
    if (only.empty() || only == "sashikomi") Report("Sashikomi", &PlaySashikomi, deals);
    return 0;
}
