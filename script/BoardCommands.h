#pragma once
// The commands through which a script draws, shows buttons, waits and plays
// sounds. The Board implements them on GameThread; tests may put a null or
// recording implementation in its place. Each drawing command changes the
// picture of the play area and shows the changed rectangle at once (unless
// the screen is held).
//
// Colours are indices 0 to 15 of the Board's colour table unless a command
// says COLORREF. Abort points (Wait and everything that waits, DrawCard,
// DrawCardInverted, AbortCheck) end a script by throwing GameThreadAbort
// (board/GameThread.h); a script must let it pass.
#include <span>
#include <string_view>

#include "gfx/GdiTypes.h"
#include "script/Hint.h"
#include "rules/MatchSummary.h"

namespace tsukimado {

class DibImage;

// Sizes of the play area and of the cards the commands draw.
inline constexpr int kBoardWidth = 640;
inline constexpr int kBoardHeight = 400;
inline constexpr int kCardWidth = 47;
inline constexpr int kCardHeight = 79;

// One of the six blinking lettered buttons: its top left corner and its bit
// (script/ButtonKinds.h).
struct BlinkButton {
    int x = 0, y = 0, bit = 0;
};

// A face and point size (tenths of a point, as CreatePointFont takes them)
// for the few texts that are not in the Board's two fonts.
struct FontSpec {
    std::string_view face;
    int pointTenths = 0;
};

class BoardCommands {
public:
    virtual ~BoardCommands() = default;

    // --- drawing ---------------------------------------------------------
    virtual void DrawShape(int x1, int y1, int x2, int y2, int colour, int shape) = 0;
    virtual void DrawShapeWH(int x, int y, int w, int h, int colour, int shape) = 0;
    virtual void DrawBitmap(int id, int x, int y, int w, int h, int sx, int sy, int colourKey) = 0;
    virtual void DrawImage(DibImage& image, int x, int y, int w, int h, int sx, int sy) = 0;
    virtual void SetBackground(int id) = 0;
    virtual void RestoreBackground(int x1, int y1, int x2, int y2) = 0;
    virtual void RestoreBackgroundWH(int x, int y, int w, int h) = 0;
    virtual int SaveArea(int x, int y, int w, int h) = 0;
    virtual void RestoreArea() = 0;
    virtual void DropSavedAreas() = 0;
    virtual void HoldScreen() = 0;
    virtual void ReleaseScreen(int left, int top, int right, int bottom) = 0;
    virtual void DrawCard(int x, int y, int index) = 0;
    virtual void DrawCardInverted(int x, int y, int index) = 0;
    virtual void FlipCard(int x, int y, int index, int clear) = 0;
    virtual void FlipCardInverted(int x, int y, int index, int clear) = 0;
    virtual void DrawPlayerMark(int x, int y, int index) = 0;
    virtual void DrawChipBar(int x, int y, int index) = 0;
    virtual void DrawArrowButton(int x, int y, int index) = 0;
    virtual void DrawCallLabel(int x, int y, int index) = 0;
    virtual void ShowPositionMarker(int position) = 0;
    virtual void SlidePanelOut() = 0;
    virtual void SlidePanelIn() = 0;
    virtual void WipeScreen() = 0;
    virtual void DrawText(int x, int y, std::string_view text, int colour) = 0;
    virtual void DrawSmallText(int x, int y, std::string_view text, int colour) = 0;

    // The ranking screen's own pieces: a filled rectangle, a text in a font
    // of its own (at a point, into the picture only, where a transient text
    // led up to it; or placed in a box by DT_ format flags), the
    // colour of a pixel of the picture, and a text shown on the window
    // alone, which the picture does not keep (a fade's steps; the Board's
    // own animations, the card turns, panel slides and the wipe, show their
    // steps the same way and leave the last one in the picture).
    virtual void FillRect(int x, int y, int w, int h, int colour) = 0;
    virtual void DrawFontText(const FontSpec& font, int x, int y, std::string_view text, COLORREF colour) = 0;
    virtual void DrawFontTextBox(const FontSpec& font, const Rect& box, unsigned format, std::string_view text,
                                 int colour) = 0;
    virtual void ShowTransientText(const FontSpec& font, int x, int y, std::string_view text, COLORREF colour) = 0;
    virtual COLORREF PicturePixel(int x, int y) = 0;

