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
// The ring (board/FocusStops.h: its shape, or the caption that takes its
// place) is drawn on the window over the picture, never into the Surface:
// until a key moves it, the window shows exactly the Surface. Once shown it
// comes back at each new wait until a mouse click takes it away.
// Window thread only, but for Overlaps.
#include <mutex>
#include <vector>

#include "board/FocusStops.h"
#include "gfx/GdiTypes.h"

namespace tsukimado {

class Board;
class CDC;

// The letter key ('a' to 'd') that presses the blinking button of value,
// 0 for any other value.
char BlinkLetterOf(int value);

class KeyboardFocus {
public:
    explicit KeyboardFocus(Board& board) : board_(board) {}

    // True when the key meant something at this wait.
    bool Key(int key, int modifiers);
    // A wait began or ended: the ring follows.
    void PromptChanged();
    // The ring shown on the stop with that value, as if walked there.
    void FocusValue(int value);
    // A mouse click: the ring goes until the next focus key.
    void MouseUsed();
    // The window was painted from the Surface (or parts of it copied again).
    void PaintOver(CDC& dc);
    void Repaint();
    // The ring drawn now (empty: none), and where it and its caption lie.
    const FocusMark& Mark() const { return drawn_; }
    Rect Ring() const;
    // Any thread: whether copying r to the window covers part of the ring
    // (which then wants painting again).
    bool Overlaps(const Rect& r) const;

private:
    std::vector<FocusStop> Stops() const;
    int FocusedIndex(const std::vector<FocusStop>& stops) const;
    void Press(const FocusStop& stop);
    bool PressValue(const std::vector<FocusStop>& stops, std::initializer_list<int> values);
    // The ring of stops[index].
    void Show(const std::vector<FocusStop>& stops, int index);
    // The ring moved to stops[index] by a key: its item is spoken.
    void Moved(const std::vector<FocusStop>& stops, int index);
    void Erase();
    // Where the caption goes on the window (empty without one).
    Rect CaptionRect() const;

    Board& board_;
    bool visible_ = false;  // a focus key was used, no click since
    int focused_value_ = 0;
    bool has_focus_ = false;
    FocusMark drawn_;
    Rect caption_;
    mutable std::mutex shared_mutex_;
    std::vector<Rect> shared_;  // every piece of drawn_ and the caption, for Overlaps
};

}  // namespace tsukimado
