#include "app/HyperlinkLabel.h"

#include "app/FontDescription.h"
#include "app/LinkCursor.h"
#include "platform/Platform.h"

namespace tsukimado {

namespace {

void MakeBrush(CBrush& brush, COLORREF colour) {
    brush.DeleteObject();
    if (colour == CLR_INVALID) brush.CreateHollowBrush();
    else brush.CreateSolidBrush(colour);
}

}  // namespace

CHyperlinkLabel::CHyperlinkLabel() { MakeBrush(brush_, background_colour_); }

CHyperlinkLabel::~CHyperlinkLabel() = default;

void CHyperlinkLabel::SetTextColour(COLORREF colour) {
    text_colour_ = colour;
    CControl::SetTextColor(colour);
}

void CHyperlinkLabel::SetBackgroundColour(COLORREF colour) {
    background_colour_ = colour;
    MakeBrush(brush_, colour);
    CControl::SetBkColor(colour);
}

bool CHyperlinkLabel::SetFontDescription(std::string_view face, int tenthsOfPoint, std::string_view style) {
    CControl::SetFont(nullptr);
    font_.reset();
    auto font = std::make_unique<CFont>();
    if (!CreateDescribedFont(*font, face, tenthsOfPoint, style)) return false;
    font_ = std::move(font);
    CControl::SetFont(font_.get());
    return true;
}

bool CHyperlinkLabel::SetLink(bool on) {
    if (!on) {
        link_ = 0;
        return true;
    }
    if (!LinkHandCursor()) return false;
    link_ = 1;
    return true;
}

bool CHyperlinkLabel::OnSetCursor(Window& under, int) {
    if (!link_ || &under != this) return false;
    SetCursor(LinkHandCursor());
    return true;
}

}  // namespace tsukimado
