/*
 * Runs menus and keyboard-style window moves as nested event loops on the window thread. Both put
 * a temporary filter in front of the window system's input, pump until the filter sets a done
 * flag, then put the previous filter back. For a menu, the items are first laid out into
 * rectangles, which painting, hit testing and tests all index by item number. The filters capture
 * locals by reference, so they must be removed before their function returns.
 */
#include "platform/PopupMenu.h"

#include <algorithm>
#include <cctype>

#include "gfx/GdiObjects.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"

namespace tsukimado {

namespace {

constexpr int kItemHeight = 20;
constexpr int kSeparatorHeight = 7;
// The check mark covers 6 to 16 of this margin, so it stays clear of the text.
constexpr int kTextLeft = 22;
constexpr int kGap = 24;  // between the text and its right-aligned part
constexpr COLORREF kFace = Rgb(240, 240, 240);
constexpr COLORREF kBorder = Rgb(128, 128, 128);
constexpr COLORREF kHighlight = Rgb(0, 84, 166);
constexpr COLORREF kText = Rgb(0, 0, 0);
constexpr COLORREF kGrey = Rgb(160, 160, 160);

// The shown text without "&", split at the tab; the key letter (upper case) or 0.
struct ItemText {
    std::string left, right;
    int key = 0;
};

// "&Close\tAlt+F4" gives left "Close", right "Alt+F4" and key 'C'. "&&" yields a plain "&" and
// sets no key, a lone "&" at the end is kept as text, and when several letters are marked the
// first one is the key.
ItemText Split(const std::string& text) {
    ItemText out;
    std::string* part = &out.left;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\t') {
            part = &out.right;
        } else if (c == '&' && i + 1 < text.size()) {
            char next = text[++i];
            if (next != '&' && !out.key) out.key = std::toupper(static_cast<unsigned char>(next));
            *part += next;
        } else {
            *part += c;
        }
    }
    return out;
}

// Created on first use and not deleted, so the reference stays valid until the process ends.
CFont& MenuFont() {
    static CFont* font = [] {
        auto* f = new CFont;
        f->CreatePointFont(90, "ＭＳ ゴシック");
        return f;
    }();
    return *font;
}

// A tick in the margin before the text, two pixels thick.
void DrawCheckMark(CDC& dc, const Rect& item, COLORREF colour) {
    // For an item at left 3, top 3 and height 20, the short stroke runs down from (9, 12) to (11,
    // 14) and the long one up from (12, 14) to (17, 9).
    const int x = item.left + 6, y = item.top + item.Height() / 2;
    for (int i = 0; i < 3; ++i) dc.FillSolidRect(x + i, y - 1 + i, 2, 2, colour);
    for (int i = 0; i < 6; ++i) dc.FillSolidRect(x + 3 + i, y + 1 - i, 2, 2, colour);
}

// Rounds towards minus infinity, for b > 0. Plain division would turn -1 / 2 into 0 and put a
// pixel just left of a window inside it; this gives -1.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

