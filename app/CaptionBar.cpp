#include "app/CaptionBar.h"

#include "gfx/DeviceContext.h"
#include "gfx/DibImage.h"
#include "gfx/GdiObjects.h"
#include "gfx/Screen.h"
#include "platform/Platform.h"

namespace tsukimado {

namespace {

constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 14;
constexpr int kInactiveRow = 28;
constexpr int kIconInactiveRow = 14;

bool Inside(const Rect& r, Point p) { return r.Contains(p.x, p.y); }

}  // namespace

CaptionLayout ComputeCaptionLayout(int w) {
    CaptionLayout l;
    l.icon = {6, 5, 21, 19};
    l.close = {w - 21, 6, w - 5, 20};
    l.maximise = {w - 39, 6, w - 23, 20};
    l.minimise = {w - 55, 6, w - 39, 20};
    l.help = {w - 75, 6, w - 59, 20};
    return l;
}

CaptionColours CaptionColoursFor(bool active) {
    if (active) return {Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(128, 128, 128)};
    return {Rgb(128, 128, 128), Rgb(192, 192, 192), Rgb(170, 170, 170)};
}

int CaptionHitTest(const CaptionLayout& l, Point p, int fallback) {
    if (Inside(l.icon, p)) return HTMENU;
    if (Inside(l.close, p) || Inside(l.maximise, p) || Inside(l.minimise, p) || Inside(l.help, p)) return HTCLIENT;
    if (p.y < kCaptionHeight) return HTCAPTION;
    return fallback;
}

void PaintCaption(CDC& dc, int w, int h, bool active, std::string_view text) {
    DibImage icon, buttons;
    icon.LoadResourceBitmap(kCaptionIconBitmap, -1);
    buttons.LoadResourceBitmap(kCaptionButtonsBitmap, -1);
    const CaptionColours c = CaptionColoursFor(active);

    dc.FillSolidRect(0, kCaptionHeight, kFrameWidth, h - kCaptionHeight, c.frame);
    dc.FillSolidRect(w - kFrameWidth, kCaptionHeight, kFrameWidth, h - kCaptionHeight, c.frame);
    dc.FillSolidRect(0, h - kFrameWidth, w, kFrameWidth, c.frame);

    CFont font;
    font.CreatePointFont(MulDiv(90, 96, kScreenDpi), "ＭＳ 明朝");
    CFont* old = dc.SelectObject(&font);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc.SetTextColor(c.text);

    dc.FillSolidRect(0, 0, w, kCaptionHeight, c.bar);
    dc.FillSolidRect(0, 0, w, kFrameWidth, c.frame);
    dc.FillSolidRect(0, 0, kFrameWidth, kCaptionHeight, c.frame);
    dc.FillSolidRect(w - kFrameWidth, 0, kFrameWidth, kCaptionHeight, c.frame);

    Rect textRect{28, 0, w, kCaptionHeight};
    dc.DrawText(text, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

    const CaptionLayout l = ComputeCaptionLayout(w);
    if (icon.IsValid()) {
        icon.PaintTo(&dc, l.icon.left, l.icon.top, l.icon.Width(), l.icon.Height(), 0,
                     active ? 0 : kIconInactiveRow, SRCCOPY);
    }
    if (buttons.IsValid()) {
        const int row = active ? 0 : kInactiveRow;
        const Rect* faces[4] = {&l.close, &l.maximise, &l.minimise, &l.help};
        for (int i = 0; i < 4; ++i) {
            buttons.PaintTo(&dc, faces[i]->left, faces[i]->top, kButtonWidth, kButtonHeight, kButtonWidth * i, row,
                            SRCCOPY);
        }
    }
    dc.SetTextColor(oldColour);
    dc.SetBkMode(oldMode);
    dc.SelectObject(old);
}

}  // namespace tsukimado
