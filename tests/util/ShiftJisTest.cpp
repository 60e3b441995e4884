/*
 * Checks how text held in UTF-8 is measured, padded and cut by the number of bytes it would take
 * in Shift-JIS. For valid text iconv's CP932 conversion serves as an independent measure; broken
 * input and characters beyond that set have fixed expected widths. The alignment and prefix tests
 * build on the same widths, one byte for ASCII and half-width kana and two for full-width
 * characters.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "util/ShiftJis.h"

using namespace tsukimado;

namespace {

// The byte count that CP932 gives the text, or -1 when it cannot convert.
int Cp932Bytes(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return -1;
    std::string in = utf8;
    char out[256];
    // iconv advances the pointers and lowers the counts, so the space used up in out is the
    // converted length.
    char* inp = in.data();
    size_t inleft = in.size();
    char* outp = out;
    size_t outleft = sizeof out;
    size_t r = iconv(cd, &inp, &inleft, &outp, &outleft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) return -1;
    return static_cast<int>(sizeof out - outleft);
}

}  // namespace

TEST(ShiftJisWidth, MatchesTheCp932ByteCount) {
    const char* texts[] = {
        "", "NoWelcome", "貴方", "銀次", "お京さん", "弥平",
        "　最終戦　　", "ｱｲｳｴｵ ﾟ｡", "オイチョ(8)", "第 12 位", "１２３－",
        "　 胴前の勝ちです 　", "Score 100点", "ﾊﾝｶｸと全角",
    };
    for (const char* text : texts) {
        int expected = Cp932Bytes(text);
        ASSERT_GE(expected, 0) << text;
        EXPECT_EQ(ShiftJisWidth(text), expected) << text;
    }
}

TEST(ShiftJisWidth, CountsBrokenBytesOneEach) {
    EXPECT_EQ(ShiftJisWidth("\xE8\xB2"), 2);      // cut-off sequence
    EXPECT_EQ(ShiftJisWidth("\xFF\xC0\x80"), 3);  // invalid and overlong
    EXPECT_EQ(ShiftJisWidth("\xED\xA0\x80"), 3);  // a surrogate
    // A valid character of four UTF-8 bytes, unlike the broken ones above, counts as one two-byte
    // character.
    EXPECT_EQ(ShiftJisWidth("\xF0\x9F\x82\xA1"), 2);
}

// 銀次 takes 4 bytes, so width 6 adds two spaces; お京さん takes 8 and is neither padded nor cut.
TEST(ShiftJisAlign, PadsToTheFieldWidthInShiftJisBytes) {
    struct Case {
        const char* text;
        int width;
        const char* right;
        const char* left;
    } cases[] = {
        {"銀次", 6, "  銀次", "銀次  "},
        {"お京さん", 6, "お京さん", "お京さん"},
        {"貴方", 4, "貴方", "貴方"},
        {"ピン(1)", 6, "ピン(1)", "ピン(1)"},
        {"ｶﾌﾞ", 6, "   ｶﾌﾞ", "ｶﾌﾞ   "},
        {"", 3, "   ", "   "},
        {"abc", 0, "abc", "abc"},
        {"abc", -5, "abc", "abc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AlignRightShiftJis(c.text, c.width), c.right) << c.text;
        EXPECT_EQ(AlignLeftShiftJis(c.text, c.width), c.left) << c.text;
    }
    // The three-of-a-kind name: every short name fills the six bytes.
    EXPECT_EQ(AlignRightShiftJis("ブタ(0)", 6) + "アラシ", "ブタ(0)アラシ");
}

TEST(ShiftJisPrefix, NeverSplitsACharacter) {
    // Two characters use 4 bytes and a third would need 6, so one byte of the limit stays unused.
    EXPECT_EQ(ShiftJisPrefix("お京さん", 5), "お京");
    EXPECT_EQ(ShiftJisPrefix("お京さん", 6), "お京さ");
    EXPECT_EQ(ShiftJisPrefix("aｱお", 2), "aｱ");
    EXPECT_EQ(ShiftJisPrefix("aｱお", 3), "aｱ");
    EXPECT_EQ(ShiftJisPrefix("abc", 10), "abc");
    EXPECT_EQ(ShiftJisPrefix("abc", 0), "");
    EXPECT_EQ(ShiftJisPrefix("abc", -1), "");
}
