/*
 * Turns the keys pressed during a wait into presses at the board and paints the focus ring that
 * goes with them. Key asks Stops for the current list, looks up the focus in it and either presses
 * a stop or moves the ring through Show; PromptChanged does the same lookup when a wait changes.
 * The focus is kept as a button value, not an index, because the list is built anew at each call.
 * shared_ mirrors drawn_ under a mutex so that Overlaps can read it from other threads.
 */
#include "board/KeyboardFocus.h"

#include <algorithm>
#include <memory>

#include "board/Board.h"
#include "gfx/DeviceContext.h"
#include "platform/Platform.h"

namespace tsukimado {

namespace {

// Stops whose tops lie closer than this share a row.
constexpr int kRowTolerance = 16;

constexpr COLORREF kRingOuter = Rgb(40, 16, 0);
constexpr COLORREF kRingInner = Rgb(255, 214, 0);

// The blinking buttons by their letter: red first, then blue.
constexpr int kLetterA[] = {0x8000, 0x2000};
constexpr int kLetterB[] = {0x4000, 0x1000};

Rect Around(const ButtonRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// The four edges of a ring, each kRingWidth wide.
std::array<Rect, 4> Edges(const Rect& r) {
    // The side strips stop short of the top and bottom ones, so no pixel is in two edges: a 52 by
    // 28 ring has sides of 3 by 22.
    const int w = KeyboardFocus::kRingWidth;
    return {Rect{r.left, r.top, r.right, r.top + w}, Rect{r.left, r.bottom - w, r.right, r.bottom},
            Rect{r.left, r.top + w, r.left + w, r.bottom - w}, Rect{r.right - w, r.top + w, r.right, r.bottom - w}};
}

bool IsLetter(int key, char letter) { return key == letter || key == letter - 'A' + 'a'; }

}  // namespace

std::vector<FocusStop> FocusStops(const ButtonTable& table, int mask) {
    std::vector<FocusStop> stops;
    if (mask == 0) return stops;
    for (int i = 0; i < ButtonTable::kSize; ++i) {
        const ButtonInfo b = table.Get(i);
        if (!(b.kind & mask) || b.rect.right <= b.rect.left || b.rect.bottom <= b.rect.top) continue;
        auto same = std::find_if(stops.begin(), stops.end(), [&](const FocusStop& s) { return s.value == b.value; });
        // A value seen before only widens the ring; the hit rectangle stays that of the entry with
        // the lowest index.
        if (same != stops.end()) {
            same->ring = same->ring.Union(Around(b.rect));
        } else {
            stops.push_back({b.value, b.rect, Around(b.rect)});
        }
    }
    std::stable_sort(stops.begin(), stops.end(),
                     [](const FocusStop& a, const FocusStop& b) { return a.ring.top < b.ring.top; });
    // Rows from the top, each row from the left.
    for (std::size_t row = 0; row < stops.size();) {
        // A row is measured from its first stop, not from neighbour to neighbour: tops 100, 110
        // and 118 make a row of the first two, as 118 - 100 is not below 16.
        std::size_t end = row + 1;
        while (end < stops.size() && stops[end].ring.top - stops[row].ring.top < kRowTolerance) ++end;
        std::stable_sort(stops.begin() + static_cast<std::ptrdiff_t>(row), stops.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const FocusStop& a, const FocusStop& b) { return a.ring.left < b.ring.left; });
        row = end;
    }
    for (FocusStop& s : stops) {
        // Grown only after the sorting, which thus compares the buttons' own edges. A button from
        // (100, 50) to (142, 68) gets the ring (95, 45) to (147, 73), 5 pixels out on each side
        // unless the board's edge cuts it.
        const int w = KeyboardFocus::kRingWidth + KeyboardFocus::kRingGap;
        s.ring = Rect{s.ring.left - w, s.ring.top - w, s.ring.right + w, s.ring.bottom + w}.Intersect(
            {0, 0, kBoardWidth, kBoardHeight});
    }
    return stops;
}

std::vector<FocusStop> KeyboardFocus::Stops() const {
    if (!board_.IsActive() || !board_.IsChoosing()) return {};
    return FocusStops(board_.Buttons(), board_.WaitMask());
}

int KeyboardFocus::FocusedIndex(const std::vector<FocusStop>& stops) const {
    if (!has_focus_) return -1;
    for (std::size_t i = 0; i < stops.size(); ++i)
        if (stops[i].value == focused_value_) return static_cast<int>(i);
    return -1;
}

bool KeyboardFocus::Key(int key, int modifiers) {
    if (modifiers & (kModCtrl | kModAlt)) return false;
    const std::vector<FocusStop> stops = Stops();
    if (stops.empty()) return false;
    // A focus that went with its button moves to the first one, as a new
    // wait's ring does.
    int focused = FocusedIndex(stops);
    // From here on a visible ring means that focused is a valid index, which the modulo step and
    // the Return branch rely on.
    if (visible_ && focused < 0) focused = 0;
    const int count = static_cast<int>(stops.size());

    if (key >= '1' && key <= '9') {
        const int n = key - '1';
        if (n >= count) return false;
        Press(stops[n]);
        return true;
    }
    if (IsLetter(key, 'A')) return PressValue(stops, {kLetterA[0], kLetterA[1]});
    if (IsLetter(key, 'B') || key == kKeyEscape) return PressValue(stops, {kLetterB[0], kLetterB[1]});
    if (IsLetter(key, 'C')) return PressValue(stops, {kBlinkBits[4]});
    if (IsLetter(key, 'D')) return PressValue(stops, {kBlinkBits[5]});

    const bool back = key == kKeyLeft || key == kKeyUp || (key == kKeyTab && (modifiers & kModShift));
    const bool forward = key == kKeyRight || key == kKeyDown || (key == kKeyTab && !(modifiers & kModShift));
    if (back || forward) {
        int next = 0;
        // Adding count - 1 steps back without going negative: with three stops, back from 0 gives
        // (0 + 2) % 3 = 2. With no ring shown, either direction starts at stop 0.
        if (visible_) next = (focused + (forward ? 1 : count - 1)) % count;
        visible_ = true;
        has_focus_ = true;
        focused_value_ = stops[next].value;
        Show(stops[next].ring);
        return true;
    }
    if (key == kKeyReturn || key == kKeyPadEnter || key == kKeySpace) {
        if (visible_) {
            Press(stops[focused]);
            return true;
        }
        if (PressValue(stops, {kLetterA[0], kLetterA[1]})) return true;
        if (count == 1) {
            Press(stops[0]);
            return true;
        }
        // Several stops and no A button: the key only brings up the ring, so that the player sees
        // what a second one would press.
        visible_ = true;
        has_focus_ = true;
        focused_value_ = stops[0].value;
        Show(stops[0].ring);
        return true;
    }
    return false;
}

bool KeyboardFocus::PressValue(const std::vector<FocusStop>& stops, std::initializer_list<int> values) {
    for (int value : values) {
        for (const FocusStop& s : stops) {
            if (s.value == value) {
                Press(s);
                return true;
            }
        }
    }
    return false;
}

void KeyboardFocus::Press(const FocusStop& stop) {
    has_focus_ = true;
    focused_value_ = stop.value;
    board_.PressAt({stop.hit.left, stop.hit.top});
}

void KeyboardFocus::PromptChanged() {
    const std::vector<FocusStop> stops = Stops();
    // visible_ is left as it is, so a ring that goes here with the end of a wait can return at the
    // next.
    if (!visible_ || stops.empty()) {
        Erase();
        return;
    }
    int focused = FocusedIndex(stops);
    if (focused < 0) focused = 0;
    has_focus_ = true;
    focused_value_ = stops[focused].value;
    Show(stops[focused].ring);
}

void KeyboardFocus::MouseUsed() {
    visible_ = false;
    Erase();
}

void KeyboardFocus::Show(const Rect& ring) {
    if (ring != drawn_) Erase();
    drawn_ = ring;
    {
        std::lock_guard<std::mutex> lock(shared_mutex_);
        shared_ = ring;
    }
    Repaint();
}

bool KeyboardFocus::Overlaps(const Rect& r) const {
    std::lock_guard<std::mutex> lock(shared_mutex_);
    if (shared_.IsEmpty()) return false;
    // Only the 3 pixel band counts. For the ring (95, 45) to (147, 73) the inside runs from (98,
    // 48) to (144, 70), so copying the button (100, 50) to (142, 68) leaves the ring whole and
    // gives false.
    const Rect inside{shared_.left + kRingWidth, shared_.top + kRingWidth, shared_.right - kRingWidth,
                      shared_.bottom - kRingWidth};
    const Rect hit = r.Intersect(shared_);
    return !hit.IsEmpty() && !(inside.Contains(hit.left, hit.top) && inside.Contains(hit.right - 1, hit.bottom - 1));
}

void KeyboardFocus::Repaint() {
    if (drawn_.IsEmpty()) return;
    if (std::unique_ptr<CDC> dc = board_.WindowDC()) PaintOver(*dc);
}

void KeyboardFocus::PaintOver(CDC& dc) {
    if (drawn_.IsEmpty() || drawn_.Width() <= 2 * kRingWidth || drawn_.Height() <= 2 * kRingWidth) return;
    for (const Rect& e : Edges(drawn_)) dc.FillSolidRect(e, kRingInner);
    const Rect& r = drawn_;
    // Drawn after the band, over its outermost pixel, which leaves two pixels of kRingInner
    // within.
    dc.FillSolidRect(r.left, r.top, r.Width(), 1, kRingOuter);
    dc.FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, kRingOuter);
    dc.FillSolidRect(r.left, r.top, 1, r.Height(), kRingOuter);
    dc.FillSolidRect(r.right - 1, r.top, 1, r.Height(), kRingOuter);
}

void KeyboardFocus::Erase() {
    if (drawn_.IsEmpty()) return;
    // The fields are emptied first, so that Overlaps no longer reports the ring while its edges
    // are copied, and the lock is released before ShowRect is called.
    const Rect old = drawn_;
    drawn_ = {};
    {
        std::lock_guard<std::mutex> lock(shared_mutex_);
        shared_ = {};
    }
    for (const Rect& e : Edges(old)) board_.ShowRect(e.left, e.top, e.Width(), e.Height());
}

}  // namespace tsukimado
