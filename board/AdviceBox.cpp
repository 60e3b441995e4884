#include "board/AdviceBox.h"

#include "board/Board.h"

#include <cstdio>
#include "gfx/DeviceContext.h"

namespace tsukimado {

namespace {

constexpr COLORREF kBoxFill = Rgb(12, 10, 24);
constexpr COLORREF kBoxEdge = Rgb(255, 214, 0);
constexpr COLORREF kHeadColour = Rgb(255, 214, 0);
constexpr COLORREF kLineColour = Rgb(240, 236, 220);
constexpr int kFontTenths = 80;

int Percent(double p) { return static_cast<int>(p * 100 + 0.5); }

}  // namespace

std::vector<std::string> HintLines(const HintTable& table) {
    std::vector<std::string> lines{std::string(Tr(kHintHeadText))};
    for (const HintLine& line : table.lines) {
        char numbers[64];
        std::snprintf(numbers, sizeof numbers, " %d/%d/%d %+.1f", Percent(line.win), Percent(line.draw),
                      Percent(line.lose), line.points);
        lines.push_back((line.value == table.best ? "> " : "  ") + line.label + numbers);
    }
    return lines;
}

bool AdviceBox::AnyShown() const {
    std::lock_guard<std::mutex> lock(shown_mutex_);
    return shown_;
}

void AdviceBox::Show(std::vector<std::string> lines) {
    if (lines.size() > static_cast<std::size_t>(kMaxLines)) lines.resize(kMaxLines);
    lines_ = std::move(lines);
    {
        std::lock_guard<std::mutex> lock(shown_mutex_);
        shown_ = !lines_.empty();
    }
    Repaint();
}

void AdviceBox::Erase() {
    if (lines_.empty()) return;
    lines_.clear();
    {
        std::lock_guard<std::mutex> lock(shown_mutex_);
        shown_ = false;
    }
    board_.ShowRect(kArea.left, kArea.top, kArea.Width(), kArea.Height());
}

bool AdviceBox::Overlaps(const Rect& r) const {
    std::lock_guard<std::mutex> lock(shown_mutex_);
    return shown_ && !r.Intersect(kArea).IsEmpty();
}

void AdviceBox::Repaint() {
    if (lines_.empty()) return;
    if (std::unique_ptr<CDC> dc = board_.WindowDC()) PaintOver(*dc);
}

void AdviceBox::PaintOver(CDC& dc) {
    if (lines_.empty()) return;
    if (!font_.IsValid()) font_.CreatePointFont(kFontTenths, "ＭＳ ゴシック");
    const Rect& r = kArea;
    dc.FillSolidRect(r, kBoxEdge);
    dc.FillSolidRect(r.left + 1, r.top + 1, r.Width() - 2, r.Height() - 2, kBoxFill);
    CFont* old = dc.SelectObject(&font_);
    dc.SetBkMode(TRANSPARENT);
    int y = r.top + 2;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        dc.SetTextColor(i == 0 ? kHeadColour : kLineColour);
        dc.TextOut(r.left + 4, y, lines_[i]);
        y += kLineHeight;
    }
    dc.SelectObject(old);
}

}  // namespace tsukimado
