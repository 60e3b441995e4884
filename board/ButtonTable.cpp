#include "board/ButtonTable.h"

namespace tsukimado {

void SharedButton::Publish(const ButtonInfo& info) {
    std::lock_guard<std::mutex> lock(mutex_);
    info_ = info;
}

void SharedButton::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    info_.kind = 0;
    info_.value = 0;
}

int SharedButton::Kind() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return info_.kind;
}

ButtonInfo SharedButton::Read() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (info_.kind == 0) return {};
    return info_;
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
