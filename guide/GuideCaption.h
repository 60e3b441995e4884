#pragma once
// The guide window's own caption bar and frame: the main window's
// (gfx/CaptionPainter.h), with the icon and the close button only.
#include <string_view>

#include "gfx/CaptionPainter.h"
#include "gfx/GdiTypes.h"
#include "util/Language.h"

namespace tsukimado {

class CDC;

constexpr int kGuideCaptionHeight = kCaptionBarHeight;
inline constexpr const char* kGuideCaptionText = N_("月窓 虎の巻");

// In window coordinates, for a window w pixels wide.
Rect GuideCloseButton(int width);
constexpr Rect kGuideCaptionIcon = kCaptionIconRect;

// HTCLIENT in the close button, HTCAPTION elsewhere above y 24, else fallback.
int GuideCaptionHitTest(int width, Point window, int fallback);

void PaintGuideCaption(CDC& dc, int width, int height, bool active, std::string_view text);

}  // namespace tsukimado
