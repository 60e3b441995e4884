#pragma once
// The pages visited in the guide: up to 255 (chapter, page) entries below a
// top index. Going back moves the top down and keeps the entries above it,
// so that pushing a new page replaces them.
#include <array>

namespace tsukimado {

struct GuidePlace {
    int chapter = 0;
    int page = 0;
    friend bool operator==(const GuidePlace&, const GuidePlace&) = default;
};

class GuideHistory {
public:
    static constexpr int kCapacity = 255;

    // A push when the table is full first cuts it back to its first entry.
    void Push(GuidePlace place);
    // Moves the top down by one and returns the entry now on top; false
    // (and nothing changes) when the top is 0 or the history is empty.
    bool Back(GuidePlace* place);

    int Top() const { return top_; }
    int Count() const { return count_; }
    // Entry i (0 to Count() - 1).
    GuidePlace At(int i) const { return entries_[i]; }

private:
    std::array<GuidePlace, kCapacity> entries_{};
    int top_ = -1;
    int count_ = 0;
};

}  // namespace tsukimado