// Paints straight from the menu's items_ and rects_, which must have the same length. hover is an
// item index, or -1 when nothing is highlighted.
class PopupMenu::MenuWindow : public Window {
public:
    explicit MenuWindow(PopupMenu& menu) : menu_(menu) {}
    int hover = -1;

protected:
    void OnPaint(CDC& dc, const Rect&) override {
        const Rect all = ClientRect();
        dc.FillSolidRect(all, kFace);
        CBrush border(kBorder);
        dc.FrameRect(all, &border);
        CFont* old = dc.SelectObject(&MenuFont());
        dc.SetBkMode(TRANSPARENT);
        for (std::size_t i = 0; i < menu_.items_.size(); ++i) {
            const MenuItem& item = menu_.items_[i];
            Rect r = menu_.rects_[i];
            if (item.separator) {
                int y = r.top + r.Height() / 2;
                dc.FillSolidRect(r.left + 4, y, r.Width() - 8, 1, kBorder);
                continue;
            }
            // The pointer can hover over a disabled item, but it is not lit.
            const bool lit = static_cast<int>(i) == hover && item.enabled;
            if (lit) dc.FillSolidRect(r, kHighlight);
            dc.SetTextColor(!item.enabled ? kGrey : lit ? Rgb(255, 255, 255) : kText);
            if (item.checked) DrawCheckMark(dc, r, !item.enabled ? kGrey : lit ? Rgb(255, 255, 255) : kText);
            ItemText text = Split(item.text);
            Rect tr{r.left + kTextLeft, r.top, r.right - 8, r.bottom};
            // Both parts share one rectangle. Layout makes it at least 26 wider than the two texts
            // together, so they do not meet.
            dc.DrawText(text.left, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            if (!text.right.empty()) dc.DrawText(text.right, &tr, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        dc.SelectObject(old);
    }

private:
    PopupMenu& menu_;
};

PopupMenu::PopupMenu() = default;
PopupMenu::~PopupMenu() = default;

// Use a command other than 0, since Track returns 0 for a dismissed menu. Append before Track:
// rects_ is built once at its start.
void PopupMenu::Append(const std::string& text, int command, bool enabled) {
    items_.push_back({text, command, enabled, false, false});
}

void PopupMenu::AppendSeparator() { items_.push_back({{}, 0, false, true, false}); }

bool PopupMenu::EnableItem(int command, bool enabled) {
    return ForEachItem(command, [enabled](MenuItem& item) { item.enabled = enabled; });
}

bool PopupMenu::CheckItem(int command, bool checked) {
    return ForEachItem(command, [checked](MenuItem& item) { item.checked = checked; });
}

// Changes every item with this command, duplicates included. Separators store command 0 and are
// skipped, so they cannot match it. An open menu is not repainted from here.
bool PopupMenu::ForEachItem(int command, const std::function<void(MenuItem&)>& change) {
    bool found = false;
    for (MenuItem& item : items_) {
        if (!item.separator && item.command == command) {
            change(item);
            found = true;
        }
    }
    return found;
}

Window* PopupMenu::TrackingWindow() const { return window_; }

// The rectangles of the last layout remain after Track ends; before the first one every index is
// bad.
Rect PopupMenu::ItemRect(int index) const {
    if (index < 0 || index >= static_cast<int>(rects_.size())) return {};
    return rects_[index];
}

void PopupMenu::Layout() {
    std::shared_ptr<FontInstance> font = MenuFont().Instance();
    int left = 0, right = 0;
    for (const MenuItem& item : items_) {
        if (item.separator) continue;
        ItemText t = Split(item.text);
        if (font) {
            left = std::max(left, font->MeasureLine(t.left));
            if (!t.right.empty()) right = std::max(right, font->MeasureLine(t.right));
        }
    }
    // Texts of 60 and 40 give 22 + 60 + 24 + 40 + 16 = 162. Without a font both count as 0 and the
    // minimum of 120 applies.
    width_ = std::max(120, kTextLeft + left + (right ? kGap + right : 0) + 16);
    rects_.clear();
    // A margin of 3 lies above and below the items: item, separator, item gives 3 + 20 + 7 + 20 +
    // 3 = 53.
    int y = 3;
    for (const MenuItem& item : items_) {
        int h = item.separator ? kSeparatorHeight : kItemHeight;
        rects_.push_back({3, y, width_ - 3, y + h});
        y += h;
    }
    height_ = y + 3;
}

int PopupMenu::Track(Point screen, Window* owner) {
    WindowSystem& sys = WindowSystem::Get();
    // A set window_ means this menu is already being tracked, so a nested call returns at once.
    if (!sys.OnWindowThread() || items_.empty() || window_) return 0;
    // Must come before the window is made, which takes its size from width_ and height_.
    Layout();
    MenuWindow window(*this);
    if (!window.CreateTopLevel({screen.x, screen.y, screen.x + width_, screen.y + height_}, WindowKind::PopupMenu,
                               owner)) {
        return 0;
    }
    window_ = &window;
    const int scale = sys.Scale();
    bool done = false;
    int result = 0;

    auto item_at = [&](int x, int y) {
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            if (!items_[i].separator && rects_[i].Contains(x, y)) return static_cast<int>(i);
        }
        return -1;
    };
    auto set_hover = [&](int index) {
        if (index == window.hover) return;
        window.hover = index;
        window.Invalidate();
    };
    // A disabled item or no item (-1) leaves the menu open.
    auto choose = [&](int index) {
        if (index < 0 || !items_[index].enabled || items_[index].separator) return;
        result = items_[index].command;
        done = true;
    };
    // Moves to the next enabled item, wrapping at the ends: with three items, down from 2 gives (2
    // + 1 + 3) % 3 = 0. With no hover, down starts at the first item and up at the last. The count
    // of n steps ends the search when nothing is enabled.
    auto step = [&](int direction) {
        const int n = static_cast<int>(items_.size());
        int i = window.hover;
        for (int k = 0; k < n; ++k) {
            i = (i < 0 ? (direction > 0 ? 0 : n - 1) : (i + direction + n) % n);
            if (!items_[i].separator && items_[i].enabled) {
                set_hover(i);
                return;
            }
        }
    };

    auto previous = sys.TakeInputFilter();
    sys.SetInputFilter([&](const RawInput& in) {
        Window* target = sys.Find(in.window);
        // Pointer input may come through another window (the one pressed to
        // open the menu holds the pointer until the release), so place it on
        // the screen and look whether it falls on the menu.
        Point local{-1, -1};
        bool on_menu = false;
        if (target && (in.type == RawInput::Motion || in.type == RawInput::ButtonDown || in.type == RawInput::ButtonUp)) {
            // At scale 2, in.x = -3 from a window at 100 becomes 100 - 2 = 98 on the screen.
            Rect tr = target->WindowRect();
            Point screen{tr.left + FloorDiv(in.x, scale), tr.top + FloorDiv(in.y, scale)};
            local = window.ScreenToClient(screen);
            on_menu = window.ClientRect().Contains(local.x, local.y);
        }
        switch (in.type) {
        case RawInput::Motion:
            // Leaving the menu keeps the last highlight, so the arrow keys go on from there.
            if (on_menu) set_hover(item_at(local.x, local.y));
            return on_menu;
        case RawInput::ButtonDown:
            if (!on_menu) done = true;  // a press elsewhere dismisses the menu and is used up
            return true;
        case RawInput::ButtonUp:
            // A release off the menu is used up but does not dismiss it; otherwise letting go of
            // the button that opened the menu would close it.
            if (on_menu) choose(item_at(local.x, local.y));  // also the end of a press-drag-release
            return true;
        case RawInput::Key:
            if (in.key == kKeyEscape) done = true;
            else if (in.key == kKeyUp) step(-1);
            else if (in.key == kKeyDown) step(1);
            else if (in.key == kKeyReturn) choose(window.hover);
            else if (in.key > 0 && in.key < 128) {
                // Split stores key letters in upper case. The first item with the letter decides,
                // even if it is disabled and choose then does nothing.
                int key = std::toupper(in.key);
                for (std::size_t i = 0; i < items_.size(); ++i) {
                    if (!items_[i].separator && Split(items_[i].text).key == key) {
                        choose(static_cast<int>(i));
                        break;
                    }
                }
            }
            return true;
        case RawInput::Close:
            done = true;
            return false;
        default:
            return false;
        }
    });

    window.ShowNoActivate();
    // Hold the pointer, so that a press anywhere (also in another program)
    // reaches the filter and dismisses the menu.
    const bool held = !sys.Headless() && sdl::CaptureMouse(true);
    // The wait is bounded, so the loop conditions are checked again even when no input comes.
    const int wait = sys.Headless() ? 2 : 1000;
    while (!done && sys.Running() && window.IsCreated()) sys.Pump(wait);
    if (held) sdl::CaptureMouse(false);
    // The filter refers to window and the lambdas above, so it goes before they do.
    sys.SetInputFilter(std::move(previous));
    window_ = nullptr;
    window.Destroy();
    return result;
}

void TrackMove(Window& top) {
    WindowSystem& sys = WindowSystem::Get();
    if (!sys.OnWindowThread() || !top.IsCreated() || top.Parent()) return;
    const Rect start = top.WindowRect();
    // A 300 by 200 window is gripped at (150, 12), one only 16 high at y = 8.
    const Point grip{start.Width() / 2, std::min(12, start.Height() / 2)};
    const int scale = sys.Scale();
    bool done = false;
    auto previous = sys.TakeInputFilter();
    sys.SetInputFilter([&](const RawInput& in) {
        switch (in.type) {
        case RawInput::Motion: {
            Window* w = sys.Find(in.window);
            if (!w) return true;
            // Read afresh for each motion, because in.x is relative to a window that may have just
            // moved. With top at 100 and the grip at 150, in.x = 170 at scale 1 is screen 270, so
            // top moves to 120 and the pointer is over the grip again.
            Rect r = w->WindowRect();
            Point p{r.left + FloorDiv(in.x, scale), r.top + FloorDiv(in.y, scale)};
            top.Move(p.x - grip.x, p.y - grip.y);
            return true;
        }
        case RawInput::ButtonDown:
        case RawInput::ButtonUp:
            done = true;
            return true;
        case RawInput::Key:
            if (in.key == kKeyEscape) {
                // Only the position needs restoring, as the size is not touched here.
                top.Move(start.left, start.top);
                done = true;
            } else if (in.key == kKeyReturn) {
                done = true;
            }
            return true;
        default:
            return false;
        }
    });
    // Done after the filter is in place, so that the motion it causes is handled there. That
    // motion lies on the grip and leaves the window where it is.
    sys.MovePointerNow(top.ClientToScreen(grip));
    const int wait = sys.Headless() ? 2 : 1000;
    while (!done && sys.Running() && top.IsCreated()) sys.Pump(wait);
    sys.SetInputFilter(std::move(previous));
}

}  // namespace tsukimado
