#include "platform/Dialog.h"

namespace tsukimado {

namespace {

void Edge(CDC& dc, const Rect& r, COLORREF top_left, COLORREF bottom_right) {
    dc.FillSolidRect(r.left, r.top, r.Width(), 1, top_left);
    dc.FillSolidRect(r.left, r.top, 1, r.Height(), top_left);
    // Right and bottom are exclusive, hence the - 1. Drawn last, this pair takes the two corners
    // it shares with the top and left lines.
    dc.FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, bottom_right);
    dc.FillSolidRect(r.right - 1, r.top, 1, r.Height(), bottom_right);
}

Rect Inset(const Rect& r, int d) { return {r.left + d, r.top + d, r.right - d, r.bottom - d}; }

}  // namespace

// --- CDialog -------------------------------------------------------------------

bool CDialog::Create(const Rect& rect, Window* owner, const std::string& title) {
    if (!CreateTopLevel(rect, WindowKind::Normal, owner, title)) return false;
    SetBackgroundColor(kDialogFace);
    return true;
}

int CDialog::DoModal() {
    if (!IsCreated()) return -1;
    // Cleared on each run, so an early end of a previous run does not close this one at once.
    ended_early_ = false;
    initialising_ = true;
    OnInitDialog();
    initialising_ = false;
    if (ended_early_) return early_result_;
    return RunModal();
}

void CDialog::EndDialog(int result) {
    // During OnInitDialog there is no modal loop to end yet. The result is kept, and DoModal
    // returns it without calling RunModal.
    if (initialising_) {
        ended_early_ = true;
        early_result_ = result;
        return;
    }
    EndModal(result);
}

void CDialog::ShowCaption(bool show) {
    caption_ = show;
    Invalidate();
}

Rect CDialog::CloseBoxRect() const {
    // With no caption the box is empty, so the hit test and the mouse handler find no close box.
    if (!caption_) return {};
    const int w = ClientRect().Width();
    // 16 by 14 pixels, placed from the right edge: in a dialog 300 wide it spans x 279 to 295.
    return {w - 21, 4, w - 5, 18};
}

