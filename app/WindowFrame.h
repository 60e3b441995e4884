#pragma once
// The frame that the program's secondary windows (the dialogs and the guide
// window) draw for themselves, since no window here has a system-drawn
// title: a title strip in the main caption's colours with a close box from
// the caption buttons' bitmap, and a one-pixel border.
#include <string_view>

#include "gfx/GdiTypes.h"

namespace tsukimado {

class CDC;

constexpr int kFrameTitleHeight = 22;
constexpr int kFrameBorder = 1;

// The close box of a window w pixels wide (window coordinates).
Rect FrameCloseBox(int width);
// Where a window of this size keeps its contents.
Rect FrameContentRect(int width, int height);
// HTCAPTION on the title strip outside the close box, HTCLIENT elsewhere.
int FrameHitTest(int width, Point window);
void PaintFrame(CDC& dc, int width, int height, bool active, std::string_view title);

// A window of content size (w, h) plus its frame, centred over the window
// rectangle around (or on the screen when around is empty).
Rect FramedRectCentredOver(const Rect& around, int contentWidth, int contentHeight);

}  // namespace tsukimado
