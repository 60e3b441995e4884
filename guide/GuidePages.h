#pragma once
// The guide's chapters: tables of page items (texts in given fonts, colours
// and rectangles, card faces, pictures and links) from which the viewer
// composes each page. One page table serves both editions, each with its
// own texts (guide/GuideTexts.h).
#include "gfx/GdiTypes.h"

namespace tsukimado {

// One entry of a chapter's item table. A table ends with the first item
// that has no text, no card and no bitmap.
struct GuidePageItem {
    int page;            // 0-based page the item is drawn on
    const char* text;    // UTF-8, or null
    int font;            // 0 to 4 (texts only)
    COLORREF colour;     // texts only
    int card;            // card face 1 to 12 from the card sheet, when there is no text
    int bitmap;          // bitmap resource, when there is neither text nor card
    int left, top, right, bottom;  // a text's rectangle; a card's or bitmap's position is (left, top)
    int linkChapter;     // 0, or the chapter a click on the rectangle opens
    int linkPage;
};

struct GuideChapter {
    int number;
    const char* title;   // shown in the title box
    int pageCount;
    const GuidePageItem* items;
};

// Null for a number without a table. FindGuideChapter gives the active
// edition's chapter; the English one has the same pages, items, pictures and
// links with the English texts.
const GuideChapter* FindGuideChapter(int number);
const GuideChapter* FindEnglishGuideChapter(int number);

// Chapters the tabs open, left to right.
inline constexpr int kGuideTabChapters[4] = {10, 20, 30, 40};

}  // namespace tsukimado
