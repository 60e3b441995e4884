#pragma once
// The builders of the chapter tables (guide/GuidePages.cpp and its English
// twin guide/GuidePagesEnglish.cpp).
#include <array>
#include <cstddef>

#include "guide/GuidePages.h"

namespace tsukimado::guide_items {

constexpr COLORREF kWhite = Rgb(255, 255, 255);
constexpr COLORREF kYellow = Rgb(255, 255, 0);
constexpr COLORREF kCyan = Rgb(0, 255, 255);
constexpr int kBodyFont = 2;

// The viewer draws a page's first text in the heading box with its own
// font, colour and rectangle.
constexpr GuidePageItem Heading(int page, const char* text) {
    return {page, text, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}
constexpr GuidePageItem Text(int page, const char* text, COLORREF colour, Rect r, int linkChapter = 0,
                             int linkPage = 0) {
    return {page, text, kBodyFont, colour, 0, 0, r.left, r.top, r.right, r.bottom, linkChapter, linkPage};
}
constexpr GuidePageItem Card(int page, int card, int x, int y) { return {page, nullptr, 0, 0, card, 0, x, y, 0, 0, 0, 0}; }
constexpr GuidePageItem Picture(int page, int bitmap, int x, int y) {
    return {page, nullptr, 0, 0, 0, bitmap, x, y, 0, 0, 0, 0};
}
constexpr GuidePageItem kEnd{};

template <std::size_t A, std::size_t B>
constexpr std::array<GuidePageItem, A + B> Join(const std::array<GuidePageItem, A>& a,
                                                const std::array<GuidePageItem, B>& b) {
    std::array<GuidePageItem, A + B> out{};
    for (std::size_t i = 0; i < A; ++i) out[i] = a[i];
    for (std::size_t i = 0; i < B; ++i) out[A + i] = b[i];
    return out;
}

// Page 0 of the three games: the dealer choice's rectangle and its row of
// cards, laid out face up in the guide (faces 2 to 11; 8 is the seven, 4 the
// three that the example names).
constexpr Rect kDealerChoiceBox{50, 170, 630, 400};
constexpr std::array<GuidePageItem, 10> kDealerChoiceCards{{
    Card(0, 2, 110, 244),
    Card(0, 10, 160, 244),
    Card(0, 8, 210, 244),
    Card(0, 5, 260, 244),
    Card(0, 4, 310, 244),
    Card(0, 7, 360, 244),
    Card(0, 6, 410, 244),
    Card(0, 9, 460, 244),
    Card(0, 3, 510, 244),
    Card(0, 11, 560, 244),
}};

}  // namespace tsukimado::guide_items
