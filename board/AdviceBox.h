#pragma once
// The small box of a hint or of the coach's word, drawn on the window over
// the side panel's title and copyright (which the player does not need while
// it shows), never into the Surface: the game's picture, its waits and its
// draws are untouched, and the box goes with the prompt it was asked at.
// Window thread only, but for Overlaps.
#include <mutex>
#include <string>
#include <vector>

#include "gfx/GdiObjects.h"
#include "gfx/GdiTypes.h"
#include "script/Hint.h"
#include "util/Language.h"

namespace tsukimado {

class Board;
class CDC;

inline constexpr const char* kNoHintText = N_("ここで選ぶ事はありません");
inline constexpr const char* kHintHeadText = N_("ヒント　勝/分/負％　点");

// The box's lines for a hint: the head, then one line per answer, the best
// one marked.
std::vector<std::string> HintLines(const HintTable& table);

class AdviceBox {
public:
    explicit AdviceBox(Board& board) : board_(board) {}

    static constexpr Rect kArea{462, 339, 638, 399};
    static constexpr int kLineHeight = 11;
    static constexpr int kMaxLines = (kArea.bottom - kArea.top - 4) / kLineHeight;

    // Shows the lines (those past kMaxLines are left out); the first one gold.
    void Show(std::vector<std::string> lines);
    void Erase();
    bool Shown() const { return !lines_.empty(); }
    const std::vector<std::string>& Lines() const { return lines_; }
    void PaintOver(CDC& dc);
    void Repaint();
    // Any thread: whether copying r to the window covers part of the box.
    bool Overlaps(const Rect& r) const;
    bool AnyShown() const;

private:
    Board& board_;
    std::vector<std::string> lines_;
    CFont font_;
    mutable std::mutex shown_mutex_;
    bool shown_ = false;  // lines_ is not empty, for Overlaps
};

}  // namespace tsukimado
