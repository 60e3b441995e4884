#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/Utf8.h"

using namespace tsukimado;

namespace {

// Every code point of the text, as the decoder steps through it.
std::vector<char32_t> Decoded(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t before = pos;
        out.push_back(DecodeUtf8(text, pos));
        EXPECT_GT(pos, before);
    }
    return out;
}

constexpr char32_t R = 0xFFFD;

}  // namespace

TEST(DecodeUtf8, WellFormedSequencesOfEveryLength) {
    const struct {
        std::string text;
        std::vector<char32_t> code;
    } cases[] = {
        {"A", {U'A'}},
        {"\x7F", {0x7F}},
        {"\xC2\x80", {0x80}},
        {"é", {0xE9}},
        {"\xDF\xBF", {0x7FF}},
        {"\xE0\xA0\x80", {0x800}},
        {"月窓", {0x6708, 0x7A93}},
        {"\xEF\xBD\xB1", {0xFF71}},  // half-width katakana
        {"\xEE\x80\x80", {0xE000}},  // just past the surrogates
        {"\xF0\x90\x80\x80", {0x10000}},
        {"\xF4\x8F\xBF\xBF", {0x10FFFF}},
    };
    for (const auto& c : cases) EXPECT_EQ(Decoded(c.text), c.code) << c.text;
}

TEST(DecodeUtf8, EachByteOfAMalformedSequenceIsOneReplacement) {
    const struct {
        const char* why;
        std::string text;
        std::vector<char32_t> code;
    } cases[] = {
        {"stray continuation", "\x80" "A", {R, U'A'}},
        {"overlong two bytes", "\xC0\x80", {R, R}},
        {"overlong two bytes (C1)", "\xC1\xBF", {R, R}},
        {"overlong three bytes", "\xE0\x80\x80", {R, R, R}},
        {"overlong three bytes (U+7FF)", "\xE0\x9F\xBF", {R, R, R}},
        {"overlong four bytes", "\xF0\x80\x80\x80", {R, R, R, R}},
        {"high surrogate", "\xED\xA0\x80", {R, R, R}},
        {"low surrogate", "\xED\xBF\xBF", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", {R, R, R, R, R}},
        {"FF", "\xFF", {R}},
        {"cut off at the end", "A\xE6\x9C", {U'A', R, R}},
        // The character after a broken one is read whole.
        {"missing continuation", "\xE6\x9C" "月", {R, R, 0x6708}},
        {"ASCII inside a sequence", "\xE6" "A\x88", {R, U'A', R}},
    };
    for (const auto& c : cases) EXPECT_EQ(Decoded(c.text), c.code) << c.why;
}
