/*
 * Keeps the saved areas in a fixed array where depth_ is both the number of entries and the next
 * free slot.
 */
#include "board/SavedAreaStack.h"

#include "board/PrivateCopy.h"

namespace tsukimado {

int SavedAreaStack::Push(DibImage& source, int x, int y, int w, int h) {
    if (depth_ >= kCapacity) return depth_;
    Entry& entry = entries_[depth_];
    entry.rect = {x, y, x + w, y + h};
    entry.image.reset();
    if (w > 0 && h > 0) {
        auto image = std::make_unique<DibImage>();
        if (image->Create(24, w, h, -1)) {
            CopyToPrivateImage(source, x, y, w, h, *image);
            entry.image = std::move(image);
        }
    }
    // An area whose image could not be created still counts, with a null image, so that saves and
    // restores stay paired.
    return ++depth_;
}

bool SavedAreaStack::Pop(Entry* out) {
    if (depth_ == 0) return false;
    Entry& entry = entries_[--depth_];
    out->image = std::move(entry.image);
    out->rect = entry.rect;
    return true;
}

void SavedAreaStack::Clear() {
    for (int i = 0; i < depth_; ++i) entries_[i].image.reset();
    depth_ = 0;
}

}  // namespace tsukimado
