/*
 * Records visited places and steps back through them; a push at 255 entries keeps entry 0 and
 * fills entry 1.
 */
#include "guide/GuideHistory.h"

namespace tsukimado {

void GuideHistory::Push(GuidePlace place) {
    if (count_ >= kCapacity) {
        top_ = 0;
        count_ = 0;
    }
    ++top_;
    entries_[top_] = place;
    count_ = top_ + 1;
}

bool GuideHistory::Back(GuidePlace* place) {
    if (top_ <= 0) return false;
    --top_;
    *place = entries_[top_];
    return true;
}

}  // namespace tsukimado
