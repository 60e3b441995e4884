#pragma once
// The demo's player in the human's seat: at a steady pace it presses, through
// the Board's click path, the button the script suggested for the wait (see
// BoardCommands::SuggestChoice); without a suggestion the A button, a lot
// card at random or the first button. On the title it chooses the games in
// turn, in the order the menu shows them. Window thread only, driven by a
// timer of the play-area window.
#include <cstdint>

namespace tsukimado {

class Board;

class DemoPlayer {
public:
    static constexpr int kTimer = 2;
    static constexpr int kPeriodMs = 700;

    explicit DemoPlayer(Board& board) : board_(board) {}
    void Tick();
    int GamesChosen() const { return games_chosen_; }

private:
    Board& board_;
    int games_chosen_ = 0;
    std::uint32_t lot_ = 12345;  // a small generator of its own for the lot
};

}  // namespace tsukimado
