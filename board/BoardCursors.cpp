#include "board/Board.h"
#include "platform/Cursor.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "res/ResourceIds.h"

namespace tsukimado {

void Board::LoadCursors() {
    // The first hand that loads, else the system's up-arrow.
    for (int id : kHandCursors) {
        own_hand_cursor_ = Cursor::LoadResource(id);
        if (own_hand_cursor_) break;
    }
    hand_cursor_ = own_hand_cursor_ ? own_hand_cursor_.get() : Cursor::UpArrow();
}

bool Board::ChooseCursor(const Window& under, int hitCode) {
    if (!IsActive()) return false;
    const Cursor* cursor = Cursor::Arrow();
    if (IsChoosing() && hitCode == HTCLIENT && window_ && &under == window_) {
        const Point p = window_->ScreenToClient(GetCursorPos());
        if (buttons_.Find(p.x, p.y) >= 0) cursor = hand_cursor_;
    }
    SetCursor(cursor);
    return true;
}

}  // namespace tsukimado
