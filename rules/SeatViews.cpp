#include "rules/SeatViews.h"

#include "rules/HandValues.h"

namespace tsukimado {

// --- Oicho-Kabu ---------------------------------------------------------------

namespace {

CardPool WithoutFirstsAndThirds(const OichoKabuDeal& deal) {
    CardPool pool = CardPool::FullDeck();
    for (int b = 0; b < kOichoKabuBoxes; ++b) {
        if (deal.boxCount[b] >= 1) pool.Remove(deal.boxes[b][0]);
        if (deal.boxCount[b] >= 3) pool.Remove(deal.boxes[b][2]);
    }
    return pool;
}

}  // namespace

OichoKabuStakeView OichoKabuStakeViewFor(const OichoKabuDeal& deal, int units) {
    OichoKabuStakeView view;
    view.unseen = CardPool::FullDeck();
    for (int b = 0; b < kOichoKabuBoxes; ++b) {
        view.firsts[b] = deal.boxes[b][0];
        view.unseen.Remove(deal.boxes[b][0]);
    }
    view.units = units;
    return view;
}

OichoKabuPlayerView OichoKabuPlayerViewFor(const OichoKabuDeal& deal, const MatchState& state, int player) {
    OichoKabuPlayerView view;
    const int box = deal.boxOf[player];
    view.unseen = WithoutFirstsAndThirds(deal);
    if (box < 0) return view;
    view.first = deal.boxes[box][0];
    view.second = deal.boxes[box][1];
    view.unseen.Remove(view.second);
    if (deal.boxCount[box] >= 3) view.third = deal.boxes[box][2];
    view.units = state.stakeUnits[player];
    for (int q = 0; q < kPlayerCount; ++q) {
        if (q == player || !state.AwaitsSettlement(q) || deal.boxOf[q] != box) continue;
        if (q < player) {
            view.earlierOnBox.push_back(deal.VisibleCard(q));
        } else {
            ++view.laterOnBox;
        }
    }
    return view;
}

OichoKabuDealerView OichoKabuDealerViewFor(const OichoKabuDeal& deal, const MatchState& state, bool computersByRule) {
    OichoKabuDealerView view;
    view.unseen = WithoutFirstsAndThirds(deal);
    for (int n = 0; n < deal.dealerCount; ++n) {
        view.dealer.push_back(deal.dealerCards[n]);
        view.unseen.Remove(deal.dealerCards[n]);
    }
    for (int b = 0; b < kOichoKabuBoxes; ++b) {
        view.firsts[b] = deal.boxes[b][0];
        if (deal.boxCount[b] >= 3) view.thirds[b] = deal.boxes[b][2];
    }
    for (int p = 0; p < kPlayerCount; ++p) {
        const int box = deal.boxOf[p];
        if (box < 0 || !state.Plays(p)) continue;
        // A settlement shows the box's second card.
        if (state.settled[p] && view.seconds[box] == 0 && deal.boxCount[box] >= 2) {
            view.seconds[box] = deal.boxes[box][1];
            view.unseen.Remove(view.seconds[box]);
        }
        view.stakers.push_back({p, box, state.stakeUnits[p], deal.thirdCard[p] != 0, !state.settled[p],
                                computersByRule && p != kHuman});
    }
    view.mayDraw = deal.dealerCount == 2 && deal.DealerTwoCardValue() < 7;
    return view;
}

// --- Kingo ------------------------------------------------------------------------

bool KingoFirstCardShows(const SeatedHands& hands, const MatchState& state, int seat) {
    const int player = hands.playerOf[seat];
    if (player >= 0 && state.settled[player]) return true;
    const std::span<const int> hand = hands.Hand(seat);
    return HandTotal(hand) >= 15 && !IsTwoCardSixteen(hand);
}

namespace {

// Every card of the other seats that shows.
void RemoveShownSeatCards(const SeatedHands& hands, const MatchState& state, int exceptSeat, CardPool& pool) {
    for (int s = 0; s < hands.seatCount; ++s) {
        if (s == exceptSeat) continue;
        const std::span<const int> hand = hands.Hand(s);
        for (std::size_t i = 0; i < hand.size(); ++i)
            if (i > 0 || KingoFirstCardShows(hands, state, s)) pool.Remove(hand[i]);
    }
}

}  // namespace

KingoPlayerView KingoPlayerViewFor(const SeatedHands& hands, const MatchState& state, int player) {
    KingoPlayerView view;
    view.unseen = CardPool::FullDeck();
    const int seat = hands.seatOf[player];
    if (seat < 0) return view;
    const std::span<const int> hand = hands.Hand(seat);
    view.hand.assign(hand.begin(), hand.end());
    view.unseen.RemoveAll(hand);
    RemoveShownSeatCards(hands, state, seat, view.unseen);
    view.units = state.stakeUnits[player];
    return view;
}

KingoDealerView KingoDealerViewFor(const SeatedHands& hands, const MatchState& state, bool computersByRule) {
    KingoDealerView view;
    view.unseen = CardPool::FullDeck();
    const std::span<const int> dealer = hands.DealerHand();
    view.dealer.assign(dealer.begin(), dealer.end());
    view.unseen.RemoveAll(dealer);
    RemoveShownSeatCards(hands, state, -1, view.unseen);
    for (int s = 0; s < hands.seatCount; ++s) {
        const int p = hands.playerOf[s];
        if (p < 0) continue;
        const std::span<const int> hand = hands.Hand(s);
        KingoDealerView::Seat seat;
        seat.player = p;
        seat.units = state.stakeUnits[p];
        seat.shown.assign(hand.begin() + (hand.empty() ? 0 : 1), hand.end());
        if (!hand.empty() && KingoFirstCardShows(hands, state, s)) seat.first = hand[0];
        seat.awaits = state.AwaitsSettlement(p);
        seat.followsRule = computersByRule && p != kHuman;
        view.seats.push_back(seat);
    }
    view.settlesOneByOne = state.HumanDeals();
    return view;
}

// --- Sashikomi ------------------------------------------------------------------------

SashikomiPlayerView SashikomiPlayerViewFor(const SeatedHands& hands, const MatchState& state, int player,
                                           std::span<const int> discards) {
    SashikomiPlayerView view;
    view.unseen = CardPool::FullDeck();
    const int seat = hands.seatOf[player];
    if (seat < 0) return view;
    for (int i = 0; i < 3; ++i) view.hand[i] = hands.cards[seat][i];
    view.unseen.RemoveAll(view.hand);
    view.unseen.RemoveAll(discards);
    view.units = state.stakeUnits[player];
    return view;
}

SashikomiDealerView SashikomiDealerViewFor(const SeatedHands& hands, const MatchState& state,
                                           const SashikomiExchanges& exchanges, std::span<const int> discards,
                                           bool mayExchange, bool computersByRule) {
    SashikomiDealerView view;
    view.unseen = CardPool::FullDeck();
    for (int i = 0; i < 3; ++i) view.dealer[i] = hands.dealerCards[i];
    view.unseen.RemoveAll(view.dealer);
    view.unseen.RemoveAll(discards);
    view.mayExchange = mayExchange;
    for (int s = 0; s < hands.seatCount; ++s) {
        const int p = hands.playerOf[s];
        if (p < 0) continue;
        // A settled hand has been shown.
        if (state.settled[p]) view.unseen.RemoveAll(hands.Hand(s));
        view.seats.push_back({p, state.stakeUnits[p], state.AwaitsSettlement(p), computersByRule && p != kHuman,
                              exchanges[p].place, exchanges[p].discard});
    }
    return view;
}

}  // namespace tsukimado