void CDialog::OnPaint(CDC& dc, const Rect&) {
    const Rect r = ClientRect();
    const COLORREF frame = IsActive() ? Rgb(128, 128, 128) : Rgb(170, 170, 170);
    CBrush border(frame);
    dc.FrameRect(r, &border);
    if (!caption_) return;
    dc.FillSolidRect(0, 0, r.Width(), kDialogCaptionHeight, IsActive() ? Rgb(0, 0, 0) : Rgb(128, 128, 128));
    static CFont* font = [] {
        auto* f = new CFont;
        // The size is in tenths of a point, so 90 is 9 point. The font is made at the first
        // caption painted, then shared by all dialogs and never freed.
        f->CreatePointFont(90, "ＭＳ 明朝");
        return f;
    }();
    CFont* old = dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(IsActive() ? Rgb(255, 255, 255) : Rgb(192, 192, 192));
    // Ends 26 pixels from the right, 5 short of the close box, so a long title does not run into
    // it.
    Rect title{8, 0, r.Width() - 26, kDialogCaptionHeight};
    dc.DrawText(Title(), &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    Rect box = CloseBoxRect();
    dc.FillSolidRect(box, Rgb(192, 192, 192));
    Edge(dc, box, kControlHighlight, kControlDarkShadow);
    dc.SetTextColor(Rgb(0, 0, 0));
    dc.DrawText("×", &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The previous font goes back so that the device context does not leave here with ours
    // selected.
    dc.SelectObject(old);
}

int CDialog::OnNcHitTest(Point screen) {
    int code = Window::OnNcHitTest(screen);
    if (code != HTCLIENT || !caption_) return code;
    Point p = ScreenToClient(screen);
    // The close box must count as client area: as HTCAPTION, a press there would drag the window
    // and not reach OnLButtonUp.
    if (CloseBoxRect().Contains(p.x, p.y)) return HTCLIENT;
    return p.y < kDialogCaptionHeight ? HTCAPTION : HTCLIENT;
}

void CDialog::OnLButtonUp(Point client) {
    if (CloseBoxRect().Contains(client.x, client.y)) OnCancel();
}

void CDialog::OnNcActivate(bool) { Invalidate({0, 0, ClientRect().Width(), kDialogCaptionHeight}); }

void CDialog::OnKeyDown(int key, int) {
    if (key == kKeyEscape) {
        OnClose();
    } else if (key == kKeyReturn) {
        for (Window* child : Children()) {
            auto* control = dynamic_cast<CControl*>(child);
            if (control && control->GetDlgCtrlID() == IDOK && control->IsVisible()) {
                OnOK();
                break;
            }
        }
    }
}

void CDialog::OnCommand(int id, int code) {
    if (code != BN_CLICKED) return;
    if (id == IDOK) OnOK();
    else if (id == IDCANCEL) OnCancel();
}

// --- CControl ------------------------------------------------------------------

bool CControl::Create(Window& parent, int id, const Rect& rect, const std::string& text) {
    id_ = id;
    text_ = text;
    return CreateChild(parent, rect);
}

void CControl::SetWindowText(const std::string& text) {
    text_ = text;
    Invalidate();
}

void CControl::SetFont(CFont* font) {
    // Only the pointer is kept, so the font must outlive its use by this control. Null falls back
    // to the stock font when painting.
    font_ = font;
    Invalidate();
}

void CControl::SetTextColor(COLORREF colour) {
    text_colour_ = colour;
    Invalidate();
}

void CControl::SetBkColor(COLORREF colour) {
    bk_colour_ = colour;
    Invalidate();
}

void CControl::Notify(int code) {
    if (Window* parent = Parent()) parent->SendCommand(id_, code);
}

COLORREF CControl::Background() const {
    // CLR_INVALID means no colour of its own. The nearest control above then answers, asking its
    // own parents in turn, so a label inside a red panel is red; a dialog gives kDialogFace.
    if (bk_colour_ != CLR_INVALID) return bk_colour_;
    for (const Window* w = Parent(); w; w = w->Parent()) {
        if (auto* control = dynamic_cast<const CControl*>(w)) return control->Background();
        if (dynamic_cast<const CDialog*>(w)) return kDialogFace;
    }
    return kDialogFace;
}


// --- CStatic -------------------------------------------------------------------

void CStatic::SetStyle(unsigned style) {
    style_ = style;
    Invalidate();
}

void CStatic::SetImage(DibImage* image) {
    image_ = image;
    Invalidate();
}

void CStatic::OnPaint(CDC& dc, const Rect&) {
    Rect r = ClientRect();
    dc.FillSolidRect(r, Background());
    if (style_ & kSunken) {
        Edge(dc, r, kControlShadow, kControlHighlight);
        // Keeps the contents clear of the sunken edge: a control of 100 by 40 leaves 92 by 32 for
        // its image or text.
        r = Inset(r, 4);
    }
    if (image_ && image_->IsValid()) {
        image_->PaintTo(&dc, r.left, r.top, image_->GetWidth(), image_->GetHeight(), 0, 0, SRCCOPY);
        // A valid image replaces the text. It is drawn at its own size from the top left, without
        // scaling.
        return;
    }
    CFont* old = dc.SelectObject(font_ ? font_ : CFont::Stock());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(text_colour_);
    unsigned format = (style_ & kCenter) ? DT_CENTER : DT_LEFT;
    // DT_VCENTER takes effect only together with DT_SINGLELINE, so wrapped text starts at the top.
    format |= (style_ & kNoWrap) ? DT_SINGLELINE | DT_VCENTER : DT_WORDBREAK;
    dc.DrawText(text_, &r, format | DT_NOPREFIX);
    dc.SelectObject(old);
}

void CStatic::OnLButtonUp(Point) {
    if (style_ & kNotify) Notify(STN_CLICKED);
}

// --- CButton -------------------------------------------------------------------

void CButton::SetKind(Kind kind) {
    kind_ = kind;
    Invalidate();
}

void CButton::SetCheck(bool checked) {
    // Setting the same state costs no repaint. No notification is sent from here; only a click
    // sends one.
    if (checked_ == checked) return;
    checked_ = checked;
    Invalidate();
}

void CButton::OnPaint(CDC& dc, const Rect&) {
    const Rect r = ClientRect();
    CFont* old = dc.SelectObject(font_ ? font_ : CFont::Stock());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(text_colour_);
    if (kind_ == Kind::Push) {
        // Dragging off a held button raises it again, and dragging back lowers it. When down, the
        // edge colours swap and the text moves one pixel right and down.
        const bool down = pressed_ && inside_;
        dc.FillSolidRect(r, bk_colour_ != CLR_INVALID ? bk_colour_ : Rgb(225, 225, 225));
        Edge(dc, r, down ? kControlDarkShadow : kControlHighlight, down ? kControlHighlight : kControlDarkShadow);
        Rect text = down ? r.Offset(1, 1) : r;
        dc.DrawText(text_, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else {
        dc.FillSolidRect(r, Background());
        const int box = 13;
        // Centres the box vertically: in a row 20 high, top is 3 and the box covers rows 3 to 15.
        const int top = (r.Height() - box) / 2;
        Rect b{0, top, box, top + box};
        dc.FillSolidRect(b, Rgb(255, 255, 255));
        Edge(dc, b, kControlDarkShadow, kControlShadow);
        if (checked_) {
            for (int x = 0; x < 7; ++x) {  // a tick, three pixels thick
                // The tick falls for three columns and then rises: starting rows are top + 5, 6,
                // 7, then 6, 5, 4, 3.
                int y = x < 3 ? top + 5 + x : top + 9 - x;
                dc.FillSolidRect(3 + x, y, 1, 3, Rgb(0, 0, 0));
            }
        }
        Rect text{box + 5, 0, r.right, r.bottom};
        dc.DrawText(text_, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    dc.SelectObject(old);
}

void CButton::OnLButtonDown(Point) {
    pressed_ = true;
    inside_ = true;
    // With the mouse captured, moves and the release still arrive when the pointer has left the
    // button.
    SetCapture();
    Invalidate();
}

void CButton::OnMouseMove(Point client) {
    if (!pressed_) return;
    bool inside = ClientRect().Contains(client.x, client.y);
    if (inside != inside_) {
        inside_ = inside;
        Invalidate();
    }
}

void CButton::OnLButtonUp(Point client) {
    // A release whose press began elsewhere is not a click.
    if (!pressed_) return;
    pressed_ = false;
    ReleaseCapture();
    Invalidate();
    // Letting go outside cancels the click, after the pressed state and the capture have been
    // cleared.
    if (!ClientRect().Contains(client.x, client.y)) return;
    // The box changes before the notification, so the parent's handler reads the new state. Notify
    // comes last, and nothing here touches the button after it.
    if (kind_ == Kind::CheckBox) SetCheck(!checked_);
    Notify(BN_CLICKED);
}

}  // namespace tsukimado
