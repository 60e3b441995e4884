#include "guide/GuideCaption.h"

#include "gfx/DibImage.h"
#include "platform/Platform.h"
#include "res/ResourceIds.h"

namespace tsukimado {

Rect GuideCloseButton(int w) { return {w - 21, 6, w - 5, 20}; }

int GuideCaptionHitTest(int width, Point p, int fallback) {
    // Tested first, because the button lies inside the caption's height.
    if (GuideCloseButton(width).Contains(p.x, p.y)) return HTCLIENT;
    if (p.y < kGuideCaptionHeight) return HTCAPTION;
    return fallback;
}

void PaintGuideCaption(CDC& dc, int w, int h, bool active, std::string_view text) {
    const CaptionButtonFace close[] = {{GuideCloseButton(w), 0}};
    DibImage icon(nullptr, kCaptionIconBitmap, -1), faces(nullptr, kCaptionButtonsBitmap, -1);
    PaintCaptionBar(dc, w, h, active, text, close, {icon, faces});
}

}  // namespace tsukimado
