#pragma once
// What the raster layer knows of the screen: its size (set by the platform
// from the display), its depth, and optionally an image that stands for its
// contents (what GrabScreen copies from).
#include "gfx/GdiTypes.h"

namespace tsukimado {

class DibImage;

constexpr int kScreenBitsPerPixel = 32;
constexpr int kScreenDpi = 96;

void SetScreenSize(int width, int height);  // default 1920 x 1080
int ScreenWidth();
int ScreenHeight();

// The image GrabScreen reads (screen coordinates = its pixel coordinates);
// null (the default) means no screen device context is available. The
// image's lock is taken while it is read.
void SetScreenImage(DibImage* image);
DibImage* GetScreenImage();

}  // namespace tsukimado
