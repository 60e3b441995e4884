#pragma once
// Copies a rectangle of an image into an image that no other thread uses.
// Only the source's lock is taken: copying back (private image into the
// Surface) takes the Surface's lock first, so the two directions never take
// two image locks in opposite orders.
#include "gfx/DibImage.h"

namespace tsukimado {

// (sx, sy, w, h) of source to (0, 0) of target.
void CopyToPrivateImage(DibImage& source, int sx, int sy, int w, int h, DibImage& target);

}  // namespace tsukimado
