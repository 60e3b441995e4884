#pragma once
// A list of answer lines in the side panel: the dealer menus, the answer
// lines of the stake and draw prompts, the exchange lines and the third-card
// prompts. Each line is a text with a blinking lettered button at its left
// and a clickable strip over it; both answer with the button's bit.
//
//     SidePanelChoices menu(Commands(), kMenuLines, kMenuTop);
//     menu.AddLine(N_("　　銀次と勝負"), kButtonA);
//     menu.AddLine(kDealerDrawLine, kButtonE);
//     menu.Show();                 // named for the speech as well
//     const int c = Commands().WaitChoice(kBlinkKind, 0);
//     menu.Remove();
#include <string>
#include <vector>

#include "script/BoardCommands.h"

namespace tsukimado {

// Where a list's lines lie. Line n's text is at (textX, top + step * n);
// its blinking button and its strip are placed from that point.
struct ChoiceLines {
    int step;
    int stripX, stripDy, stripWidth, stripHeight;
    int textX = 490;
    int blinkX = 486, blinkDy = -8;
};

class SidePanelChoices {
public:
    SidePanelChoices(BoardCommands& commands, const ChoiceLines& lines, int top)
        : commands_(commands), layout_(lines), top_(top) {}

    // The next line down, answering with value (one of the six blink bits).
    void AddLine(std::string text, int value);
    int Count() const { return static_cast<int>(lines_.size()); }
    // The texts, the strips, then every blinking button at once.
    void Show();
    // Tells the speech what each line answers (Show does it too).
    void NameAnswers();
    // The buttons and strips go; the texts stay for the caller to clear.
    void Remove();

private:
    struct Line {
        std::string text;
        int value;
    };

    BoardCommands& commands_;
    ChoiceLines layout_;
    int top_;
    std::vector<Line> lines_;
};

}  // namespace tsukimado
