#pragma once
// The halftone stretches of one masked image, each size made once: a card
// turn shows the same few widths over and over. Pasting a kept copy gives
// the very bytes that PasteImageStretched of the whole image would.
#include <deque>

#include "gfx/DibImage.h"

namespace tsukimado {

class StretchedCopies {
public:
    // The whole of source stretched to w x h, pasted (through its mask when
    // it has one) at (x, y) into a 24-bit target; other targets get a
    // plain PasteImageStretched. Always the same source, which must not
    // change while copies are kept.
    void Paste(DibImage& source, DibImage& target, int x, int y, int w, int h);
    void Clear() { copies_.clear(); }

private:
    struct Copy {
        int w = 0, h = 0;
        DibImage mask;    // the mask's stretch, ANDed in (none without a mask)
        DibImage pixels;  // the picture's stretch, ORed in (copied without a mask)
    };
    const Copy* Find(DibImage& source, int w, int h);

    std::deque<Copy> copies_;  // stays where it is as copies are added
};

}  // namespace tsukimado
