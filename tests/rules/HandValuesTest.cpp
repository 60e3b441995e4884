#include <gtest/gtest.h>

#include <iconv.h>

#include <string>
#include <vector>

#include "games/texts/HandNames.h"
#include "rules/HandValues.h"

using namespace tsukimado;

namespace {

// Byte length of UTF-8 text in code page 932, -1 if it does not convert.
int Cp932Bytes(const std::string& text) {
    // iconv_open takes the target encoding first and the source second. If the conversion is not
    // available, the -1 returned below makes the width checks fail instead of being skipped.
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return -1;
    // iconv wants a pointer to non-const input, so it works on a copy of the text.
    std::string in = text;
    // Code page 932 needs at most two bytes for a character and UTF-8 at least one, so twice the
    // length is enough. The extra 8 bytes give empty text a buffer as well.
    std::vector<char> out(text.size() * 2 + 8);
    char* inp = in.data();
    char* outp = out.data();
    size_t inLeft = in.size(), outLeft = out.size();
    // iconv moves both pointers and lowers both counts as it converts, so outLeft ends as the
    // unused space.
    const size_t rc = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    // Closed before the result is tested, so that the failure path releases the descriptor too.
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1)) return -1;
    // The padded name of 8 has 28 bytes in UTF-8, which gives a buffer of 64; 44 stay unused, so
    // the width is 20.
    return static_cast<int>(out.size() - outLeft);
}

// One row of a comparison table, shared by the three games. The hands are vectors because their
// lengths differ, from two cards to five.
struct Case {
    const char* what;
    std::vector<int> dealer;
    std::vector<int> player;
    bool tookThird;  // Oicho-Kabu only
    int result;
    std::string dealerName;
    std::string playerName;
};

std::string Padded(int value) { return std::string(PaddedValueName(value)); }

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of Case. It
// makes a failing row print its description instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

}  // namespace

TEST(HandNames, PaddedNamesAreTwentyShiftJisBytes) {
    for (int value = 0; value <= 15; ++value)
        EXPECT_EQ(Cp932Bytes(Padded(value)), 20) << value;
    for (std::string_view name : {kShippinName, kKuppinName, kKingoBustName, kKingoThreeOfAKindName,
                                  kKingoFiveLowName, kTwoCardSixteenName})
        EXPECT_EQ(Cp932Bytes(std::string(name)), 20) << name;
    // Four wide spaces and four kana take 16 bytes, and the bracketed digit with its space takes
    // 4: 20 in all. For 15, three kana, the two-digit number and one more space come to the same
    // width.
    EXPECT_EQ(Padded(8), "　　オイチョ(8) 　　");
    EXPECT_EQ(Padded(15), "　　 キンゴ(15) 　　");
    // Names exist for 0 to 15 only; a value on either side gives an empty name, not an error.
    EXPECT_TRUE(PaddedValueName(16).empty());
    EXPECT_TRUE(PaddedValueName(-1).empty());
}

TEST(HandNames, ThreeOfAKindNamesUseTheShortNameUnpadded) {
    EXPECT_EQ(ThreeOfAKindName(1), "ピン(1)アラシ");
    EXPECT_EQ(ThreeOfAKindName(8), "オイチョ(8)アラシ");
    EXPECT_EQ(ThreeOfAKindName(9), "カブ(9)アラシ");
    // A triple is named by rank, so three 10s are called 10 although a 10 counts 0 in a value.
    // Ranks therefore need their own name lookup, which is empty outside 1 to 10.
    EXPECT_EQ(ThreeOfAKindName(10), "壱拾(10)アラシ");
    for (int value = 0; value <= 9; ++value)
        EXPECT_GE(Cp932Bytes(std::string(ShortValueName(value))), 7) << value;
    EXPECT_TRUE(ShortRankName(0).empty());
    EXPECT_TRUE(ShortRankName(11).empty());
}

// The fixture is empty, but its name ties a table to its tests: rows given for one game run only
// in that game's comparison.
class OichoKabuCompare : public ::testing::TestWithParam<Case> {};

TEST_P(OichoKabuCompare, ResultAndNames) {
    const Case& c = GetParam();
    const HandComparison r = CompareOichoKabu(c.dealer, c.player, c.tookThird);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.dealerName, c.dealerName);
    EXPECT_EQ(r.playerName, c.playerName);
}

