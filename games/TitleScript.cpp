#include "games/TitleScript.h"

#include <memory>

#include "gfx/DibImage.h"
#include "gfx/Screen.h"
#include "res/ResourceIds.h"
#include "games/texts/SpokenTexts.h"
#include "script/ButtonKinds.h"
#include "util/Clock.h"

namespace tsukimado {

using namespace title_layout;

void TitleScript::Run() {
    const LocalDate today = CurrentClock().Today();
    bool newYear = today.month == 1 && today.day >= 1 && today.day <= 7;
    if (!newYear) NewYearPictureDone();
    Commands().SetBackground(kTitleTextureBitmap);
    Commands().PlaySound(kTitleMusic, -1);
    for (;;) {
        DrawTitle();
        const int game = Select(newYear);
        SetMode(GameModeOf(game));
        Commands().StopSound(kTitleMusic);
        if (GameScriptFactory factory = games_.Find(game)) {
            std::unique_ptr<GameScript> script = factory(Commands());
            if (script) script->Run();
        }
        Commands().StopSound(0);
        Commands().PlaySound(kTitleMusic, -1);
        Commands().SetBackground(kTitleTextureBitmap);
        for (const Rect& edge : kFrameEdges)
            Commands().DrawShape(edge.left, edge.top, edge.right, edge.bottom, kFrameColour, 2);
    }
}

void TitleScript::DrawTitle() {
    Commands().RestoreBackground(kScreen.left, kScreen.top, kScreen.right, kScreen.bottom);
    Commands().DrawBitmap(kTitleLogoBitmap, kLogo.x, kLogo.y, 0, 0, 0, 0, -1);
    Commands().DrawBitmap(kTitleMenuBitmap, kMenu.x, kMenu.y, 0, 0, 0, 0, 0);
    if (EnglishEdition()) {
        const FontSpec font{"ＭＳ 明朝", MulDiv(105, 96, kScreenDpi)};
        constexpr unsigned kLine = DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX;
        Commands().DrawFontTextBox(font, kEnglishCopyrightBox.Offset(1, 1), kLine, title_text::kCopyright,
                                   kCopyrightShadowColour);
        Commands().DrawFontTextBox(font, kEnglishCopyrightBox, kLine, title_text::kCopyright, kCopyrightColour);
        return;
    }
    Commands().DrawText(kCopyright.x + 1, kCopyright.y + 1, title_text::kCopyright, kCopyrightShadowColour);
    Commands().DrawText(kCopyright.x, kCopyright.y, title_text::kCopyright, kCopyrightColour);
}

int TitleScript::Select(bool& newYear) {
    for (;;) {
        SetMode(kTitleGameMode);
        const Rect& invitation = kInvitationArea;
        Commands().RestoreBackground(invitation.left, invitation.top, invitation.right, invitation.bottom);
        Commands().DrawText(kFirstLine.x, kFirstLine.y, title_text::kInvitation1, kTextColour);
        Commands().DrawText(kSecondLine.x, kSecondLine.y, title_text::kInvitation2, kTextColour);
        Commands().Ask(JoinSpoken({title_text::kInvitation1, title_text::kInvitation2}));
        for (const MenuEntry& entry : MenuEntries()) {
            Commands().AddButton(entry.x, entry.y, entry.width, entry.height, entry.game, kTitleMenuKind);
            Commands().NameAnswer(entry.game, entry.name);
        }
        if (newYear) {
            newYear = false;
            ShowNewYearPicture();
        }
        const int choice = Commands().WaitChoice(kTitleMenuKind, 0);
        Commands().RemoveAllButtons();
        const Rect& confirmation = kConfirmationArea;
        Commands().RestoreBackground(confirmation.left, confirmation.top, confirmation.right, confirmation.bottom);
        const MenuEntry& chosen = MenuEntryFor(choice);
        Commands().DrawText(chosen.confirmAt.x, chosen.confirmAt.y, chosen.confirmText, kTextColour);
        Commands().DrawText(kSecondLine.x, kSecondLine.y, title_text::kConfirm2, kTextColour);
        Commands().DrawText(kAnswerLine.x, kAnswerLine.y, title_text::kAnswerLine, kTextColour);
        Commands().Ask(JoinSpoken({chosen.confirmText, title_text::kConfirm2}));
        Commands().NameAnswer(kButtonA, title_text::kAnswerYes);
        Commands().NameAnswer(kButtonB, title_text::kAnswerNo);
        Commands().AddBlinkButton(kAnswerB.x, kAnswerB.y, kButtonB);
        Commands().AddBlinkButton(kAnswerA.x, kAnswerA.y, kButtonA);
        const int answer = Commands().WaitChoice(kAllBlinkButtons, 0);
        Commands().RemoveBlinkButtons(kAllBlinkButtons);
        // A game that is not built in goes back to the invitation like B.
        if (answer == kButtonA && games_.Find(choice)) return choice;
    }
}

void TitleScript::ShowNewYearPicture() {
    DibImage picture;
    picture.LoadResourceBitmap(kNewYearBitmap, -1);
    const int w = picture.GetWidth(), h = picture.GetHeight();
    const int x = (kBoardWidth - w) / 2, y = (kBoardHeight - h) / 2;
    Commands().SaveArea(x, y, w, h);
    Commands().DrawImage(picture, x, y, 0, 0, 0, 0);
    Commands().Wait(5000);
    Commands().RestoreArea();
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
