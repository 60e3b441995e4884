#pragma once
// What a hint shows at a prompt of the human: for each answer its button's
// value, a short label and its chances and expected points, and which answer
// is best. A script offers a hint as a function the Board calls only when
// the player asks (key H, the system menu's ヒント); it must read nothing
// that changes meanwhile and draw no random numbers.
#include <functional>
#include <string>
#include <vector>

namespace tsukimado {

struct HintLine {
    int value = 0;       // the button the answer presses
    std::string label;   // translated already
    double win = 0, draw = 0, lose = 0;  // 0 to 1
    double points = 0;
};

struct HintTable {
    std::vector<HintLine> lines;
    int best = 0;  // the value of the best answer, 0: none
};

using HintSource = std::function<HintTable()>;

}  // namespace tsukimado
