#include "guide/GuideCaption.h"

#include "gfx/DeviceContext.h"
#include "gfx/DibImage.h"
#include "gfx/GdiObjects.h"
#include "gfx/Screen.h"
#include "platform/Platform.h"

namespace tsukimado {

namespace {

constexpr int kFrame = 2;
constexpr int kIconBitmap = 315;
constexpr int kButtonsBitmap = 314;
constexpr int kIconInactiveRow = 14;
constexpr int kButtonsInactiveRow = 28;

}  // namespace

Rect GuideCloseButton(int w) { return {w - 21, 6, w - 5, 20}; }

int GuideCaptionHitTest(int width, Point p, int fallback) {
    if (GuideCloseButton(width).Contains(p.x, p.y)) return HTCLIENT;
    if (p.y < kGuideCaptionHeight) return HTCAPTION;
    return fallback;
}

void PaintGuideCaption(CDC& dc, int w, int h, bool active, std::string_view text) {
    DibImage icon, buttons;
    icon.LoadResourceBitmap(kIconBitmap, -1);
    buttons.LoadResourceBitmap(kButtonsBitmap, -1);
    const COLORREF frame = active ? Rgb(128, 128, 128) : Rgb(170, 170, 170);
    const COLORREF bar = active ? Rgb(0, 0, 0) : Rgb(128, 128, 128);
    const COLORREF ink = active ? Rgb(255, 255, 255) : Rgb(192, 192, 192);

    dc.FillSolidRect(0, kGuideCaptionHeight, kFrame, h - kGuideCaptionHeight, frame);
    dc.FillSolidRect(w - kFrame, kGuideCaptionHeight, kFrame, h - kGuideCaptionHeight, frame);
    dc.FillSolidRect(0, h - kFrame, w, kFrame, frame);

    CFont font;
    font.CreatePointFont(MulDiv(90, 96, kScreenDpi), "ＭＳ 明朝");
    CFont* old = dc.SelectObject(&font);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc.SetTextColor(ink);

    dc.FillSolidRect(0, 0, w, kGuideCaptionHeight, bar);
    dc.FillSolidRect(0, 0, w, kFrame, frame);
    dc.FillSolidRect(0, 0, kFrame, kGuideCaptionHeight, frame);
    dc.FillSolidRect(w - kFrame, 0, kFrame, kGuideCaptionHeight, frame);

    Rect textRect{28, 0, w, kGuideCaptionHeight};
    dc.DrawText(text, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

    if (icon.IsValid()) {
        const Rect& r = kGuideCaptionIcon;
        icon.PaintTo(&dc, r.left, r.top, r.Width(), r.Height(), 0, active ? 0 : kIconInactiveRow, SRCCOPY);
    }
    if (buttons.IsValid()) {
        const Rect r = GuideCloseButton(w);
        buttons.PaintTo(&dc, r.left, r.top, r.Width(), r.Height(), 0, active ? 0 : kButtonsInactiveRow, SRCCOPY);
    }
    dc.SetTextColor(oldColour);
    dc.SetBkMode(oldMode);
    dc.SelectObject(old);
}

}  // namespace tsukimado
