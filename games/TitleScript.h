#pragma once
// The title screen: the logo and game menu, the invitation, the
// confirmation with the red A and B buttons, then the chosen game, and back
// to the title, for as long as GameThread runs. On 1 to 7 January it shows
// the New Year picture once, on the first selection.
#include <atomic>
#include <memory>
#include <utility>

#include "games/TitleLayout.h"
#include "script/GameRegistry.h"
#include "script/GameScript.h"

namespace tsukimado {

class TitleScript : public GameScript {
public:
    // games: what the menu offers. newYearPending (may be null) is cleared
    // once the New Year picture is not needed or has been taken down; the
    // main window's start-up timer waits for it.
    // Both are kept by value: a thread abandoned at shut-down may outlive
    // whoever made the script.
    TitleScript(BoardCommands& commands, GameRegistry games,
                std::shared_ptr<std::atomic<bool>> newYearPending = nullptr)
        : GameScript(commands), games_(games), new_year_pending_(std::move(newYearPending)) {}
    // Returns only by the end of the thread (an abort or a failure).
    void Run() override;

private:
    void DrawTitle();
    // The invitation and the menu buttons; returns the game chosen and confirmed.
    int Select(bool& newYear);
    void ShowNewYearPicture();
    void SetMode(int mode);
    void NewYearPictureDone();

    const GameRegistry games_;
    const std::shared_ptr<std::atomic<bool>> new_year_pending_;
};

}  // namespace tsukimado