// The numbered groups follow the order of precedence. A dealer's triple is looked at first, and
// between two triples the rank decides: 2 2 2 against 3 3 3 gives -3. Shippin comes before the
// values, so 4 and 1 beat a 9 although they add up to 5, but with a third card, 4 1 3 is just an 8
// and loses. The box may hold a third card the player did not ask for: 5 5 3 is worth 0 without it
// and 3 with it, and 3 3 3 then counts as 6, not as a triple.
INSTANTIATE_TEST_SUITE_P(
    Rules, OichoKabuCompare,
    ::testing::Values(
        // 1. Dealer three of a kind: higher rank wins, else the dealer triples.
        Case{"dealer triple over lower player triple", {3, 3, 3}, {2, 2, 2}, true, 3,
             "三太(3)アラシ", "ニゾウ(2)アラシ"},
        Case{"dealer triple under higher player triple", {2, 2, 2}, {3, 3, 3}, true, -3,
             "ニゾウ(2)アラシ", "三太(3)アラシ"},
        Case{"equal triples draw", {5, 5, 5}, {5, 5, 5}, true, 0, "後家(5)アラシ", "後家(5)アラシ"},
        Case{"three 10s are the highest rank", {10, 10, 10}, {9, 9, 9}, true, 3, "壱拾(10)アラシ",
             "カブ(9)アラシ"},
        Case{"dealer triple over a 9", {7, 7, 7}, {4, 5}, false, 3, "泣き(7)アラシ", Padded(9)},
        // 2. Player three of a kind, over shippin too.
        Case{"player triple over shippin", {4, 1}, {3, 3, 3}, true, -3, std::string(kShippinName),
             "三太(3)アラシ"},
        Case{"player triple over dealer 9", {4, 5}, {1, 1, 1}, true, -3, Padded(9), "ピン(1)アラシ"},
        // 3. Shippin and kuppin beat every value, a 9 included.
        Case{"shippin over a 9", {4, 1}, {4, 5}, false, 1, std::string(kShippinName), Padded(9)},
        Case{"kuppin over a 9", {1, 9}, {10, 9}, false, 1, std::string(kKuppinName), Padded(9)},
        Case{"4 and 1 with a third card is a plain 8", {4, 1, 3}, {4, 5}, false, -1, Padded(8),
             Padded(9)},
        Case{"a triple needs exactly three cards", {5, 5}, {4, 5}, false, -1, Padded(0), Padded(9)},
        // 4. Values.
        Case{"higher dealer value", {3, 4}, {2, 3}, false, 1, Padded(7), Padded(5)},
        Case{"equal values draw", {2, 4}, {3, 3}, false, 0, Padded(6), Padded(6)},
        Case{"lower dealer value", {1, 1}, {10, 8}, false, -1, Padded(2), Padded(8)},
        Case{"tens count nothing", {10, 10}, {10, 10}, false, 0, Padded(0), Padded(0)},
        // The box's third card counts only for the player who asked for it.
        Case{"third card not asked for", {10, 10}, {5, 5, 3}, false, 0, Padded(0), Padded(0)},
        Case{"third card asked for", {10, 10}, {5, 5, 3}, true, -1, Padded(0), Padded(3)},
        Case{"three of a kind on the box not asked for", {2, 2}, {3, 3, 3}, false, -1, Padded(4),
             Padded(6)}));

class KingoCompare : public ::testing::TestWithParam<Case> {};

TEST_P(KingoCompare, ResultAndNames) {
    const Case& c = GetParam();
    // No flag for the third card is passed here: every card in the hand counts.
    const HandComparison r = CompareKingo(c.dealer, c.player);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.dealerName, c.dealerName);
    EXPECT_EQ(r.playerName, c.playerName);
}

const std::string kBust(kKingoBustName);
const std::string kSixteen(kTwoCardSixteenName);

