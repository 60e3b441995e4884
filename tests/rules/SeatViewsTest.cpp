// The engine's inputs hold only what the seat sees: a card planted where the
// seat cannot see it changes nothing of them, and counts as unseen.
#include <gtest/gtest.h>

#include "rules/SeatViews.h"

using namespace tsukimado;

namespace {

MatchState ComputerDeals() {
    MatchState state;
    state.StartMatch();
    state.StartDeal();
    state.dealer = 2;
    state.stakeUnits = {1, 2, 0, 3};
    return state;
}

OichoKabuDeal OichoKabuWith(int hidden) {
    OichoKabuDeal deal{};
    deal.boxOf = {0, 0, -1, 3};
    deal.stackPosition = {0, 1, -1, 0};
    deal.boxes = {{{1, 5, 0}, {2, hidden, 0}, {3, hidden, 0}, {4, 6, 0}}};
    deal.boxCount = {2, 2, 2, 2};
    deal.dealerCards = {hidden, hidden, 0};
    deal.dealerCount = 2;
    return deal;
}

TEST(SeatViewsTest, OichoKabuPlayerSeesNoPlantedCard) {
    const MatchState state = ComputerDeals();
    // The dealer's cards and the other boxes' second cards are face down.
    const OichoKabuPlayerView a = OichoKabuPlayerViewFor(OichoKabuWith(7), state, 1);
    const OichoKabuPlayerView b = OichoKabuPlayerViewFor(OichoKabuWith(9), state, 1);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.unseen.Count(7), 4);
    EXPECT_EQ(a.unseen.Count(1), 3);  // its own first card
    EXPECT_EQ(a.unseen.Count(5), 3);  // its own second card
    EXPECT_EQ(a.unseen.Total(), 40 - 5);
    ASSERT_EQ(a.earlierOnBox.size(), 1u);  // the human before it on box 0
    EXPECT_EQ(a.earlierOnBox[0], 1);
}

TEST(SeatViewsTest, OichoKabuDealerSeesSecondCardsOnlyOnceSettled) {
    MatchState state = ComputerDeals();
    state.dealer = 2;
    OichoKabuDeal a = OichoKabuWith(7), b = OichoKabuWith(7);
    b.boxes[3][1] = 8;  // 弥平's hidden second card
    b.boxes[0][1] = 9;  // the human's
    a.dealerCards = b.dealerCards = {2, 3, 0};
    const OichoKabuDealerView va = OichoKabuDealerViewFor(a, state, true);
    EXPECT_EQ(va, OichoKabuDealerViewFor(b, state, true));
    EXPECT_EQ(va.seconds, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_FALSE(va.stakers[0].followsRule);  // the human
    EXPECT_TRUE(va.stakers[1].followsRule);
    // 弥平 settled: its box's second card shows.
    state.settled[3] = 1;
    EXPECT_EQ(OichoKabuDealerViewFor(b, state, true).seconds[3], 8);
}

SeatedHands KingoWith(int hidden) {
    MatchState state = ComputerDeals();
    SeatedHands hands;
    hands.AssignSeats(state);  // seats: players 0, 1, 3
    for (int c : {hidden, 4, 3}) hands.AddCard(0, c);
    for (int c : {hidden, 2}) hands.AddCard(1, c);
    for (int c : {hidden, 10, 5}) hands.AddCard(2, c);  // 15 or more with any first card: shown
    hands.AddDealerCard(hidden);
    hands.AddDealerCard(hidden);
    return hands;
}

TEST(SeatViewsTest, KingoSeatsSeeNoPlantedCard) {
    const MatchState state = ComputerDeals();
    SeatedHands a = KingoWith(6), b = KingoWith(7);
    // The seat's own first card is its own; the others' first cards and the
    // dealer's cards stay unseen, unless a seat stopped on 15 or more.
    a.cards[1][0] = b.cards[1][0] = 1;
    const KingoPlayerView va = KingoPlayerViewFor(a, state, 1);
    b.cards[2][0] = 6;  // 弥平's first card shows (15 or more)
    b.cards[0][0] = 2;  // the human's hidden card (a total under 15)
    const KingoPlayerView vb = KingoPlayerViewFor(b, state, 1);
    EXPECT_EQ(va, vb);
    EXPECT_EQ(va.unseen.Count(7), 4);
    EXPECT_EQ(va.unseen.Count(6), 3);  // 弥平's shown 6
    EXPECT_EQ(va.hand, (std::vector<int>{1, 2}));
    EXPECT_EQ(va.unseen.Total(), 40 - 2 - 2 - 3);
    // The dealer: none of the hidden first cards, its own two.
    const KingoDealerView da = KingoDealerViewFor(a, state, true);
    const KingoDealerView db = KingoDealerViewFor(b, state, true);
    EXPECT_EQ(da.seats[0], db.seats[0]);
    EXPECT_EQ(da.seats[1], db.seats[1]);
    EXPECT_EQ(da.seats[0].first, 0);
    EXPECT_EQ(da.seats[2].first, 6);
}

TEST(SeatViewsTest, SashikomiSeesOwnCardsAndDiscardsOnly) {
    const MatchState state = ComputerDeals();
    auto hands = [](int hidden) {
        SeatedHands h;
        h.AssignSeats(ComputerDeals());
        for (int s = 0; s < 3; ++s)
            for (int c : {hidden, 3, 4}) h.AddCard(s, s == 1 ? c + 1 : c);
        for (int c : {hidden, hidden, hidden}) h.AddDealerCard(c);
        return h;
    };
    const std::vector<int> discards{9};
    const SashikomiPlayerView a = SashikomiPlayerViewFor(hands(7), state, 1, discards);
    const SashikomiPlayerView b = SashikomiPlayerViewFor(hands(8), state, 1, discards);
    // Seat 1's own first card differs with the plant; all else is the same.
    EXPECT_EQ(a.unseen.Count(7), 4);
    EXPECT_EQ(a.unseen.Count(9), 3);
    EXPECT_EQ(a.hand, (std::array<int, 3>{8, 4, 5}));
    EXPECT_EQ(b.hand, (std::array<int, 3>{9, 4, 5}));
    SashikomiExchanges exchanges{};
    exchanges[1] = {1, 9};
    const SashikomiDealerView da = SashikomiDealerViewFor(hands(7), state, exchanges, discards, true, true);
    SeatedHands planted = hands(7);
    planted.cards[0][2] = 10;
    planted.cards[2][1] = 10;
    EXPECT_EQ(da, SashikomiDealerViewFor(planted, state, exchanges, discards, true, true));
    EXPECT_EQ(da.unseen.Count(10), 4);
    EXPECT_EQ(da.unseen.Total(), 40 - 3 - 1);
}

}  // namespace
