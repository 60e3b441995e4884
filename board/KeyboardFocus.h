#pragma once
// Play by keys. The live buttons of a wait (the entries whose kind the wait
// accepts) become focus stops in reading order; keys press them through the
// Board's click path, so the waiting script cannot tell a key from a click.
//
//   1 to 9          the stop of that number (the title menu in its order)
//   A, B, C, D      the blinking button lettered so (red or blue)
//   Tab, arrows     move the focus ring (Shift+Tab, Left, Up: back)
//   Return, Space   press the focused stop; with no ring shown, the A button
//                   or the only stop
//   Escape          the B button
//
// The ring is drawn on the window over the picture, never into the Surface:
// until a key moves it, the window shows exactly the Surface. Once shown it
// comes back at each new wait until a mouse click takes it away.
// Window thread only, but for Overlaps.
#include <mutex>
#include <vector>

#include "board/ButtonTable.h"
#include "gfx/GdiTypes.h"

namespace tsukimado {

class Board;
class CDC;

struct FocusStop {
    int value = 0;
    ButtonRect hit;  // the first entry with the value: where a press lands
    Rect ring;       // around every entry with the value
};

// The live entries of the table that mask accepts, one stop per value, in
// reading order (rows from the top, each row from the left).
std::vector<FocusStop> FocusStops(const ButtonTable& table, int mask);

class KeyboardFocus {
public:
    explicit KeyboardFocus(Board& board) : board_(board) {}

    // True when the key meant something at this wait.
    bool Key(int key, int modifiers);
    // A wait began or ended: the ring follows.
    void PromptChanged();
    // A mouse click: the ring goes until the next focus key.
    void MouseUsed();
    // The window was painted from the Surface (or parts of it copied again).
    void PaintOver(CDC& dc);
    void Repaint();
    // Where the ring is drawn now (empty: none).
    Rect Ring() const { return drawn_; }
    // Any thread: whether copying r to the window covers part of the ring
    // (which then wants painting again).
    bool Overlaps(const Rect& r) const;
    static constexpr int kRingWidth = 3;
    static constexpr int kRingGap = 2;  // between the button and the ring

private:
    std::vector<FocusStop> Stops() const;
    int FocusedIndex(const std::vector<FocusStop>& stops) const;
    void Press(const FocusStop& stop);
    bool PressValue(const std::vector<FocusStop>& stops, std::initializer_list<int> values);
    void Show(const Rect& ring);
    void Erase();

    Board& board_;
    bool visible_ = false;  // a focus key was used, no click since
    int focused_value_ = 0;
    bool has_focus_ = false;
    Rect drawn_;
    mutable std::mutex shared_mutex_;
    Rect shared_;  // drawn_, for Overlaps
};

}  // namespace tsukimado
