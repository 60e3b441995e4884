#pragma once
#include <string>
// Composes one page of a guide chapter into the guide's 640x400 page image
// from the chapter's item table: the background with its title boxes and
// tabs, the heading, the page arrows, texts, card faces, pictures, the
// underlined links and the two history buttons. Drawing only; which page is
// shown and what a click does belong to the window.
#include "gfx/DibImage.h"
#include "gfx/GdiObjects.h"
#include "gfx/GdiTypes.h"
#include "guide/GuideLinks.h"

namespace tsukimado {

constexpr int kGuidePageWidth = 640;
constexpr int kGuidePageHeight = 400;
// Page coordinates plus this give window coordinates.
constexpr Point kGuidePageOrigin{2, 24};
// Guide bitmaps are drawn with pure blue transparent.
constexpr int kGuideTransparent = Rgb(0, 0, 255);

// Where the arrows are pasted on the page.
constexpr Point kGuideNextArrowAt{530, 11};
constexpr Point kGuidePreviousArrowAt{372, 11};

// The arrows a page shows.
struct GuideArrows {
    bool previous = false;
    bool next = false;
};

// Gives the 8-bit page the background picture's own colours (which cover
// most of what the guide's pictures use) and the exact text colours, so
// that composing a page changes no colour of the art.
void UseGuidePalette(DibImage& page);

class GuidePageComposer {
public:
    static constexpr int kFontCount = 5;

    // The five fonts (16, 14, 12, 10 and 8 points).
    void CreateFonts();
    CFont& Font(int index) { return fonts_[index]; }

    struct Outcome {
        bool composed = false;  // false: no table for the chapter, nothing drawn
        bool heading = false;   // the page has a heading: arrows were decided afresh
        int pageCount = 0;
        std::string text;       // the page's texts in reading order, for the speech
    };
    // Page `page` of `chapter` into image. The links are rebuilt; arrows are
    // decided by the heading and left as they were on a page without one.
    // backEnabled: the history has a page to go back to.
    Outcome Compose(DibImage& image, int chapter, int page, bool backEnabled, GuideArrows& arrows,
                    GuideLinks& links);

private:
    void DrawText(DibImage& image, const char* text, int font, COLORREF colour, Rect rect, unsigned format);

    CFont fonts_[kFontCount];
};

}  // namespace tsukimado
