#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "rules/Deck.h"
#include "util/GameRandom.h"

using namespace tsukimado;

namespace {

std::array<int, 11> RankCounts(const Deck& deck) {
    // Indexed by rank 1 to 10 directly, which leaves slot 0 unused and at zero.
    std::array<int, 11> counts{};
    for (int card : deck.Cards()) {
        EXPECT_TRUE(IsCardRank(card)) << card;
        // EXPECT_TRUE above reports a bad rank but carries on, so this test keeps it from indexing
        // outside the array.
        if (IsCardRank(card)) ++counts[card];
    }
    return counts;
}

// A deck shuffled from a fixed seed, so that index and rank differ.
Deck ShuffledDeck(std::uint32_t seed) {
    GameRandom random(seed);
    Deck deck;
    deck.Shuffle(random);
    return deck;
}

}  // namespace

TEST(Deck, StartsInRankOrder) {
    Deck deck;
    // Four cards of each rank in turn: indices 0 to 3 hold 1, 4 to 7 hold 2, and 36 to 39 hold 10.
    for (int j = 0; j < Deck::kSize; ++j) EXPECT_EQ(deck[j], j / 4 + 1) << j;
    EXPECT_EQ(deck.Position(), 0);
}

TEST(Deck, ShuffleFollowsTheGeneratorExactly) {
    // Reference orders computed independently for seed 2026: two shuffles
    // from the filled deck, each 1001 exchanges of the pairs (i, j).
    const std::array<int, 40> first = {5, 2, 6, 2, 9, 3, 10, 9, 2, 3, 10, 9, 1, 7, 9, 4, 8, 1, 6, 6,
                                       8, 5, 8, 10, 7, 7, 4, 5, 3, 1, 2, 1, 8, 7, 6, 4, 3, 5, 10, 4};
    const std::array<int, 40> second = {6, 6, 9, 5, 7, 3, 10, 8, 2, 7, 5, 9, 5, 3, 8, 9, 3, 4, 7, 8,
                                        5, 4, 1, 4, 6, 10, 10, 6, 1, 1, 3, 7, 2, 4, 9, 8, 1, 2, 2, 10};
    GameRandom random(2026);
    Deck deck;
    // A position other than 0 is needed to tell a shuffle that leaves it alone from one that
    // resets it.
    deck.SetPosition(7);
    deck.Shuffle(random);
    EXPECT_EQ(deck.Cards(), first);
    EXPECT_EQ(deck.Position(), 7);  // the shuffle leaves the position to the deal
    deck.Shuffle(random);           // starts from the previous order
    EXPECT_EQ(deck.Cards(), second);
    // The end state also catches a wrong number of draws that happens to leave the card order
    // unchanged.
    EXPECT_EQ(random.State(), 3093693806u);  // exactly 2 x 2002 draws

    std::array<int, 11> four{};
    four.fill(4);
    four[0] = 0;
    EXPECT_EQ(RankCounts(deck), four);
}

TEST(Deck, ShuffleKeepsFourOfEachRankOverManySeeds) {
    std::array<int, 11> four{};
    four.fill(4);
    four[0] = 0;
    GameRandom random(99);
    Deck deck;
    // The same deck is shuffled again without being refilled, so a card lost or doubled in one
    // round would still be there to see in later ones.
    for (int n = 0; n < 50; ++n) {
        deck.Shuffle(random);
        ASSERT_EQ(RankCounts(deck), four);
    }
}

TEST(Deck, TakeNextReadsInOrderAndStopsAtTheEnd) {
    Deck deck = ShuffledDeck(5);
    // Leaves exactly two cards, at indices 38 and 39, before the deck runs out.
    deck.SetPosition(38);
    EXPECT_EQ(deck.TakeNext(), deck[38]);
    EXPECT_EQ(deck.TakeNext(), deck[39]);
    // An empty deck gives kNoCard and the position stays at 40 instead of running on.
    EXPECT_EQ(deck.TakeNext(), kNoCard);
    EXPECT_EQ(deck.Position(), 40);
}

TEST(Deck, OichoKabuTakesBoxesDealerThenSecondCards) {
    Deck deck = ShuffledDeck(11);
    const auto firsts = TakeOichoKabuBoxFirstCards(deck);
    EXPECT_EQ(deck.Position(), 4);
    // The dealer's card has to be taken between the two rounds for the boxes; taken later, it
    // would be index 8 and not 4.
    EXPECT_EQ(TakeOichoKabuDealerFirstCard(deck), deck[4]);
    EXPECT_EQ(deck.Position(), 5);
    const auto seconds = TakeOichoKabuBoxSecondCards(deck);
    EXPECT_EQ(deck.Position(), 9);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(firsts[k], deck[k]);
        EXPECT_EQ(seconds[k], deck[5 + k]);
    }
    // The dealer's second card comes after the players' third cards.
    EXPECT_EQ(deck.TakeNext(), deck[9]);
}

TEST(Deck, KingoTakesThreeSeatsThenTheDealer) {
    Deck deck = ShuffledDeck(12);
    const KingoOpening opening = TakeKingoFirstCards(deck);
    EXPECT_EQ(opening.seatFirst, (std::array<int, 3>{deck[0], deck[1], deck[2]}));
    EXPECT_EQ(opening.dealerFirst, deck[3]);
    EXPECT_EQ(deck.Position(), 4);
}

TEST(Deck, SashikomiTakesThreeCardsPerHandAndExchangesFromTwelve) {
    Deck deck = ShuffledDeck(13);
    const SashikomiOpening opening = TakeSashikomiCards(deck);
    // Each seat gets its three cards in one go, not one card per round: seat 1 holds indices 3, 4
    // and 5.
    for (int s = 0; s < 3; ++s)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(opening.seats[s][k], deck[3 * s + k]);
    EXPECT_EQ(opening.dealer, (std::array<int, 3>{deck[9], deck[10], deck[11]}));
    EXPECT_EQ(deck.Position(), 12);
    // An exchange is replaced by the next card, never by the discard.
    EXPECT_EQ(deck.TakeNext(), deck[12]);
    EXPECT_EQ(deck.TakeNext(), deck[13]);
}
