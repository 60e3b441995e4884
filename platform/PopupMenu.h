#pragma once
// Our own pop-up menu (the system menu and any other): a list of items in a
// window of its own, tracked in a nested event loop until an item is chosen
// or the menu is dismissed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/GdiTypes.h"

namespace tsukimado {

class Window;

struct MenuItem {
    std::string text;  // "&" marks the key letter; "\t" starts the right-aligned part
    int command = 0;
    bool enabled = true;
    bool separator = false;
    bool checked = false;  // a check mark before the text
};

class PopupMenu {
public:
    PopupMenu();
    ~PopupMenu();

    void Append(const std::string& text, int command, bool enabled = true);
    void AppendSeparator();
    bool EnableItem(int command, bool enabled);  // false when no item has that command
    bool CheckItem(int command, bool checked);   // likewise
    const std::vector<MenuItem>& Items() const { return items_; }

    // Window thread. Opens the menu with its top left corner at screen and
    // runs a nested loop until an enabled item is chosen (its command is
    // returned) or the menu is dismissed (0): a press outside it (anywhere
    // on the screen while the pointer is held), Escape, or a close request.
    // Up/Down, Return and the key letters work as usual; a press on the
    // opener dragged to an item and released there chooses it too. The menu
    // takes no focus from its owner.
    int Track(Point screen, Window* owner);
    // While Track runs: the menu's window (for tests), else null.
    Window* TrackingWindow() const;
    // Item index's rectangle in the menu window; empty for a bad index.
    Rect ItemRect(int index) const;

private:
    class MenuWindow;
    void Layout();
    bool ForEachItem(int command, const std::function<void(MenuItem&)>& change);

    std::vector<MenuItem> items_;
    std::vector<Rect> rects_;
    int width_ = 0, height_ = 0;
    MenuWindow* window_ = nullptr;
};

// Window thread: moves top with the pointer (which first jumps to the middle
// of its top band) until a click or Return; Escape puts it back. The
// system menu's move command.
void TrackMove(Window& top);

}  // namespace tsukimado
