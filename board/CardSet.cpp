#include "board/CardSet.h"

#include "res/ResourceIds.h"
#include "script/BoardCommands.h"

namespace tsukimado {

namespace {

void CutRow(DibImage& sheet, std::array<DibImage, CardSet::kCount>& cards, int y) {
    for (int k = 0; k < CardSet::kCount; ++k) {
        if (cards[k].Create(24, kCardWidth, kCardHeight, -1))
            cards[k].PasteImage(&sheet, 0, 0, kCardWidth, kCardHeight, kCardWidth * k, y, SRCCOPY);
    }
}

}  // namespace

void CardSet::Load() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (loaded_) return;
    loaded_ = true;
    DibImage sheet;
    sheet.LoadResourceBitmap(kCardSheetBitmap, -1);
    if (!sheet.IsValid()) return;
    CutRow(sheet, upright_, 0);
    CutRow(sheet, inverted_, kCardHeight);
}

void CardSet::PasteTurn(bool inverted, int index, DibImage& target, int x, int y, int w, int h) {
    if (index < 0 || index >= kCount) return;
    std::lock_guard<std::mutex> lock(mutex_);
    auto& turns = inverted ? inverted_turns_ : upright_turns_;
    turns[index].Paste(Cards(inverted)[index], target, x, y, w, h);
}

}  // namespace tsukimado
