#pragma once
// The title screen: the logo and game menu, the invitation, the
// confirmation with the red A and B buttons, then the chosen game, and back
// to the title, for as long as GameThread runs. On 1 to 7 January it shows
// the New Year picture once, on the first selection.
#include <atomic>
#include <memory>
#include <utility>

#include "script/GameRegistry.h"
#include "util/Language.h"
#include "script/GameScript.h"
#include "util/Version.h"

namespace tsukimado {

namespace title_text {
inline constexpr const char* kInvitation1 = N_("　どうぞ御選び下さい、　");
inline constexpr const char* kInvitation2 = N_("　お相手致しましょう。　");
inline constexpr const char* kConfirmOichoKabu = N_("おいちょかぶ を始めますが、");
inline constexpr const char* kConfirmKingo = N_("きんご を始めますが、");
inline constexpr const char* kConfirmSashikomi = N_("指込 を始めますが、");
inline constexpr const char* kConfirm2 = N_("　　良ろしいですか。　　　");
inline constexpr const char* kAnswerLine = N_("真。　　 　為。");
inline constexpr const char* kCopyright = N_("［　Copyright (C) 2026 雅楽堂　］");
// The notice in its brackets (string views: a constant std::string is not
// available to every compiler we build with).
static_assert([] {
    constexpr std::string_view line = kCopyright, open = "［　", close = "　］";
    return line.starts_with(open) && line.ends_with(close) &&
           line.substr(open.size(), line.size() - open.size() - close.size()) == kCopyrightNotice;
}());
}  // namespace title_text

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
