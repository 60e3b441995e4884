/*
 * Gives scripts their drawing, button, wait and sound commands by handing each call to the
 * attached Board with its arguments in the same order. The pointer is tested on every call, so a
 * script can be constructed first and attached later. Nothing is queued or checked here: results,
 * blocking and exceptions come straight from the Board, and an abort thrown there unwinds through
 * these methods into the script.
 */
#include "board/GameScript.h"

#include "board/Board.h"
#include "util/Clock.h"

namespace tsukimado {

// Takes two corners, while DrawShapeWH takes a corner and a size. All arguments are int, so the
// compiler will not notice a mix-up.
void GameScript::DrawShape(int x1, int y1, int x2, int y2, int colour, int shape) {
    if (board_) board_->DrawShape(x1, y1, x2, y2, colour, shape);
}

void GameScript::DrawShapeWH(int x, int y, int w, int h, int colour, int shape) {
    if (board_) board_->DrawShapeWH(x, y, w, h, colour, shape);
}

void GameScript::DrawBitmap(int id, int x, int y, int w, int h, int sx, int sy, int colourKey) {
    if (board_) board_->DrawBitmap(id, x, y, w, h, sx, sy, colourKey);
}

// The image is passed by reference and stays the caller's; it must live at least until the call
// returns.
void GameScript::DrawImage(DibImage& image, int x, int y, int w, int h, int sx, int sy) {
    if (board_) board_->DrawImage(image, x, y, w, h, sx, sy);
}

void GameScript::SetBackground(int id) {
    if (board_) board_->SetBackground(id);
}

void GameScript::RestoreBackground(int x1, int y1, int x2, int y2) {
    if (board_) board_->RestoreBackground(x1, y1, x2, y2);
}

void GameScript::RestoreBackgroundWH(int x, int y, int w, int h) {
    if (board_) board_->RestoreBackgroundWH(x, y, w, h);
}

int GameScript::SaveArea(int x, int y, int w, int h) {
    return board_ ? board_->SaveArea(x, y, w, h) : 0;
}

// Takes no argument to say which area is meant; that is left to the Board, and the script keeps no
// record of what it saved.
void GameScript::RestoreArea() {
    if (board_) board_->RestoreArea();
}

void GameScript::DropSavedAreas() {
    if (board_) board_->DropSavedAreas();
}

// Nothing in this class pairs this with ReleaseScreen. An abort thrown between the two leaves the
// script before it reaches its release call.
void GameScript::HoldScreen() {
    if (board_) board_->HoldScreen();
}

void GameScript::ReleaseScreen(int left, int top, int right, int bottom) {
    if (board_) board_->ReleaseScreen(left, top, right, bottom);
}

// Because this call can throw the abort, the lines after it in a script may not run; cleanup
// belongs in destructors.
void GameScript::DrawCard(int x, int y, int index) {
    if (board_) board_->DrawCard(x, y, index);
}

void GameScript::DrawCardInverted(int x, int y, int index) {
    if (board_) board_->DrawCardInverted(x, y, index);
}

void GameScript::FlipCard(int x, int y, int index, int clear) {
    if (board_) board_->FlipCard(x, y, index, clear);
}

void GameScript::FlipCardInverted(int x, int y, int index, int clear) {
    if (board_) board_->FlipCardInverted(x, y, index, clear);
}

void GameScript::DrawPlayerMark(int x, int y, int index) {
    if (board_) board_->DrawPlayerMark(x, y, index);
}

void GameScript::DrawChipBar(int x, int y, int index) {
    if (board_) board_->DrawChipBar(x, y, index);
}

void GameScript::DrawArrowButton(int x, int y, int index) {
    if (board_) board_->DrawArrowButton(x, y, index);
}

void GameScript::DrawCallLabel(int x, int y, int index) {
    if (board_) board_->DrawCallLabel(x, y, index);
}

void GameScript::ShowPositionMarker(int position) {
    if (board_) board_->ShowPositionMarker(position);
}

void GameScript::SlidePanelOut() {
    if (board_) board_->SlidePanelOut();
}

void GameScript::SlidePanelIn() {
    if (board_) board_->SlidePanelIn();
}

void GameScript::WipeScreen() {
    if (board_) board_->WipeScreen();
}

// The view is handed on without a copy, so the characters behind it must stay valid during the
// call.
void GameScript::DrawText(int x, int y, std::string_view text, int colour) {
    if (board_) board_->DrawText(x, y, text, colour);
}

void GameScript::DrawSmallText(int x, int y, std::string_view text, int colour) {
    if (board_) board_->DrawSmallText(x, y, text, colour);
}

// A result of 0 alone does not prove that a button exists, since it is also the answer without a
// Board.
int GameScript::AddButton(int x, int y, int w, int h, int value, int kind) {
    return board_ ? board_->AddButton(x, y, w, h, value, kind) : 0;
}

int GameScript::AddCardButton(int x, int y, int value, int index) {
    return board_ ? board_->AddCardButton(x, y, value, index) : 0;
}

void GameScript::RemoveCardButtons(int value) {
    if (board_) board_->RemoveCardButtons(value);
}

void GameScript::AddBlinkButton(int x, int y, int bit) {
    if (board_) board_->AddBlinkButton(x, y, bit);
}

void GameScript::RemoveBlinkButtons(int bits) {
    if (board_) board_->RemoveBlinkButtons(bits);
}

void GameScript::RemoveAllButtons() {
    if (board_) board_->RemoveAllButtons();
}

void GameScript::RemoveButtonsByValue(int value) {
    if (board_) board_->RemoveButtonsByValue(value);
}

void GameScript::RemoveButtonsByKind(int kind) {
    if (board_) board_->RemoveButtonsByKind(kind);
}

// Without a Board this returns at once, whatever the timeout, so a loop that waits for a nonzero
// choice would spin.
int GameScript::WaitChoice(int mask, int timeoutMs) {
    return board_ ? board_->WaitChoice(mask, timeoutMs) : 0;
}

void GameScript::Wait(int ms) {
    // The one command that still acts without a Board: the delay goes through CurrentClock, so it
    // follows whichever clock that returns.
    if (board_)
        board_->Wait(ms);
    else
        CurrentClock().SleepMs(ms);
}

void GameScript::PlaySound(int slot, int mode) {
    if (board_) board_->PlaySound(slot, mode);
}

void GameScript::StopSound(int slot) {
    if (board_) board_->StopSound(slot);
}

void GameScript::ShowRanking(int won, int first, int second, int game) {
    if (board_) board_->ShowRanking(won, first, second, game);
}

}  // namespace tsukimado
