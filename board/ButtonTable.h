#pragma once
// The clickable rectangles of the play area and the record of the last click.
// GameThread writes the table and the window thread reads it (clicks, cursor);
// the pressed record has two writers (the window thread publishes a click,
// GameThread clears it). Each record is one value under its own lock, so a
// reader sees a whole record or none, never a kind with another's rectangle.
#include <array>
#include <mutex>

namespace tsukimado {

struct ButtonRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    // Half-open: the last column and row are outside.
    bool Contains(int x, int y) const { return left <= x && x < right && top <= y && y < bottom; }
};

struct ButtonInfo {
    ButtonRect rect;
    int value = 0;
    int kind = 0;  // 0: free
};

// One published { rectangle, value, kind } record.
class SharedButton {
public:
    void Publish(const ButtonInfo& info);
    // Kind and value 0 (the rectangle stays, unused).
    void Clear();
    int Kind() const;
    // The whole record as one writer left it; only the kind when it is 0.
    ButtonInfo Read() const;

private:
    mutable std::mutex mutex_;
    ButtonInfo info_;
};

class ButtonTable {
public:
    static constexpr int kSize = 64;

    // The first free entry gets right = x + w - 1 and bottom = y + h - 1, so
    // the clickable area is w - 1 by h - 1. Returns its index, or -1 when all
    // entries are live.
    int Add(int x, int y, int w, int h, int value, int kind);
    void RemoveAll();
    void RemoveByValue(int value);
    // 256 frees every live entry; any other kind frees the entries of that kind.
    void RemoveByKind(int kind);
    // Index of the first live entry containing the point, or -1; *hit (if
    // given) receives the entry as it was read.
    int Find(int x, int y, ButtonInfo* hit = nullptr) const;
    ButtonInfo Get(int index) const;
    int LiveCount() const;

private:
    std::array<SharedButton, kSize> entries_;
};

}  // namespace tsukimado
