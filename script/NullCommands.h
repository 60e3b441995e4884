#pragma once
// Commands that draw nothing, have no buttons and answer every wait with 0;
// Wait sleeps on the current clock. For tests of what a script computes.
#include "script/BoardCommands.h"

namespace tsukimado {

class NullCommands : public BoardCommands {
public:
    void DrawShape(int, int, int, int, int, int) override {}
    void DrawShapeWH(int, int, int, int, int, int) override {}
    void DrawBitmap(int, int, int, int, int, int, int, int) override {}
    void DrawImage(DibImage&, int, int, int, int, int, int) override {}
    void SetBackground(int) override {}
    void RestoreBackground(int, int, int, int) override {}
    void RestoreBackgroundWH(int, int, int, int) override {}
    int SaveArea(int, int, int, int) override { return 0; }
    void RestoreArea() override {}
    void DropSavedAreas() override {}
    void HoldScreen() override {}
    void ReleaseScreen(int, int, int, int) override {}
    void DrawCard(int, int, int) override {}
    void DrawCardInverted(int, int, int) override {}
    void FlipCard(int, int, int, int) override {}
    void FlipCardInverted(int, int, int, int) override {}
    void DrawPlayerMark(int, int, int) override {}
    void DrawChipBar(int, int, int) override {}
    void DrawArrowButton(int, int, int) override {}
    void DrawCallLabel(int, int, int) override {}
    void ShowPositionMarker(int) override {}
    void SlidePanelOut() override {}
    void SlidePanelIn() override {}
    void WipeScreen() override {}
    void DrawText(int, int, std::string_view, int) override {}
    void DrawSmallText(int, int, std::string_view, int) override {}
    void FillRect(int, int, int, int, int) override {}
    void DrawFontText(const FontSpec&, int, int, std::string_view, COLORREF) override {}
    void DrawFontTextBox(const FontSpec&, const Rect&, unsigned, std::string_view, int) override {}
    void ShowTransientText(const FontSpec&, int, int, std::string_view, COLORREF) override {}
    COLORREF PicturePixel(int, int) override { return 0; }
    int AddButton(int, int, int, int, int, int) override { return 0; }
    int AddCardButton(int, int, int, int) override { return 0; }
    void RemoveCardButtons(int) override {}
    void AddBlinkButtons(std::span<const BlinkButton>) override {}
    void RemoveBlinkButtons(int) override {}
    void RemoveAllButtons() override {}
    void RemoveButtonsByValue(int) override {}
    void RemoveButtonsByKind(int) override {}
    int WaitChoice(int, int) override { return 0; }
    void Wait(int ms) override;
    void AbortCheck() override {}
    void PlaySound(int, int) override {}
    void StopSound(int) override {}
    void SetGameMode(int, int) override {}
    void ShowRanking(int, int, int, int) override {}
};

}  // namespace tsukimado
