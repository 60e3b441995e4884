/*
 * Paints part of one image into another through a temporary device context, doing nothing for an
 * invalid image or empty size.
 */
#include "board/PrivateCopy.h"

namespace tsukimado {

void CopyToPrivateImage(DibImage& source, int sx, int sy, int w, int h, DibImage& target) {
    if (!source.IsValid() || !target.IsValid() || w <= 0 || h <= 0) return;
    CDC dc;
    if (!dc.CreateForTarget(&target, {0, 0}, {0, 0, target.GetWidth(), target.GetHeight()})) return;
    source.PaintTo(&dc, 0, 0, w, h, sx, sy, SRCCOPY);
}

}  // namespace tsukimado
