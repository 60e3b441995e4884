/*
 * Keeps the links of a page in a fixed table where target 0 marks a free entry. Add takes the
 * first free entry, so where rectangles overlap, Find returns the link added earlier.
 */
#include "guide/GuideLinks.h"

namespace tsukimado {

void GuideLinks::Clear() { entries_.fill(GuideLink{}); }

bool GuideLinks::Add(int target, int page, const Rect& rect) {
    for (GuideLink& link : entries_) {
        if (link.target != 0) continue;
        link = {target, page, rect};
        return true;
    }
    return false;
}

const GuideLink* GuideLinks::Find(int x, int y) const {
    for (const GuideLink& link : entries_)
        if (link.target != 0 && link.rect.Contains(x, y)) return &link;
    return nullptr;
}

int GuideLinks::Count() const {
    int n = 0;
    for (const GuideLink& link : entries_) n += link.target != 0;
    return n;
}

}  // namespace tsukimado
