/*
 * Draws stretched pictures from copies that are made once per size. Paste asks Find for the copy
 * of the wanted width and height, and Find makes it on the first request. The kept copy is then
 * pasted at its own size, in one step without a mask or in two with one. When no copy can be had,
 * Paste stretches the source directly.
 */
#include "gfx/StretchedCopies.h"

namespace tsukimado {

const StretchedCopies::Copy* StretchedCopies::Find(DibImage& source, int w, int h) {
    for (const Copy& c : copies_)
        if (c.w == w && c.h == h) return &c;
    if (!source.IsValid()) return nullptr;
    CBitmap* mask = source.GetMask();
    const int sw = source.GetWidth(), sh = source.GetHeight();
    // A deque's emplace_back leaves references to older elements valid, so pointers returned
    // earlier still hold.
    Copy& c = copies_.emplace_back();
    c.w = w;
    c.h = h;
    if (!mask) {
        if (c.pixels.Create(24, w, h, -1))
            c.pixels.PasteHandleStretched(source.GetSafeHandle(), 0, 0, w, h, 0, 0, sw, sh, SRCCOPY);
    } else if (c.pixels.Create(24, w, h, -1) && c.mask.Create(24, w, h, -1)) {
        // Stretched onto white and onto black, the two halves of the masked
        // stretch come out as they would be combined with a destination.
        c.mask.FillSolidRect(0, 0, w, h, 0xFFFFFF);
        c.pixels.FillSolidRect(0, 0, w, h, 0);
        c.mask.PasteHandleStretched(mask->GetSafeHandle(), 0, 0, w, h, 0, 0, sw, sh, SRCAND);
        c.pixels.PasteHandleStretched(source.GetSafeHandle(), 0, 0, w, h, 0, 0, sw, sh, SRCPAINT);
    } else {
        // The pixels may exist though the mask failed; releasing them makes the check below drop
        // the entry.
        c.pixels.Release();
    }
    if (!c.pixels.IsValid()) {
        copies_.pop_back();
        return nullptr;
    }
    return &c;
}

void StretchedCopies::Paste(DibImage& source, DibImage& target, int x, int y, int w, int h) {
    // 24-bit targets only: a 32-bit one would get its fourth bytes written.
    const bool direct = target.IsValid() && target.GetBitmapDesc().bmBitsPixel == 24;
    const Copy* copy = w > 0 && h > 0 && direct ? Find(source, w, h) : nullptr;
    if (!copy) {
        target.PasteImageStretched(&source, x, y, w, h, 0, 0, source.GetWidth(), source.GetHeight(), SRCCOPY);
        return;
    }
    if (!copy->mask.IsValid()) {
        target.PasteImage(const_cast<DibImage*>(&copy->pixels), x, y, w, h, 0, 0, SRCCOPY);
        return;
    }
    // Held over both pastes, so no other holder of this lock sees the target masked but not yet
    // painted.
    ImageLockGuard guard(target.GetLock());
    target.PasteImage(const_cast<DibImage*>(&copy->mask), x, y, w, h, 0, 0, SRCAND);
    target.PasteImage(const_cast<DibImage*>(&copy->pixels), x, y, w, h, 0, 0, SRCPAINT);
}

}  // namespace tsukimado
