#pragma once
// The clickable places of the page shown: up to 64 rectangles in window
// coordinates, each opening a chapter (or running a history command) at a
// page. Further links are dropped.
#include <array>

#include "gfx/GdiTypes.h"

namespace tsukimado {

// History commands in place of a chapter number.
constexpr int kGuideBack = 1;
constexpr int kGuideForward = 2;

struct GuideLink {
    int target = 0;  // chapter or command; 0 = free entry
    int page = 0;
    Rect rect;
};

class GuideLinks {
public:
    static constexpr int kCapacity = 64;

    void Clear();
    // False when all entries are taken (the link is dropped).
    bool Add(int target, int page, const Rect& rect);
    // The first live link holding (x, y), or null.
    const GuideLink* Find(int x, int y) const;
    int Count() const;
    const GuideLink& At(int i) const { return entries_[i]; }

private:
    std::array<GuideLink, kCapacity> entries_{};
};

}  // namespace tsukimado
