#pragma once
// Copies of Surface rectangles saved by SaveArea and put back, last first,
// by RestoreArea. At most five; a sixth save is ignored.
#include <array>
#include <memory>

#include "gfx/DibImage.h"
#include "gfx/GdiTypes.h"

namespace tsukimado {

class SavedAreaStack {
public:
    static constexpr int kCapacity = 5;

    struct Entry {
        std::unique_ptr<DibImage> image;  // empty for a 0 by 0 area
        Rect rect;
    };

    // Copies (x, y, w, h) of source into a new 24-bit image and pushes it;
    // returns the new depth (the unchanged depth when full).
    int Push(DibImage& source, int x, int y, int w, int h);
    // The top entry, removed; false when empty.
    bool Pop(Entry* out);
    void Clear();
    int Depth() const { return depth_; }

private:
    std::array<Entry, kCapacity> entries_;
    int depth_ = 0;
};

}  // namespace tsukimado
