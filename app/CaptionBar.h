#pragma once
// The main window's own caption bar: a 24-pixel bar with the icon, the
// caption text and four small buttons, and a 2-pixel frame around the play
// area, in colours that follow the window's activation.
#include <string_view>

#include "gfx/CaptionPainter.h"
#include "gfx/GdiTypes.h"

namespace tsukimado {

class CDC;

constexpr int kCaptionHeight = kCaptionBarHeight;
constexpr int kFrameWidth = kCaptionFrameWidth;

// The five rectangles, in window coordinates, for a window w pixels wide.
struct CaptionLayout {
    Rect icon, close, maximise, minimise, help;
};
CaptionLayout ComputeCaptionLayout(int width);

// The hit-test code of a point in window coordinates: HTMENU on the icon,
// HTCLIENT on a button, HTCAPTION elsewhere on the bar; otherwise fallback.
int CaptionHitTest(const CaptionLayout& layout, Point window, int fallback);

// Paints the frame and the bar of a width x height window onto dc (window
// coordinates).
void PaintCaption(CDC& dc, int width, int height, bool active, std::string_view text);

}  // namespace tsukimado
