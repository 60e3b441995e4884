#include "guide/GuidePageComposer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "gfx/DefaultColours.h"

#include "gfx/Screen.h"
#include "guide/GuidePages.h"
#include "res/ResourceIds.h"

namespace tsukimado {

namespace {

constexpr int kCardWidth = 47;
constexpr int kCardHeight = 79;
constexpr Rect kHeadingBox{102, 6, 347, 50};
constexpr Rect kTitleBox{383, 11, 529, 47};
constexpr COLORREF kLinkLine = Rgb(0, 255, 255);

constexpr Point kBackAt{568, 371};
constexpr Rect kBackLink{568, 371, 598, 396};
constexpr Point kForwardAt{607, 371};
constexpr Rect kForwardLink{607, 371, 636, 396};

constexpr unsigned kOneLine = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr unsigned kLines = DT_LEFT | DT_TOP | DT_EXTERNALLEADING | DT_NOPREFIX;

void PasteWhole(DibImage& image, DibImage& source, int x, int y) {
    if (source.IsValid()) image.PasteImage(&source, x, y, source.GetWidth(), source.GetHeight(), 0, 0, SRCCOPY);
}

void PasteBitmap(DibImage& image, int id, int x, int y) {
    DibImage bitmap;
    if (bitmap.LoadResourceBitmap(id, kGuideTransparent)) PasteWhole(image, bitmap, x, y);
}

// Moves a page rectangle by the page's origin, as links are looked up in window coordinates.
Rect InWindow(const Rect& page) { return page.Offset(kGuidePageOrigin.x, kGuidePageOrigin.y); }

// Besides black (entry 0) and white (entry 255).
constexpr COLORREF kTextColours[] = {Rgb(255, 255, 0), Rgb(0, 255, 255)};

}  // namespace

void UseGuidePalette(DibImage& page) {
    DibImage background;
    if (!page.IsValid() || !background.LoadResourceBitmap(kGuideBackgroundBitmap, -1)) return;
    const BitmapInfo* info = background.GetInfo();
    const int count = background.GetColourCount();
    // The scan below reads one byte per pixel as a palette index, which holds for 8-bit images
    // only.
    if (!info || info->bmiHeader.biBitCount != 8 || count <= 0 || count > 256) return;

    std::array<bool, 256> used{};
    for (int y = 0; y < background.GetHeight(); ++y) {
        const std::uint8_t* row = background.GetPixelAddress(0, y);
        for (int x = 0; x < background.GetWidth(); ++x) used[row[x]] = true;
    }
    // Black first and white last, as in the default table: the masked
    // copies of the transparent pictures combine palette indices.
    std::array<RgbQuad, 256> table{};
    // Slots that are not filled below keep their default colours.
    std::copy_n(DefaultColourTable(8), 256, table.begin());
    int next = 1;
    const auto add = [&](const RgbQuad& q) {
        // Compares with the slots filled so far, black included, so a repeated colour takes no
        // second slot.
        for (int i = 0; i < next; ++i)
            if (table[i].rgbRed == q.rgbRed && table[i].rgbGreen == q.rgbGreen && table[i].rgbBlue == q.rgbBlue) return;
        if (q.rgbRed == 255 && q.rgbGreen == 255 && q.rgbBlue == 255) return;
        // Slots 1 to 254 are free to fill; once they are used up, further colours are dropped and
        // entry 255 stays white.
        if (next < 255) table[next++] = RgbQuad{q.rgbBlue, q.rgbGreen, q.rgbRed, 0};
    };
    // Added before the background's colours so that they are sure of a slot: yellow gets 1 and
    // cyan 2.
    for (COLORREF c : kTextColours) {
        // A COLORREF has red in its low byte, while RgbQuad starts with blue: 0x00FFFF, yellow,
        // becomes blue 0, green 255, red 255.
        add(RgbQuad{static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c), 0});
    }
    for (int i = 0; i < count; ++i)
        if (used[i]) add(info->bmiColors[i]);
    page.SetColourTable(0, 256, table.data());
}

