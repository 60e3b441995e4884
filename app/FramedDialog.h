#pragma once
// Base of the program's modal dialogs: a CDialog with a drawn title strip
// and border (app/WindowFrame.h), dragged by its title, closed by its close
// box like Cancel, and the dialog font of its controls.
#include <string>

#include "gfx/GdiObjects.h"
#include "platform/Dialog.h"

namespace tsukimado {

class CFramedDialog : public CDialog {
public:
    // A hidden dialog with content of (w, h) pixels, centred over owner.
    bool CreateFramed(Window* owner, int contentWidth, int contentHeight, const std::string& title);
    const std::string& Title() const { return title_; }
    // Ends this dialog and, first, the one it runs over itself (a question),
    // so that a close request ends them both.
    void EndWithNested(int result);

protected:
    // A rectangle of the content area (x, y from its top left) in window coordinates.
    Rect Place(int x, int y, int w, int h) const;
    CFont* DialogFont() { return font_.IsValid() ? &font_ : nullptr; }
    // Runs dialog modally over this one; its result.
    int RunNested(CFramedDialog& dialog);

    void OnPaint(CDC& dc, const Rect& invalid) override;
    int OnNcHitTest(Point screen) override;
    void OnLButtonUp(Point client) override;
    void OnNcActivate(bool active) override;

private:
    std::string title_;
    CFont font_;
    CFramedDialog* nested_ = nullptr;
    bool active_ = true;
};

}  // namespace tsukimado