// Here too an earlier group overrides a later one. A player's 6 6 6 totals 18, over the limit of
// 15, and still wins double. 8 and 8 make 16 and are not bust, because they are two cards. Five
// cards of 5 or less win even at 5 5 5 4 3, a total of 22. Two 15s draw, but lower ties go to the
// dealer, so 6 against 6 gives 1. If both are bust the dealer wins as well, whatever the totals:
// 22 against 18 gives 1.
INSTANTIATE_TEST_SUITE_P(
    Rules, KingoCompare,
    ::testing::Values(
        // 1. Player three of a kind pays double whatever its total.
        Case{"player 6 6 6 over 15", {7, 8}, {6, 6, 6}, false, -2, Padded(15),
             std::string(kKingoThreeOfAKindName)},
        Case{"player triple over a two-card 16", {8, 8}, {2, 2, 2}, false, -2, kSixteen,
             std::string(kKingoThreeOfAKindName)},
        // 2. Dealer's two-card 16.
        Case{"two-card 16 against two-card 16", {8, 8}, {7, 9}, false, 0, kSixteen, kSixteen},
        Case{"two-card 16 over 15", {8, 8}, {10, 5}, false, 1, kSixteen, Padded(15)},
        Case{"two-card 16 over five low cards", {6, 10}, {1, 1, 2, 2, 3}, false, 1, kSixteen,
             std::string(kKingoFiveLowName)},
        // 3. Player's two-card 16 pays triple.
        Case{"player two-card 16 over 15", {5, 10}, {6, 10}, false, -3, Padded(15), kSixteen},
        Case{"player two-card 16 over kuppin", {9, 1}, {8, 8}, false, -3,
             std::string(kKuppinName), kSixteen},
        // 4. Five low cards, whatever the total.
        Case{"1 2 3 4 5 against 15", {7, 8}, {1, 2, 3, 4, 5}, false, -1, Padded(15),
             std::string(kKingoFiveLowName)},
        Case{"five low cards over 15 in total", {10, 4}, {5, 5, 5, 4, 3}, false, -1, Padded(14),
             std::string(kKingoFiveLowName)},
        Case{"five low cards over shippin", {1, 4}, {1, 1, 1, 2, 2}, false, -1,
             std::string(kShippinName), std::string(kKingoFiveLowName)},
        Case{"four low cards are a total", {7, 8}, {1, 2, 3, 4}, false, 1, Padded(15), Padded(10)},
        // 5. Shippin and kuppin over any total, 15 included.
        Case{"kuppin over 15", {9, 1}, {10, 5}, false, 1, std::string(kKuppinName), Padded(15)},
        Case{"shippin over 14", {4, 1}, {10, 4}, false, 1, std::string(kShippinName), Padded(14)},
        Case{"4 1 and a third card is a total", {4, 1, 5}, {10, 1}, false, -1, Padded(10),
             Padded(11)},
        // 6. Dealer's 15.
        Case{"15 against 15", {5, 10}, {7, 8}, false, 0, Padded(15), Padded(15)},
        Case{"dealer 15 over 14", {7, 8}, {10, 4}, false, 1, Padded(15), Padded(14)},
        // 7. Player's 15 pays triple.
        Case{"player 15 over 14", {10, 4}, {7, 3, 5}, false, -3, Padded(14), Padded(15)},
        Case{"player 15 over a bust dealer", {10, 3, 9}, {5, 10}, false, -3, kBust, Padded(15)},
        // 8. Totals: ties and double busts go to the dealer.
        Case{"6 against 6", {2, 4}, {3, 3}, false, 1, Padded(6), Padded(6)},
        Case{"player higher", {2, 4}, {10, 3}, false, -1, Padded(6), Padded(13)},
        Case{"bust against bust", {10, 4, 8}, {10, 5, 3}, false, 1, kBust, kBust},
        Case{"player against a bust dealer", {10, 2, 9}, {10, 2}, false, -1, kBust, Padded(12)},
        Case{"bust player against a low dealer", {1, 2}, {9, 9}, false, 1, Padded(3), kBust}));

class SashikomiCompare : public ::testing::TestWithParam<Case> {};

TEST_P(SashikomiCompare, ResultAndNames) {
    const Case& c = GetParam();
    const HandComparison r = CompareSashikomi(c.dealer, c.player);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.dealerName, c.dealerName);
    EXPECT_EQ(r.playerName, c.playerName);
}

// Only the last digit of the sum counts: 9 9 10 makes 28, so 8, and beats 4 4 9, which makes 17,
// so 7. Equal values give 1 and not 0, even at 0 against 0. Triples earn nothing extra: 2 2 2 is a
// 6 and loses to a 7, and a player's 3 3 3 wins only the single stake.
INSTANTIATE_TEST_SUITE_P(
    Rules, SashikomiCompare,
    ::testing::Values(
        Case{"5 against 5 goes to the dealer", {1, 2, 2}, {2, 2, 1}, false, 1, Padded(5), Padded(5)},
        Case{"0 against 0 goes to the dealer", {10, 10, 10}, {3, 3, 4}, false, 1, Padded(0),
             Padded(0)},
        Case{"dealer higher", {9, 9, 10}, {4, 4, 9}, false, 1, Padded(8), Padded(7)},
        Case{"player higher", {1, 1, 1}, {3, 3, 3}, false, -1, Padded(3), Padded(9)},
        Case{"three of a kind is only its value", {2, 2, 2}, {4, 4, 9}, false, -1, Padded(6),
             Padded(7)}));
