#pragma once
// Dialogs and their controls, with the little of the desktop's framework
// that the program relies on: a modal dialog with an initialisation hook and
// OK/Cancel, static texts and pictures, push buttons and check boxes. The
// controls are child windows that draw themselves and tell their parent of
// clicks through OnCommand(id, code).
#include <string>

#include "gfx/DibImage.h"
#include "gfx/GdiObjects.h"
#include "platform/Window.h"

namespace tsukimado {

// Notification codes.
constexpr int BN_CLICKED = 0;
constexpr int STN_CLICKED = 0;

// Colours of dialogs and controls.
constexpr COLORREF kDialogFace = Rgb(240, 240, 240);
constexpr COLORREF kControlShadow = Rgb(160, 160, 160);
constexpr COLORREF kControlDarkShadow = Rgb(105, 105, 105);
constexpr COLORREF kControlHighlight = Rgb(255, 255, 255);

// Our windows have no system decoration, so a dialog draws its own caption:
// a band of this height with the title and a close box, in the colours of
// the main window's bar. Dragging the band moves the dialog; the close box
// cancels it. Controls go below the band.
constexpr int kDialogCaptionHeight = 22;

class CDialog : public Window {
public:
    // A hidden dialog window at rect (screen) owned by owner.
    bool Create(const Rect& rect, Window* owner, const std::string& title = {});
    void ShowCaption(bool show);
    Rect CloseBoxRect() const;  // client coordinates; empty without a caption
    // Runs OnInitDialog, then (unless it already ended the dialog) shows it
    // and runs it modally; returns the EndDialog result.
    int DoModal();
    void EndDialog(int result);

protected:
    // Before the dialog is shown; EndDialog here ends it without showing it.
    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // Escape closes the dialog as the close box would (OnClose, so that a
    // window with a close sequence of its own runs it); Return is OK when
    // the dialog has an OK control (id IDOK), else nothing.
    void OnKeyDown(int key, int modifiers) override;
    void OnClose() override { OnCancel(); }  // Alt+F4, the window manager, Escape
    void OnCommand(int id, int code) override;  // IDOK → OnOK, IDCANCEL → OnCancel
    // The frame and the caption; a dialog that paints more calls this first.
    void OnPaint(CDC& dc, const Rect& invalid) override;
    int OnNcHitTest(Point screen) override;
    void OnLButtonUp(Point client) override;
    void OnNcActivate(bool active) override;

private:
    bool caption_ = true;
    bool ended_early_ = false;
    int early_result_ = 0;
    bool initialising_ = false;
};

// Base of the controls: an id, a text, a font and colours.
class CControl : public Window {
public:
    bool Create(Window& parent, int id, const Rect& rect, const std::string& text = {});
    int GetDlgCtrlID() const { return id_; }
    void SetWindowText(const std::string& text);
    const std::string& GetWindowText() const { return text_; }
    // Not owned; null uses the stock font.
    void SetFont(CFont* font);
    CFont* GetFont() const { return font_; }
    void SetTextColor(COLORREF colour);
    // CLR_INVALID: the parent's background shows through.
    void SetBkColor(COLORREF colour);

protected:
    void Notify(int code);  // the parent's OnCommand(id, code)
    // The background of this control: its own colour or its parent's.
    COLORREF Background() const;

    int id_ = 0;
    std::string text_;
    CFont* font_ = nullptr;
    COLORREF text_colour_ = Rgb(0, 0, 0);
    COLORREF bk_colour_ = CLR_INVALID;
};

// Text or a picture; optionally sunken, optionally clickable.
class CStatic : public CControl {
public:
    enum Style : unsigned {
        kLeft = 0,
        kCenter = 1,
        kSunken = 2,     // a sunken edge, the text inset
        kNotify = 4,     // a click (release) sends STN_CLICKED
        kNoWrap = 8,     // one line, no word breaks
    };
    void SetStyle(unsigned style);
    // A picture instead of text (not owned), drawn with its colour key.
    void SetImage(DibImage* image);

protected:
    void OnPaint(CDC& dc, const Rect& invalid) override;
    void OnLButtonUp(Point client) override;

private:
    unsigned style_ = kLeft;
    DibImage* image_ = nullptr;
};

// A push button or a check box.
class CButton : public CControl {
public:
    enum class Kind { Push, CheckBox };
    void SetKind(Kind kind);
    void SetCheck(bool checked);
    bool GetCheck() const { return checked_; }

protected:
    void OnPaint(CDC& dc, const Rect& invalid) override;
    void OnLButtonDown(Point client) override;
    void OnLButtonUp(Point client) override;
    void OnMouseMove(Point client) override;

private:
    Kind kind_ = Kind::Push;
    bool checked_ = false;
    bool pressed_ = false;   // the left button went down on it
    bool inside_ = false;    // and the pointer is still over it
};

}  // namespace tsukimado
