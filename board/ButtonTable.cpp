/*
 * Keeps the clickable rectangles in a fixed array that is searched from index 0, so the lowest
 * index wins where rectangles overlap. An entry's kind doubles as its in-use mark: Add takes the
 * first entry whose kind is 0, and removal zeroes the kind, which frees the entry for a later Add.
 */
#include "board/ButtonTable.h"

namespace tsukimado {

void SharedButton::Publish(const ButtonInfo& info) {
    left_.store(info.rect.left, std::memory_order_relaxed);
    top_.store(info.rect.top, std::memory_order_relaxed);
    right_.store(info.rect.right, std::memory_order_relaxed);
    bottom_.store(info.rect.bottom, std::memory_order_relaxed);
    value_.store(info.value, std::memory_order_relaxed);
    kind_.store(info.kind, std::memory_order_release);
}

void SharedButton::Clear() {
    kind_.store(0, std::memory_order_release);
    value_.store(0, std::memory_order_relaxed);
}

ButtonInfo SharedButton::Read() const {
    ButtonInfo info;
    info.kind = kind_.load(std::memory_order_acquire);
    // A free entry comes back with an empty rectangle and value 0, not with what it held before.
    if (info.kind == 0) return info;
    info.rect = {left_.load(std::memory_order_relaxed), top_.load(std::memory_order_relaxed),
                 right_.load(std::memory_order_relaxed), bottom_.load(std::memory_order_relaxed)};
    info.value = value_.load(std::memory_order_relaxed);
    return info;
}

int ButtonTable::Add(int x, int y, int w, int h, int value, int kind) {
    for (int i = 0; i < kSize; ++i) {
        if (entries_[i].Kind() != 0) continue;
        // A 100 by 40 button at (10, 20) is stored as 10, 20, 109, 59, so x 108 and y 58 are the
        // last that hit. The kind must not be 0, or the entry still counts as free.
        entries_[i].Publish({{x, y, x + w - 1, y + h - 1}, value, kind});
        return i;
    }
    return -1;
}

void ButtonTable::RemoveAll() {
    for (auto& entry : entries_) entry.Clear();
}

void ButtonTable::RemoveByValue(int value) {
    for (auto& entry : entries_) {
        ButtonInfo info = entry.Read();
        if (info.kind != 0 && info.value == value) entry.Clear();
    }
}

void ButtonTable::RemoveByKind(int kind) {
    for (auto& entry : entries_) {
        int live = entry.Kind();
        // Kinds are compared whole, not bit by bit, and kind 0 removes nothing.
        if (live != 0 && (kind == 256 || live == kind)) entry.Clear();
    }
}

int ButtonTable::Find(int x, int y, ButtonInfo* hit) const {
    for (int i = 0; i < kSize; ++i) {
        ButtonInfo info = entries_[i].Read();
        if (info.kind != 0 && info.rect.Contains(x, y)) {
            // On a miss, *hit is left untouched.
            if (hit) *hit = info;
            return i;
        }
    }
    return -1;
}

ButtonInfo ButtonTable::Get(int index) const {
    if (index < 0 || index >= kSize) return {};
    return entries_[index].Read();
}

int ButtonTable::LiveCount() const {
    int count = 0;
    for (const auto& entry : entries_) count += entry.Kind() != 0;
    return count;
}

}  // namespace tsukimado
