#include "app/FramedDialog.h"

#include "app/FontDescription.h"
#include "app/WindowFrame.h"

namespace tsukimado {

bool CFramedDialog::CreateFramed(Window* owner, int contentWidth, int contentHeight, const std::string& title) {
    const Rect around = owner ? owner->WindowRect() : Rect{};
    if (!Create(FramedRectCentredOver(around, contentWidth, contentHeight), owner, title)) return false;
    title_ = title;
    // A font that cannot be made does not fail the dialog; DialogFont then returns null.
    CreateDescribedFont(font_, "ＭＳ ゴシック", 90, "標準");
    return true;
}

void CFramedDialog::EndWithNested(int result) {
    if (nested_) nested_->EndWithNested(result);
    EndDialog(result);
}

int CFramedDialog::RunNested(CFramedDialog& dialog) {
    nested_ = &dialog;
    const int result = dialog.DoModal();
    nested_ = nullptr;
    return result;
}

Rect CFramedDialog::Place(int x, int y, int w, int h) const {
    const Rect c = FrameContentRect(ClientRect().Width(), ClientRect().Height());
    return {c.left + x, c.top + y, c.left + x + w, c.top + y + h};
}

void CFramedDialog::OnPaint(CDC& dc, const Rect&) {
    const Rect r = ClientRect();
    PaintFrame(dc, r.Width(), r.Height(), active_, title_);
}

int CFramedDialog::OnNcHitTest(Point screen) {
    // FrameHitTest gets just the width and the point, so points outside the window are sorted out
    // first.
    if (!WindowRect().Contains(screen.x, screen.y)) return HTNOWHERE;
    return FrameHitTest(ClientRect().Width(), ScreenToClient(screen));
}

void CFramedDialog::OnLButtonUp(Point client) {
    if (FrameCloseBox(ClientRect().Width()).Contains(client.x, client.y)) OnCancel();
}

void CFramedDialog::OnNcActivate(bool active) {
    active_ = active;
    // Activation shows in the title strip, so the content below need not be repainted.
    Invalidate({0, 0, ClientRect().Width(), kFrameTitleHeight});
}

}  // namespace tsukimado
