#include "app/GuidePlaceholder.h"

#include "app/WindowFrame.h"
#include "gfx/DeviceContext.h"
#include "gfx/GdiObjects.h"
#include "platform/Dialog.h"

namespace tsukimado {

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 300;
constexpr const char* kTitle = "月窓（雅楽堂選集）遊び方";

const char* ChapterName(int mode) {
    switch (mode) {
        case 30: return "おいちょかぶ";
        case 20: return "きんご";
        case 40: return "指込";
        default: return "はじめに";
    }
}

}  // namespace

bool CGuidePlaceholder::Create(Window* owner) {
    const Rect around = owner ? owner->WindowRect() : Rect{};
    if (!CreateTopLevel(FramedRectCentredOver(around, kWidth, kHeight), WindowKind::Normal, owner, kTitle))
        return false;
    SetBackgroundColor(kDialogFace);
    return true;
}

void CGuidePlaceholder::Open(int gameMode, int subPage) {
    mode_ = gameMode;
    sub_page_ = subPage;
    Invalidate();
    Show();
    BringToFront();
}

void CGuidePlaceholder::OnPaint(CDC& dc, const Rect&) {
    const Rect r = ClientRect();
    PaintFrame(dc, r.Width(), r.Height(), active_, kTitle);
    CFont font;
    font.CreatePointFont(105, "ＭＳ 明朝");
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Rgb(0, 0, 0));
    Rect text = FrameContentRect(r.Width(), r.Height());
    text.top += 40;
    const std::string line = std::string("遊び方の手引き　―　") + ChapterName(mode_);
    dc.DrawText(line, &text, DT_CENTER | DT_NOPREFIX);
    dc.SelectObject(old);
}

int CGuidePlaceholder::OnNcHitTest(Point screen) {
    if (!WindowRect().Contains(screen.x, screen.y)) return HTNOWHERE;
    return FrameHitTest(ClientRect().Width(), ScreenToClient(screen));
}

void CGuidePlaceholder::OnLButtonUp(Point client) {
    if (FrameCloseBox(ClientRect().Width()).Contains(client.x, client.y)) Hide();
}

void CGuidePlaceholder::OnNcActivate(bool active) {
    active_ = active;
    Invalidate({0, 0, ClientRect().Width(), kFrameTitleHeight});
}

}  // namespace tsukimado
