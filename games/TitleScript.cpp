/*
 * Alternates for ever between the title screen and the chosen game. Run draws the title, Select
 * comes back only with a game that was confirmed and is found in games_, and Run then makes that
 * game's script and runs it to its end. The local newYear flag goes to Select by reference, so the
 * picture appears at most once per Run, while new_year_pending_ tells another thread when it is
 * over.
 */
#include "games/TitleScript.h"

#include <memory>

#include "gfx/DibImage.h"
#include "script/ButtonKinds.h"
#include "util/Clock.h"

namespace tsukimado {

namespace {

constexpr int kTitleTexture = 176;
constexpr int kTitleMusic = 2;
constexpr int kMenuKind = 100;

}  // namespace

void TitleScript::Run() {
    const LocalDate today = CurrentClock().Today();
    bool newYear = today.month == 1 && today.day >= 1 && today.day <= 7;
    // On other days no picture will come, so whoever waits on the flag is released at once.
    if (!newYear) NewYearPictureDone();
    Commands().SetBackground(kTitleTexture);
    Commands().PlaySound(kTitleMusic, -1);
    for (;;) {
        DrawTitle();
        const int game = Select(newYear);
        SetMode(GameModeOf(game));
        Commands().StopSound(kTitleMusic);
        if (GameScriptFactory factory = games_.Find(game)) {
            std::unique_ptr<GameScript> script = factory(Commands());
            // A factory may return null, in which case the loop simply goes back to the title.
            if (script) script->Run();
        }
        Commands().StopSound(0);
        Commands().PlaySound(kTitleMusic, -1);
        Commands().SetBackground(kTitleTexture);
    }
}

void TitleScript::DrawTitle() {
    // The outermost pixels of the play area keep whatever was there.
    Commands().RestoreBackground(1, 1, 639, 399);
    Commands().DrawBitmap(133, 220, 40, 0, 0, 0, 0, -1);
    Commands().DrawBitmap(171, 182, 149, 0, 0, 0, 0, 0);
    // The notice is drawn twice, one pixel apart, and the second drawing covers the first except
    // for an edge at the lower right that looks like a shadow.
    Commands().DrawText(171, 305, title_text::kCopyright, 5);
    Commands().DrawText(170, 304, title_text::kCopyright, 4);
}

int TitleScript::Select(bool& newYear) {
    for (;;) {
        SetMode(kTitleGameMode);
        Commands().RestoreBackground(198, 200, 450, 300);
        Commands().DrawText(230, 208, title_text::kInvitation1, 6);
        Commands().DrawText(230, 240, title_text::kInvitation2, 6);
        Commands().AddButton(196, 160, 42, 18, 2, kMenuKind);
        Commands().AddButton(273, 160, 90, 18, 1, kMenuKind);
        Commands().AddButton(401, 160, 30, 18, 3, kMenuKind);
        if (newYear) {
            // Cleared before the picture is shown, so a refused game, which starts this loop
            // again, does not bring it back.
            newYear = false;
            ShowNewYearPicture();
        }
        const int choice = Commands().WaitChoice(kMenuKind, 0);
        Commands().RemoveAllButtons();
        Commands().RestoreBackground(198, 178, 450, 300);
        switch (choice) {
            case 1: Commands().DrawText(230, 208, title_text::kConfirmOichoKabu, 6); break;
            case 2: Commands().DrawText(250, 208, title_text::kConfirmKingo, 6); break;
            // The menu buttons yield 2, 1 and 3, so the default case stands for 3.
            default: Commands().DrawText(250, 208, title_text::kConfirmSashikomi, 6); break;
        }
        Commands().DrawText(230, 240, title_text::kConfirm2, 6);
        Commands().DrawText(238, 272, title_text::kAnswerLine, 6);
        Commands().AddBlinkButton(350, 264, kButtonB);
        Commands().AddBlinkButton(270, 264, kButtonA);
        const int answer = Commands().WaitChoice(kAllBlinkButtons, 0);
        Commands().RemoveBlinkButtons(kAllBlinkButtons);
        // A game that is not built in goes back to the invitation like B.
        if (answer == kButtonA && games_.Find(choice)) return choice;
    }
}

void TitleScript::ShowNewYearPicture() {
    DibImage picture;
    picture.LoadResourceBitmap(180, -1);
    const int w = picture.GetWidth(), h = picture.GetHeight();
    // Centres the picture on a 640 by 400 area: one of 400 by 300 would go to x 120, y 50.
    const int x = (640 - w) / 2, y = (400 - h) / 2;
    Commands().SaveArea(x, y, w, h);
    Commands().DrawImage(picture, x, y, 0, 0, 0, 0);
    Commands().Wait(5000);
    Commands().RestoreArea();
    // Reported only after RestoreArea, so the waiting side does not go on while the picture is
    // still up.
    NewYearPictureDone();
}

void TitleScript::NewYearPictureDone() {
    // The release store lets a thread that reads false with an acquire load also see what this
    // thread wrote before it.
    if (new_year_pending_) new_year_pending_->store(false, std::memory_order_release);
}

void TitleScript::SetMode(int mode) {
    Commands().SetGameMode(mode, 0);
}

}  // namespace tsukimado
