#include "app/WindowFrame.h"

#include <algorithm>

#include "app/CaptionBar.h"
#include "gfx/DeviceContext.h"
#include "gfx/DibImage.h"
#include "gfx/GdiObjects.h"
#include "gfx/Screen.h"
#include "platform/Platform.h"
#include "res/ResourceIds.h"

namespace tsukimado {

Rect FrameCloseBox(int width) { return {width - 20, 4, width - 4, 18}; }

Rect FrameContentRect(int width, int height) {
    return {kFrameBorder, kFrameTitleHeight, width - kFrameBorder, height - kFrameBorder};
}

int FrameHitTest(int width, Point p) {
    if (FrameCloseBox(width).Contains(p.x, p.y)) return HTCLIENT;
    if (p.y >= 0 && p.y < kFrameTitleHeight) return HTCAPTION;
    return HTCLIENT;
}

void PaintFrame(CDC& dc, int w, int h, bool active, std::string_view title) {
    const CaptionColours c = CaptionColoursFor(active);
    dc.FillSolidRect(0, 0, w, kFrameTitleHeight, c.bar);
    dc.FillSolidRect(0, 0, w, kFrameBorder, c.frame);
    dc.FillSolidRect(0, 0, kFrameBorder, h, c.frame);
    dc.FillSolidRect(w - kFrameBorder, 0, kFrameBorder, h, c.frame);
    dc.FillSolidRect(0, h - kFrameBorder, w, kFrameBorder, c.frame);

    CFont font;
    font.CreatePointFont(MulDiv(90, 96, kScreenDpi), "ＭＳ 明朝");
    CFont* old = dc.SelectObject(&font);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc.SetTextColor(c.text);
    Rect text{8, 0, FrameCloseBox(w).left - 4, kFrameTitleHeight};
    dc.DrawText(title, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SetTextColor(oldColour);
    dc.SetBkMode(oldMode);
    dc.SelectObject(old);

    DibImage buttons;
    if (buttons.LoadResourceBitmap(kCaptionButtonsBitmap, -1)) {
        const Rect box = FrameCloseBox(w);
        buttons.PaintTo(&dc, box.left, box.top, box.Width(), box.Height(), 0, active ? 0 : 28, SRCCOPY);
    }
}

Rect FramedRectCentredOver(const Rect& around, int contentWidth, int contentHeight) {
    const int w = contentWidth + 2 * kFrameBorder;
    const int h = contentHeight + kFrameTitleHeight + kFrameBorder;
    Rect base = around.IsEmpty() ? Rect{0, 0, ScreenWidth(), ScreenHeight()} : around;
    int x = base.left + (base.Width() - w) / 2;
    int y = base.top + (base.Height() - h) / 2;
    x = std::clamp(x, 0, std::max(0, ScreenWidth() - w));
    y = std::clamp(y, 0, std::max(0, ScreenHeight() - h));
    return {x, y, x + w, y + h};
}

}  // namespace tsukimado
