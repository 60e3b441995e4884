#include "board/KeyboardFocus.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "board/Board.h"
#include "board/Narrator.h"
#include "gfx/DeviceContext.h"
#include "platform/Platform.h"
#include "util/Language.h"

namespace tsukimado {

namespace {

// The blinking buttons by their letter: red first, then blue.
constexpr int kLetterA[] = {kButtonA, kButtonNext};
constexpr int kLetterB[] = {kButtonB, kButtonD};

// What Return or a click does where the whole play area is the one button.
constexpr std::string_view kCaptionText = N_("クリックかReturnキーで次へ");
constexpr int kCaptionPadX = 8, kCaptionPadY = 3, kCaptionBottomMargin = 8;

bool IsLetter(int key, char letter) { return key == letter || key == letter - 'A' + 'a'; }

}  // namespace

char BlinkLetterOf(int value) {
    for (int v : kLetterA)
        if (v == value) return 'a';
    for (int v : kLetterB)
        if (v == value) return 'b';
    if (value == kButtonC) return 'c';
    if (value == kButtonE) return 'd';
    return 0;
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
    if (IsLetter(key, 'C')) return PressValue(stops, {kButtonC});
    if (IsLetter(key, 'D')) return PressValue(stops, {kButtonE});

    const bool back = key == kKeyLeft || key == kKeyUp || (key == kKeyTab && (modifiers & kModShift));
    const bool forward = key == kKeyRight || key == kKeyDown || (key == kKeyTab && !(modifiers & kModShift));
    if (back || forward) {
        int next = 0;
        if (visible_) next = (focused + (forward ? 1 : count - 1)) % count;
        visible_ = true;
        has_focus_ = true;
        focused_value_ = stops[next].value;
        Show(stops, next);
        Moved(stops, next);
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
        visible_ = true;
        has_focus_ = true;
        focused_value_ = stops[0].value;
        Show(stops, 0);
        Moved(stops, 0);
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
    if (!visible_ || stops.empty()) {
        Erase();
        return;
    }
    int focused = FocusedIndex(stops);
    if (focused < 0) focused = 0;
    has_focus_ = true;
    focused_value_ = stops[focused].value;
    Show(stops, focused);
}

void KeyboardFocus::FocusValue(int value) {
    const std::vector<FocusStop> stops = Stops();
    for (std::size_t i = 0; i < stops.size(); ++i) {
        if (stops[i].value != value) continue;
        visible_ = true;
        has_focus_ = true;
        focused_value_ = value;
        Show(stops, static_cast<int>(i));
        return;
    }
}

void KeyboardFocus::Moved(const std::vector<FocusStop>& stops, int index) {
    board_.Speech().FocusMoved(stops[index].value, KeyOfStop(stops, static_cast<std::size_t>(index)));
}

void KeyboardFocus::MouseUsed() {
    visible_ = false;
    Erase();
}

void KeyboardFocus::Show(const std::vector<FocusStop>& stops, int index) {
    FocusMark mark = MarkAround(stops, static_cast<std::size_t>(index));
    if (mark == drawn_) {
        Repaint();
        return;
    }
    Erase();
    drawn_ = std::move(mark);
    caption_ = CaptionRect();
    {
        std::lock_guard<std::mutex> lock(shared_mutex_);
        shared_ = drawn_.light;
        shared_.insert(shared_.end(), drawn_.dark.begin(), drawn_.dark.end());
        if (!caption_.IsEmpty()) shared_.push_back(caption_);
    }
    Repaint();
}

Rect KeyboardFocus::CaptionRect() const {
    if (!drawn_.caption) return {};
    std::unique_ptr<CDC> dc = board_.WindowDC();
    if (!dc) return {};
    dc->SelectObject(&board_.SmallFont());
    const Size text = dc->GetTextExtent(Tr(kCaptionText));
    const int w = text.cx + 2 * kCaptionPadX, h = text.cy + 2 * kCaptionPadY;
    const int left = (kBoardWidth - w) / 2, top = kBoardHeight - kCaptionBottomMargin - h;
    return {left, top, left + w, top + h};
}

Rect KeyboardFocus::Ring() const { return drawn_.caption ? caption_ : drawn_.Bounds(); }

bool KeyboardFocus::Overlaps(const Rect& r) const {
    std::lock_guard<std::mutex> lock(shared_mutex_);
    return std::any_of(shared_.begin(), shared_.end(), [&](const Rect& piece) { return !r.Intersect(piece).IsEmpty(); });
}

void KeyboardFocus::Repaint() {
    if (drawn_.IsEmpty()) return;
    if (std::unique_ptr<CDC> dc = board_.WindowDC()) PaintOver(*dc);
}

void KeyboardFocus::PaintOver(CDC& dc) {
    for (const Rect& r : drawn_.light) dc.FillSolidRect(r, kFocusLight);
    for (const Rect& r : drawn_.dark) dc.FillSolidRect(r, kFocusDark);
    if (caption_.IsEmpty()) return;
    const Rect& c = caption_;
    dc.FillSolidRect(c, kFocusLight);
    dc.FillSolidRect(Rect{c.left + 1, c.top + 1, c.right - 1, c.bottom - 1}, kFocusDark);
    dc.SelectObject(&board_.SmallFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kFocusLight);
    dc.TextOut(c.left + kCaptionPadX, c.top + kCaptionPadY, Tr(kCaptionText));
}

void KeyboardFocus::Erase() {
    if (drawn_.IsEmpty()) return;
    std::vector<Rect> pieces;
    {
        std::lock_guard<std::mutex> lock(shared_mutex_);
        pieces.swap(shared_);
    }
    drawn_ = {};
    caption_ = {};
    board_.ShowRects(pieces);
}

}  // namespace tsukimado
