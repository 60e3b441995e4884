#include "app/CaptionBar.h"

#include "gfx/DibImage.h"
#include "platform/Platform.h"
#include "res/ResourceIds.h"

namespace tsukimado {

namespace {

bool Inside(const Rect& r, Point p) { return r.Contains(p.x, p.y); }

}  // namespace

CaptionLayout ComputeCaptionLayout(int w) {
    CaptionLayout l;
    l.icon = {6, 5, 21, 19};
    // Buttons hang from the right edge, 16 by 14 pixels each: with w = 644, close spans 623 to 639
    // and help 569 to 585.
    l.close = {w - 21, 6, w - 5, 20};
    l.maximise = {w - 39, 6, w - 23, 20};
    l.minimise = {w - 55, 6, w - 39, 20};
    l.help = {w - 75, 6, w - 59, 20};
    return l;
}

int CaptionHitTest(const CaptionLayout& l, Point p, int fallback) {
    // Icon and buttons lie inside the bar, so they must be tested before the height check, which
    // would make them HTCAPTION.
    if (Inside(l.icon, p)) return HTMENU;
    if (Inside(l.close, p) || Inside(l.maximise, p) || Inside(l.minimise, p) || Inside(l.help, p)) return HTCLIENT;
    if (p.y < kCaptionHeight) return HTCAPTION;
    return fallback;
}

void PaintCaption(CDC& dc, int w, int h, bool active, std::string_view text) {
    const CaptionLayout l = ComputeCaptionLayout(w);
    const CaptionButtonFace buttons[] = {{l.close, 0}, {l.maximise, 1}, {l.minimise, 2}, {l.help, 3}};
    DibImage icon(nullptr, kCaptionIconBitmap, -1), faces(nullptr, kCaptionButtonsBitmap, -1);
    PaintCaptionBar(dc, w, h, active, text, buttons, {icon, faces});
}

}  // namespace tsukimado