    // --- buttons and waits -------------------------------------------------
    virtual int AddButton(int x, int y, int w, int h, int value, int kind) = 0;
    virtual int AddCardButton(int x, int y, int value, int index) = 0;
    virtual void RemoveCardButtons(int value) = 0;
    // Shows the blinking buttons of one prompt and registers them, in slot
    // order whatever the list's order. Each keeps what lay under it before
    // any of them was lit, so neighbours that overlap by a few rows give
    // back the picture as it was when they blink off or go.
    virtual void AddBlinkButtons(std::span<const BlinkButton> buttons) = 0;
    void AddBlinkButton(int x, int y, int bit) {
        const BlinkButton button{x, y, bit};
        AddBlinkButtons({&button, 1});
    }
    virtual void RemoveBlinkButtons(int bits) = 0;
    virtual void RemoveAllButtons() = 0;
    virtual void RemoveButtonsByValue(int value) = 0;
    virtual void RemoveButtonsByKind(int kind) = 0;
    virtual int WaitChoice(int mask, int timeoutMs) = 0;
    virtual void Wait(int ms) = 0;
    virtual void AbortCheck() = 0;

    // --- sound, the game shown, the end of a match ---------------------------
    // Sound slots 1 to 13 (0 stops all).
    virtual void PlaySound(int slot, int mode) = 0;
    virtual void StopSound(int slot) = 0;
    // The guide chapter and page the help button opens.
    virtual void SetGameMode(int mode, int subPage) = 0;
    virtual void ShowRanking(int won, int first, int second, int game) = 0;
    // Counts a finished match in the player's statistics (before ShowRanking).
    virtual void RecordMatch(const MatchSummary&) {}

    // --- speech -----------------------------------------------------------
    // Heard only while the player has speech on; texts are given as the
    // screen shows them (catalogue keys or their translations).
    // A line about what just happened, queued behind the ones before it.
    virtual void Say(std::string_view /*line*/) {}
    // The next wait is a prompt of the human with this question (may be
    // empty); the answers it offers are named by NameAnswer, and spoken
    // with their keys when the wait starts.
    virtual void Ask(std::string_view /*question*/) {}
    virtual void NameAnswer(int /*value*/, std::string_view /*text*/) {}
    // Each player's points and who deals, as key S repeats them.
    virtual void SetSpokenScoreboard(std::string_view /*text*/) {}

    // --- the pace --------------------------------------------------------------
    // In the fast pace (the player's choice; the normal one is as ever) every
    // wait that runs out by itself takes a third of its time, and a click or
    // Space on the play area ends the notice or animation under way at once.
    // A notice is a timed wait for a button the player need not press (it
    // returns 0 when ended so); an animation is a group of waits between
    // BeginAnimation and EndAnimation (the Board's card turns, panel slides
    // and wipe are one each, every other Wait one of its own). A wait for
    // the player's decision is never shortened.
    virtual int WaitNotice(int mask, int timeoutMs) { return WaitChoice(mask, timeoutMs); }
    virtual void BeginAnimation() {}
    virtual void EndAnimation() {}
    // True once the player has ended the animation under way: what is left
    // of it goes straight to its last picture.
    virtual bool AnimationSkipped() const { return false; }
    // A length of time as the current pace gives it.
    virtual int PacedMs(int ms) const { return ms; }

    // --- the demo ------------------------------------------------------------
    // True while the computer plays the human's seat. Scripts then name,
    // before each decision of the human, the value of the button a computer
    // player would press there (by the rules it plays its own seats by);
    // the suggestion holds through waits that time out, until a wait ends
    // with a press.
    virtual bool ComputerPlaysHuman() const { return false; }
    virtual void SuggestChoice(int /*value*/) {}

    // --- learning ------------------------------------------------------------
    // The hint of the human's prompt now open (null: none). It stays offered
    // through the prompt's timed waits, until the script offers another.
    virtual void OfferHint(HintSource /*source*/) {}
    // The coach's word on the settlement just shown, kept until its wait ends
    // (nothing when the coach is switched off).
    virtual void ShowCoachWord(const std::vector<std::string>& /*lines*/) {}
    virtual bool CoachOn() const { return false; }
    // The computer seats play by the odds (the Strong level).
    virtual bool StrongOpponents() const { return false; }
};

// Begin and EndAnimation around a scope (EndAnimation also when an abort
// unwinds it).
class AnimationScope {
public:
    explicit AnimationScope(BoardCommands& board) : board_(board) { board_.BeginAnimation(); }
    ~AnimationScope() { board_.EndAnimation(); }
    AnimationScope(const AnimationScope&) = delete;
    AnimationScope& operator=(const AnimationScope&) = delete;

private:
    BoardCommands& board_;
};

}  // namespace tsukimado