void GuidePageComposer::CreateFonts() {
    static constexpr int kTenths[kFontCount] = {160, 140, 120, 100, 80};
    for (int i = 0; i < kFontCount; ++i) {
        fonts_[i].DeleteObject();
        // Sizes are in tenths of a point, so 160 is 16 points; at 96 dpi the scaling leaves them
        // unchanged.
        fonts_[i].CreatePointFont(MulDiv(kTenths[i], 96, kScreenDpi), "ＭＳ 明朝");
    }
}

void GuidePageComposer::DrawText(DibImage& image, const char* text, int font, COLORREF colour, Rect rect,
                                 unsigned format) {
    DibDC dc(image);
    // An index out of range leaves the device context's own font selected.
    if (font >= 0 && font < kFontCount) dc.SelectFont(&fonts_[font]);
    dc.SetTextColor(colour);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(text, &rect, format);
}

GuidePageComposer::Outcome GuidePageComposer::Compose(DibImage& image, int chapterNumber, int page,
                                                      bool backEnabled, GuideArrows& arrows, GuideLinks& links) {
    Outcome out;
    const GuideChapter* chapter = FindGuideChapter(chapterNumber);
    if (!chapter) return out;
    out.composed = true;
    out.pageCount = chapter->pageCount;

    DibImage cards, background;
    cards.LoadResourceBitmap(kCardSheetBitmap, kGuideTransparent);
    background.LoadResourceBitmap(kGuideBackgroundBitmap, kGuideTransparent);
    links.Clear();
    PasteWhole(image, background, 0, 0);

    for (const GuidePageItem* item = chapter->items; item->text || item->card || item->bitmap; ++item) {
        if (item->page != page) continue;
        const Rect rect{item->left, item->top, item->right, item->bottom};
        if (item->text) {
            if (!out.heading) out.text = std::string(chapter->title) + "\n";
            out.text += item->text;
            out.text += '\n';
        }
        if (item->text && !out.heading) {
            out.heading = true;
            arrows = {};
            if (page < chapter->pageCount - 1) {
                PasteBitmap(image, kGuideNextArrowBitmap, kGuideNextArrowAt.x, kGuideNextArrowAt.y);
                arrows.next = true;
            }
            if (page > 0) {
                PasteBitmap(image, kGuidePreviousArrowBitmap, kGuidePreviousArrowAt.x, kGuidePreviousArrowAt.y);
                arrows.previous = true;
            }
            DrawText(image, item->text, 0, Rgb(255, 255, 255), kHeadingBox, kOneLine);
            DrawText(image, chapter->title, 1, Rgb(0, 0, 0), kTitleBox, kOneLine);
        } else if (item->text) {
            DrawText(image, item->text, item->font, item->colour, rect,
                     std::strchr(item->text, '\n') ? kLines : kOneLine);
        } else if (item->card) {
            if (cards.IsValid()) {
                image.PasteImage(&cards, item->left, item->top, kCardWidth, kCardHeight, (item->card - 1) * kCardWidth,
                                 0, SRCCOPY);
            }
        } else {
            PasteBitmap(image, item->bitmap, item->left, item->top);
        }
        if (item->linkChapter) {
            links.Add(item->linkChapter, item->linkPage, InWindow(rect));
            DibDC dc(image);
            CPen pen(PS_SOLID, 1, kLinkLine);
            dc.SelectPen(&pen);
            dc.MoveTo(item->left, item->bottom);
            dc.LineTo(item->right, item->bottom);
        }
    }

    PasteBitmap(image, backEnabled ? kGuideBackBitmap : kGuideBackGreyBitmap, kBackAt.x, kBackAt.y);
    if (backEnabled) links.Add(kGuideBack, 0, InWindow(kBackLink));
    PasteBitmap(image, arrows.next ? kGuideForwardBitmap : kGuideForwardGreyBitmap, kForwardAt.x, kForwardAt.y);
    if (arrows.next) links.Add(kGuideForward, 0, InWindow(kForwardLink));
    return out;
}

}  // namespace tsukimado
