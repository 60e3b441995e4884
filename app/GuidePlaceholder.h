#pragma once
// Stands in for the rules guide window until the guide is built: a hidden
// window that the caption's help button shows at the chapter of the game
// being played.
#include "platform/Window.h"

namespace tsukimado {

class CGuidePlaceholder : public Window {
public:
    bool Create(Window* owner);
    // Shows the chapter for GameMode and sub-page and brings it to the front.
    void Open(int gameMode, int subPage);

    int Mode() const { return mode_; }
    int SubPage() const { return sub_page_; }

protected:
    void OnPaint(CDC& dc, const Rect& invalid) override;
    int OnNcHitTest(Point screen) override;
    void OnLButtonUp(Point client) override;
    void OnNcActivate(bool active) override;

private:
    int mode_ = 10;
    int sub_page_ = 0;
    bool active_ = true;
};

}  // namespace tsukimado
