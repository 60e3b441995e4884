#pragma once
// The 640x400 child window that shows the Board. It keeps no state: paint,
// clicks (left and right release alike), mouse moves and timer ticks go to
// the Board.
#include <functional>

#include "platform/Window.h"

namespace tsukimado {

class Board;

class BoardWindow : public Window {
public:
    explicit BoardWindow(Board* board = nullptr) : board_(board) {}
    void SetBoard(Board* board) { board_ = board; }
    // Mouse messages are shown to this hook before they are handled (the
    // main window's tooltip watches them); it may be empty.
    void SetMouseHook(std::function<void(const MouseMessage&)> hook) { hook_ = std::move(hook); }

protected:
    void OnPaint(CDC& dc, const Rect& invalid) override;
    void OnLButtonUp(Point client) override;
    void OnRButtonUp(Point client) override;
    void OnMouseMove(Point client) override;
    void OnTimer(int id) override;
    bool PreTranslateMouse(const MouseMessage& message) override;

private:
    Board* board_;
    std::function<void(const MouseMessage&)> hook_;
};

}  // namespace tsukimado
