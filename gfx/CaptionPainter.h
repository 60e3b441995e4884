#pragma once
// The caption bar and frame that the program's top-level windows draw
// themselves (the main window, the guide): a 24-pixel bar with the icon,
// the caption text and small buttons, and a 2-pixel frame, in colours that
// follow the window's activation.
#include <span>
#include <string_view>

#include "gfx/GdiTypes.h"

namespace tsukimado {

class CDC;
class DibImage;

inline constexpr int kCaptionBarHeight = 24;
inline constexpr int kCaptionFrameWidth = 2;
inline constexpr Rect kCaptionIconRect{6, 5, 21, 19};

struct CaptionColours {
    COLORREF bar, text, frame;
};
CaptionColours CaptionColoursFor(bool active);

// A button of the bar: where it lies and which face of the buttons bitmap
// (0 close, 1 maximise, 2 minimise, 3 help) it shows.
struct CaptionButtonFace {
    Rect at;
    int face;
};

// The window's own pictures: the icon (active face above the inactive one)
// and the button faces (a row of faces, the active row above the inactive).
// An image that did not load is left out.
struct CaptionPictures {
    DibImage& icon;
    DibImage& buttons;
};

// Paints the frame and the bar of a width x height window onto dc (window
// coordinates).
void PaintCaptionBar(CDC& dc, int width, int height, bool active, std::string_view text,
                     std::span<const CaptionButtonFace> buttons, const CaptionPictures& pictures);

}  // namespace tsukimado
