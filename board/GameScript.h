#pragma once
// Base class of every script that runs on GameThread: the title screen and
// the three games. Scripts never touch a window; they call the Board's
// commands through the methods below, which forward one to one. Without a
// Board every command does nothing and returns 0, and Wait sleeps instead.
//
// Abort points (Wait and everything that waits, DrawCard, DrawCardInverted)
// end a script by throwing GameThreadAbort (board/GameThread.h); a script
// must let it pass (never catch (...) without rethrowing).
#include <string_view>

namespace tsukimado {

class Board;
class DibImage;

class GameScript {
public:
    explicit GameScript(Board* board = nullptr) : board_(board) {}
    virtual ~GameScript() = default;
    GameScript(const GameScript&) = delete;
    GameScript& operator=(const GameScript&) = delete;

    // The script body.
    virtual void Run() {}
    // Called before the script object is deleted at shut-down.
    virtual void OnStop() {}

    Board* GetBoard() const { return board_; }
    void Attach(Board* board) { board_ = board; }

    // Drawing (colours are indices 0 to 15 of the Board's colour table).
    void DrawShape(int x1, int y1, int x2, int y2, int colour, int shape);
    void DrawShapeWH(int x, int y, int w, int h, int colour, int shape);
    void DrawBitmap(int id, int x, int y, int w, int h, int sx, int sy, int colourKey);
    void DrawImage(DibImage& image, int x, int y, int w, int h, int sx, int sy);
    void SetBackground(int id);
    void RestoreBackground(int x1, int y1, int x2, int y2);
    void RestoreBackgroundWH(int x, int y, int w, int h);
    int SaveArea(int x, int y, int w, int h);
    void RestoreArea();
    void DropSavedAreas();
    void HoldScreen();
    void ReleaseScreen(int left, int top, int right, int bottom);
    void DrawCard(int x, int y, int index);
    void DrawCardInverted(int x, int y, int index);
    void FlipCard(int x, int y, int index, int clear);
    void FlipCardInverted(int x, int y, int index, int clear);
    void DrawPlayerMark(int x, int y, int index);
    void DrawChipBar(int x, int y, int index);
    void DrawArrowButton(int x, int y, int index);
    void DrawCallLabel(int x, int y, int index);
    void ShowPositionMarker(int position);
    void SlidePanelOut();
    void SlidePanelIn();
    void WipeScreen();
    void DrawText(int x, int y, std::string_view text, int colour);
    void DrawSmallText(int x, int y, std::string_view text, int colour);

    // Buttons and waits.
    int AddButton(int x, int y, int w, int h, int value, int kind);
    int AddCardButton(int x, int y, int value, int index);
    void RemoveCardButtons(int value);
    void AddBlinkButton(int x, int y, int bit);
    void RemoveBlinkButtons(int bits);
    void RemoveAllButtons();
    void RemoveButtonsByValue(int value);
    void RemoveButtonsByKind(int kind);
    int WaitChoice(int mask, int timeoutMs);
    void Wait(int ms);

    // Sound slots 1 to 13 (0 stops all), and the end of a match.
    void PlaySound(int slot, int mode);
    void StopSound(int slot);
    void ShowRanking(int won, int first, int second, int game);

private:
    Board* board_;
};

}  // namespace tsukimado
