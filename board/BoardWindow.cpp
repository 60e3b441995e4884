/*
 * Passes window events on to the Board and drops them while none is set.
 */
#include "board/BoardWindow.h"

#include "board/Board.h"

namespace tsukimado {

void BoardWindow::OnPaint(CDC& dc, const Rect&) {
    if (board_) board_->Paint(dc);
}

void BoardWindow::OnLButtonUp(Point client) {
    if (board_) board_->Click(client);
}

void BoardWindow::OnRButtonUp(Point client) {
    if (board_) board_->Click(client);
}

void BoardWindow::OnMouseMove(Point) {
    if (board_) board_->MouseMove();
}

void BoardWindow::OnTimer(int id) {
    if (board_) board_->Timer(id);
}

bool BoardWindow::PreTranslateMouse(const MouseMessage& message) {
    // Only messages aimed at this window reach the hook. Returning false regardless lets it watch
    // a click but not swallow it.
    if (hook_ && message.target == this) hook_(message);
    return false;
}

}  // namespace tsukimado
