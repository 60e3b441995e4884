#pragma once
// The small window that names the caption buttons when the pointer rests on
// them: shown after 1200 ms on a tool, hidden after 3000 ms, at once when the
// pointer leaves the tools or a mouse button is pressed or released. The
// owner shows it every mouse message it pre-translates (Relay).
#include <string>
#include <vector>

#include "gfx/GdiObjects.h"
#include "platform/Dialog.h"
#include "platform/Window.h"

namespace tsukimado {

constexpr int kTooltipShowTimer = 2100;
constexpr int kTooltipHideTimer = 2200;
constexpr int kTooltipShowDelayMs = 1200;
constexpr int kTooltipDisplayMs = 3000;
constexpr int kTooltipTextId = 1003;
constexpr COLORREF kTooltipBackground = Rgb(255, 255, 232);

class CCaptionTooltip : public Window {
public:
    struct Tool {
        std::string text;
        Rect rect;  // in the owner's window coordinates
        int id = 0;
    };

    // A hidden tooltip window above owner, with its text child and font.
    bool Create(Window& owner);
    // The rectangle is copied.
    void AddTool(const std::string& text, const Rect& rect, int id);
    // A mouse move, press or release at a screen point.
    void Relay(MouseAction action, Point screen);
    // Stops both timers, hides and destroys the window.
    void DestroyTooltip();

    int Hovered() const { return hovered_; }
    bool Pending() const { return pending_; }
    const std::vector<Tool>& Tools() const { return tools_; }
    const CStatic& TextControl() const { return text_; }
    CFont& Font() { return font_; }

protected:
    void OnTimer(int id) override;

private:
    void Reset();
    void PlaceFor(const Tool& tool, Point pointer);
    void StopTimers();

    Window* owner_ = nullptr;
    std::vector<Tool> tools_;
    int hovered_ = -1;
    bool pending_ = false;
    CFont font_;
    CBrush brush_;
    Window client_;  // the area inside the border
    CStatic text_;
};

}  // namespace tsukimado
