/*
 * Drives a tooltip window from the owner's mouse messages and two timers. Relay looks up the tool
 * under the pointer and remembers it in hovered_; pending_ is true while the first tool waits for
 * its delay. OnTimer then shows the window and starts the timer that hides it. Moving on to
 * another tool skips the delay. Relay does nothing until Create has made the window.
 */
#include "app/CaptionTooltip.h"

#include "app/CaptionBar.h"
#include "app/FontDescription.h"

namespace tsukimado {

namespace {
constexpr COLORREF kBorder = Rgb(0, 0, 0);
}

bool CCaptionTooltip::Create(Window& owner) {
    // The sizes here are placeholders; PlaceFor sets the real ones for each text.
    if (!CreateTopLevel({0, 0, 10, 10}, WindowKind::Tooltip, &owner)) return false;
    owner_ = &owner;
    // The one-pixel border is the window's own background around the client
    // area, which the desktop keeps apart from it and which clips the text.
    SetBackgroundColor(kBorder);
    CreateDescribedFont(font_, "ＭＳ ゴシック", 90, "標準");
    brush_.CreateSolidBrush(kTooltipBackground);
    if (!client_.CreateChild(*this, {1, 1, 9, 9})) return false;
    client_.SetBackgroundColor(kTooltipBackground);
    if (!text_.Create(client_, kTooltipTextId, {0, 1, 10, 11})) return false;
    text_.SetStyle(CStatic::kCenter | CStatic::kNoWrap);
    text_.SetBkColor(kTooltipBackground);
    text_.SetFont(font_.IsValid() ? &font_ : nullptr);
    return true;
}

void CCaptionTooltip::AddTool(const std::string& text, const Rect& rect, int id) {
    // Relay takes the first tool that contains the point, so the order of adding decides where
    // rectangles overlap.
    tools_.push_back({text, rect, id});
}

void CCaptionTooltip::StopTimers() {
    KillTimer(kTooltipShowTimer);
    KillTimer(kTooltipHideTimer);
}

void CCaptionTooltip::Reset() {
    StopTimers();
    pending_ = false;
    // With -1 the next tool found has to wait the full show delay again.
    hovered_ = -1;
    Hide();
}

// Sizes the tip to its text and centres it on the pointer, 20 pixels below. A text of 36 by 12
// gives a window of 46 by 16 and a client area of 44 by 14, which leaves the one-pixel border on
// each side.
void CCaptionTooltip::PlaceFor(const Tool& tool, Point pointer) {
    CDC measure;
    measure.CreateCompatibleDC(nullptr);
    CFont* old = measure.SelectObject(font_.IsValid() ? &font_ : CFont::Stock());
    const Size extent = measure.GetTextExtent(tool.text);
    // Puts the former font back so that font_ is not left selected in a context about to go away.
    measure.SelectObject(old);
    const int w = extent.cx, h = extent.cy;
    Move(pointer.x - w / 2, pointer.y + 20);
    SetSize(w + 10, h + 4);
    client_.SetSize(w + 10 - 2, h + 4 - 2);
    text_.Move(0, 1);
    text_.SetSize(w + 10, h + 4);
    text_.SetWindowText(tool.text);
}

void CCaptionTooltip::Relay(MouseAction action, Point screen) {
    if (!IsCreated() || !owner_ || !owner_->IsCreated()) return;
    const Rect owner = owner_->WindowRect();
    // Tool rectangles are in the owner's window coordinates, so the screen point is shifted to
    // match them.
    const Point p{screen.x - owner.left, screen.y - owner.top};
    int found = -1;
    if (p.y <= kCaptionHeight) {
        for (std::size_t i = 0; i < tools_.size(); ++i) {
            if (tools_[i].rect.Contains(p.x, p.y)) {
                found = static_cast<int>(i);
                break;
            }
        }
    }
    if (found < 0) {
        Reset();
        return;
    }
    if (found != hovered_) {
        Hide();
        PlaceFor(tools_[static_cast<std::size_t>(found)], screen);
    }
    // A press or release dismisses the tip; a later move on the same tool starts the delay afresh.
    if (action != MouseAction::Move) {
        Reset();
        return;
    }
    // While the first delay runs, slipping to another tool does not restart it. PlaceFor has
    // already given the tip the new text, so the timer shows the right one.
    if (pending_) return;
    if (hovered_ == -1) {
        hovered_ = found;
        pending_ = true;
        KillTimer(kTooltipHideTimer);
        SetTimer(kTooltipShowTimer, kTooltipShowDelayMs);
    } else if (hovered_ != found) {
        // A tool was hovered before, so this one shows at once and gets its own full display time.
        hovered_ = found;
        pending_ = false;
        ShowNoActivate();
        KillTimer(kTooltipShowTimer);
        SetTimer(kTooltipHideTimer, kTooltipDisplayMs);
    }
}

void CCaptionTooltip::OnTimer(int id) {
    if (id == kTooltipShowTimer) {
        StopTimers();
        ShowNoActivate();
        SetTimer(kTooltipHideTimer, kTooltipDisplayMs);
        pending_ = false;
    } else if (id == kTooltipHideTimer) {
        // hovered_ is kept, so more moves on the same tool do not bring the tip back, while a move
        // to another tool does.
        StopTimers();
        Hide();
        pending_ = false;
    }
}

void CCaptionTooltip::DestroyTooltip() {
    if (!IsCreated()) return;
    StopTimers();
    Hide();
    Destroy();
}

}  // namespace tsukimado
