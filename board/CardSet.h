#pragma once
// The cards cut from the card sheet, face up and upside down, with the
// narrowed copies their turns show. Several Boards of one process (a run of
// headless matches) may share one set through their configuration: the
// pictures never change once cut, and each turn width is made once, on its
// first use, under the set's lock.
#include <array>
#include <mutex>

#include "gfx/DibImage.h"
#include "gfx/StretchedCopies.h"

namespace tsukimado {

class CardSet {
public:
    static constexpr int kCount = 12;  // 0 is no card, 11 the back

    // Cuts the cards from the sheet the first time (any later call keeps them).
    void Load();
    // The cards, indexed 0 to 11 (0 and missing ones invalid).
    DibImage* Cards(bool inverted) { return inverted ? inverted_.data() : upright_.data(); }
    // Card index (1 to 11) of that side narrowed to w x h, pasted at (x, y) into target.
    void PasteTurn(bool inverted, int index, DibImage& target, int x, int y, int w, int h);

private:
    std::mutex mutex_;  // Load, and the turns made on first use
    bool loaded_ = false;
    std::array<DibImage, kCount> upright_;
    std::array<DibImage, kCount> inverted_;
    std::array<StretchedCopies, kCount> upright_turns_;
    std::array<StretchedCopies, kCount> inverted_turns_;
};

}  // namespace tsukimado
