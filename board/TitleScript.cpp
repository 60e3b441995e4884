/*
 * Runs the title screen in an endless loop: draw it, let the player choose and confirm a game in
 * Select, run that game's script on the same thread, then bring back the title's music and
 * background. Run has no exit of its own and ends only when an exception such as GameThreadAbort
 * unwinds it. A process-wide flag tells whether the New Year picture is still to come.
 */
#include "board/TitleScript.h"

#include <memory>

#include "board/Board.h"
#include "board/GameRegistry.h"
#include "gfx/DibImage.h"
#include "util/Clock.h"

namespace tsukimado {

namespace {

constexpr int kTitleTexture = 176;
constexpr int kTitleMusic = 2;
constexpr int kMenuKind = 100;
constexpr int kAnswerA = 0x8000;
constexpr int kAnswerB = 0x4000;
constexpr int kAnyBlinkBit = 0xff000;

}  // namespace

std::atomic<bool>& NewYearPicturePending() {
    static std::atomic<bool> pending{true};
    return pending;
}

void TitleScript::Run() {
    const LocalDate today = CurrentClock().Today();
    // The date is read once, before the loop, and Select clears this variable, so the picture
    // shows at most once per Run.
    bool newYear = today.month == 1 && today.day >= 1 && today.day <= 7;
    if (!newYear) NewYearPicturePending().store(false, std::memory_order_release);
    SetBackground(kTitleTexture);
    PlaySound(kTitleMusic, -1);
    for (;;) {
        DrawTitle();
        const int game = Select(newYear);
        SetMode(GameModeOf(game));
        StopSound(kTitleMusic);
        // A missing factory or a null script falls through to the title again.
        if (GameScriptFactory factory = FindGameScript(game)) {
            std::unique_ptr<GameScript> script = factory(GetBoard());
            if (script) script->Run();
        }
        StopSound(0);
        PlaySound(kTitleMusic, -1);
        SetBackground(kTitleTexture);
    }
}

void TitleScript::DrawTitle() {
    // The outermost pixels of the play area keep whatever was there.
    RestoreBackground(1, 1, 639, 399);
    DrawBitmap(133, 220, 40, 0, 0, 0, 0, -1);
    DrawBitmap(171, 182, 149, 0, 0, 0, 0, 0);
    DrawText(171, 305, title_text::kCopyright, 5);
    DrawText(170, 304, title_text::kCopyright, 4);
}

int TitleScript::Select(bool& newYear) {
    for (;;) {
        SetMode(kTitleGameMode);
        RestoreBackground(198, 200, 450, 300);
        DrawText(230, 208, title_text::kInvitation1, 6);
        DrawText(230, 240, title_text::kInvitation2, 6);
        AddButton(196, 160, 42, 18, 2, kMenuKind);
        AddButton(273, 160, 90, 18, 1, kMenuKind);
        AddButton(401, 160, 30, 18, 3, kMenuKind);
        if (newYear) {
            newYear = false;
            ShowNewYearPicture();
        }
        const int choice = WaitChoice(kMenuKind, 0);
        RemoveAllButtons();
        RestoreBackground(198, 178, 450, 300);
        switch (choice) {
            case 1: DrawText(230, 208, title_text::kConfirmOichoKabu, 6); break;
            case 2: DrawText(250, 208, title_text::kConfirmKingo, 6); break;
            default: DrawText(250, 208, title_text::kConfirmSashikomi, 6); break;
        }
        DrawText(230, 240, title_text::kConfirm2, 6);
        DrawText(238, 272, title_text::kAnswerLine, 6);
        AddBlinkButton(350, 264, kAnswerB);
        AddBlinkButton(270, 264, kAnswerA);
        // 0xff000 covers bits 12 to 19, so both 0x4000 (B) and 0x8000 (A) pass this mask.
        const int answer = WaitChoice(kAnyBlinkBit, 0);
        RemoveBlinkButtons(kAnyBlinkBit);
        // A game that is not built in goes back to the invitation like B.
        if (answer == kAnswerA && FindGameScript(choice)) return choice;
    }
}

void TitleScript::ShowNewYearPicture() {
    DibImage picture;
    picture.LoadResourceBitmap(180, -1);
    const int w = picture.GetWidth(), h = picture.GetHeight();
    // Centred on 640 by 400: a picture of 320 by 200 goes to (160, 100).
    const int x = (640 - w) / 2, y = (400 - h) / 2;
    SaveArea(x, y, w, h);
    DrawImage(picture, x, y, 0, 0, 0, 0);
    Wait(5000);
    RestoreArea();
    // Reached only when the picture has had its time: an exception out of Wait leaves the flag
    // true.
    NewYearPicturePending().store(false, std::memory_order_release);
}

void TitleScript::SetMode(int mode) {
    if (Board* board = GetBoard()) board->SetGameMode(mode, 0);
}

}  // namespace tsukimado
