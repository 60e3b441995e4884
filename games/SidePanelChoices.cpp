#include "games/SidePanelChoices.h"

#include "games/TableLayout.h"
#include "script/ButtonKinds.h"

namespace tsukimado {

void SidePanelChoices::AddLine(std::string text, int value) { lines_.push_back({std::move(text), value}); }

void SidePanelChoices::NameAnswers() {
    for (const Line& line : lines_) commands_.NameAnswer(line.value, line.text);
}

void SidePanelChoices::Show() {
    NameAnswers();
    auto yOf = [this](std::size_t n) { return top_ + layout_.step * static_cast<int>(n); };
    for (std::size_t n = 0; n < lines_.size(); ++n) commands_.DrawText(layout_.textX, yOf(n), lines_[n].text, kCream);
    // The strips before the blinking buttons: keys and the demo press a
    // value's first entry at its top left corner, which in a blinking
    // button may lie in the overlap with the button above it.
    for (std::size_t n = 0; n < lines_.size(); ++n) {
        const int value = lines_[n].value;
        commands_.AddButton(layout_.stripX, yOf(n) + layout_.stripDy, layout_.stripWidth, layout_.stripHeight, value,
                            BlinkKindOf(value));
    }
    std::vector<BlinkButton> blinks;
    for (std::size_t n = 0; n < lines_.size(); ++n)
        blinks.push_back({layout_.blinkX, yOf(n) + layout_.blinkDy, lines_[n].value});
    commands_.AddBlinkButtons(blinks);
}

void SidePanelChoices::Remove() {
    int bits = 0;
    for (const Line& line : lines_) bits |= line.value;
    commands_.RemoveBlinkButtons(bits);
    for (const Line& line : lines_) commands_.RemoveButtonsByValue(line.value);
}

}  // namespace tsukimado
