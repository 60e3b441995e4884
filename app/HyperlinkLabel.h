#pragma once
// A static text with its own colours and font description, and an optional
// link mode in which the pointer turns into a hand over it. A click reaches
// the parent dialog as the static's STN_CLICKED; the dialog decides what to
// open.
#include <memory>
#include <string_view>

#include "gfx/GdiObjects.h"
#include "platform/Dialog.h"

namespace tsukimado {

constexpr COLORREF kLinkColour = Rgb(0, 0, 255);

class CHyperlinkLabel : public CStatic {
public:
    CHyperlinkLabel();
    ~CHyperlinkLabel() override;

    void SetTextColour(COLORREF colour);
    // CLR_INVALID (-1): transparent, the dialog's background shows through.
    void SetBackgroundColour(COLORREF colour);
    // A point font from a description (app/FontDescription.h). On failure
    // the label keeps no font of its own and false is returned.
    bool SetFontDescription(std::string_view face, int tenthsOfPoint, std::string_view style);
    // Turning the link on makes sure the hand cursor exists; when it cannot
    // be made the flag stays as it was.
    bool SetLink(bool on);

    bool IsLink() const { return link_ != 0; }
    COLORREF TextColour() const { return text_colour_; }
    COLORREF BackgroundColour() const { return background_colour_; }
    const CBrush& BackgroundBrush() const { return brush_; }
    CFont* OwnedFont() const { return font_.get(); }

protected:
    bool OnSetCursor(Window& under, int hitCode) override;

private:
    int link_ = 0;
    CBrush brush_;
    std::unique_ptr<CFont> font_;
    COLORREF background_colour_ = CLR_INVALID;
    COLORREF text_colour_ = Rgb(0, 0, 0);
};

}  // namespace tsukimado
