#include "gfx/CaptionPainter.h"

#include "gfx/DeviceContext.h"
#include "gfx/DibImage.h"
#include "gfx/GdiObjects.h"
#include "gfx/Screen.h"

namespace tsukimado {

namespace {

constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 14;
constexpr int kButtonsInactiveRow = 28;
constexpr int kIconInactiveRow = 14;

}  // namespace

CaptionColours CaptionColoursFor(bool active) {
    if (active) return {Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(128, 128, 128)};
    return {Rgb(128, 128, 128), Rgb(192, 192, 192), Rgb(170, 170, 170)};
}

void PaintCaptionBar(CDC& dc, int w, int h, bool active, std::string_view text,
                     std::span<const CaptionButtonFace> buttons, const CaptionPictures& pictures) {
    DibImage& icon = pictures.icon;
    DibImage& faces = pictures.buttons;
    const CaptionColours c = CaptionColoursFor(active);
    constexpr int bar = kCaptionBarHeight, frame = kCaptionFrameWidth;

    dc.FillSolidRect(0, bar, frame, h - bar, c.frame);
    dc.FillSolidRect(w - frame, bar, frame, h - bar, c.frame);
    dc.FillSolidRect(0, h - frame, w, frame, c.frame);

    CFont font;
    font.CreatePointFont(MulDiv(90, 96, kScreenDpi), "ＭＳ 明朝");
    CFont* old = dc.SelectObject(&font);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc.SetTextColor(c.text);

    dc.FillSolidRect(0, 0, w, bar, c.bar);
    dc.FillSolidRect(0, 0, w, frame, c.frame);
    dc.FillSolidRect(0, 0, frame, bar, c.frame);
    dc.FillSolidRect(w - frame, 0, frame, bar, c.frame);

    Rect textRect{28, 0, w, bar};
    dc.DrawText(text, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

    if (icon.IsValid()) {
        const Rect& r = kCaptionIconRect;
        icon.PaintTo(&dc, r.left, r.top, r.Width(), r.Height(), 0, active ? 0 : kIconInactiveRow, SRCCOPY);
    }
    if (faces.IsValid()) {
        const int row = active ? 0 : kButtonsInactiveRow;
        for (const CaptionButtonFace& b : buttons)
            faces.PaintTo(&dc, b.at.left, b.at.top, kButtonWidth, kButtonHeight, kButtonWidth * b.face, row, SRCCOPY);
    }
    dc.SetTextColor(oldColour);
    dc.SetBkMode(oldMode);
    dc.SelectObject(old);
}

}  // namespace tsukimado
