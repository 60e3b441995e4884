#pragma once
// The model of the 640x400 play area. It keeps the one authoritative picture
// (the Surface), the image sets, fonts and colours the scripts draw with, the
// buttons and the last click, the blinking buttons, and the two threads'
// shared flags. Scripts call its commands on GameThread (through
// GameScript); each drawing command changes the Surface and copies the
// changed rectangle to the BoardWindow at once. The window thread calls
// Initialise, StartGameThread, ShutDown and the handlers (Paint, Click,
// Timer, MouseMove, ChooseCursor).
//
// The main window: a BoardWindow (board/BoardWindow.h) created as its child
// at (2, 24), 640x400; Initialise(&boardWindow) and StartGameThread() in its
// initialisation; ChooseCursor from its cursor requests; ShutDown in its
// close sequence. GameMode() tells the help button the current game.
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "board/AdviceBox.h"
#include "board/BoardSounds.h"
#include "board/ButtonTable.h"
#include "board/CardSet.h"
#include "board/GameThread.h"
#include "board/DemoPlayer.h"
#include "board/KeyboardFocus.h"
#include "board/Narrator.h"
#include "board/SavedAreaStack.h"
#include "gfx/DibImage.h"
#include "gfx/GdiObjects.h"
#include "gfx/GdiTypes.h"
#include "script/BoardCommands.h"
#include "script/ButtonKinds.h"
#include "script/GameScript.h"
#include "util/Clock.h"

namespace tsukimado {

class Board;
class Cursor;
class Window;

constexpr int kBlinkSize = 32;
constexpr int kBlinkTimer = 1;
constexpr int kBlinkPeriodMs = 500;
constexpr COLORREF kMagenta = 0xFF00FF;

// Hooks for the test harness; called on GameThread.
class BoardListener {
public:
    virtual ~BoardListener() = default;
    // After WaitChoice has cleared the pressed record, before its first slice.
    virtual void OnWaitChoiceStarted(int /*mask*/, int /*timeoutMs*/) {}
    // After WaitChoice has moved the pointer to where it is (at its start and
    // at its end).
    virtual void OnPointerNudged() {}
    // Each card shown by DrawCard, DrawCardInverted (flip: 0) and by the
    // flips (flip: 1), before it is drawn.
    virtual void OnDrawCard(int /*x*/, int /*y*/, int /*index*/, bool /*inverted*/, bool /*flip*/) {}
    // Each DrawText (small: DrawSmallText) with a valid colour, as drawn.
    virtual void OnDrawText(int /*x*/, int /*y*/, std::string_view /*text*/, int /*colour*/, bool /*small*/) {}
};

struct BoardConfig {
    // Null: the real sound slots, loaded from soundDirectory.
    std::unique_ptr<BoardSounds> sounds;
    std::string soundDirectory;
    // The game generator's seed; none: the wall clock's time.
    std::optional<std::uint32_t> seed;
    // The generator moves only for the scripts' own draws, not with the
    // pointer or the waits' slices: the same seed and the same answers play
    // the same match however long each answer took.
    bool replay = false;
    // The pace at start (see SetFastPace).
    bool fastPace = false;
    // The computer plays the human's seat (DemoPlayer); no ranking is shown
    // or written.
    bool demo = false;
    // Makes the script GameThread runs (the title screen); null: none.
    std::function<std::unique_ptr<GameScript>(BoardCommands&)> script;
    // What ShowRanking shows; null: nothing.
    RankingScreen ranking;
    // Where RecordMatch counts; null: nowhere.
    StatisticsHook statistics;
    // The cards to draw, shared with other Boards of the process; null: the
    // Board cuts its own.
    std::shared_ptr<CardSet> cards;
};

class Board : public BoardCommands {
public:
    Board();
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // --- window thread ---------------------------------------------------
    void Initialise(Window* window, BoardConfig config = {});
    void StartGameThread();
    // Inactive at once, sounds unloaded, a pause of 1000 ms, then the abort
    // request and at most 50 checks 100 ms apart for GameThread's end. A
    // thread that has not ended is abandoned with its script.
    void ShutDown();
    // The display connection is broken: inactive at once, sounds unloaded,
    // GameThread asked to end and given up to 2 s of real time (one that met
    // the broken connection itself already waits for the process's end).
    // The process ends right after.
    void StopForLostDisplay();
    // The first step of the close sequence: from now on the window-thread
    // handlers (paint, clicks, blink ticks, cursor) leave the Board alone.
    void Deactivate() { active_.store(false, std::memory_order_release); }
    void Paint(CDC& dc);
    // A mouse click on the play area.
    void Click(Point client);
    // The click path itself, also taken by the keys: the button under the
    // point becomes the pressed record, with the click sound.
    void PressAt(Point client);
    // A key pressed in the main window (see KeyboardFocus; H asks for a
    // hint); true when it meant something at the current wait.
    bool Key(int key, int modifiers);
    // The hint of the prompt now open: the focus ring on the best answer,
    // the chances of each answer in the advice box; at no prompt of the
    // human, a line that says so. Changes nothing the game sees.
    void ShowHint();
    const AdviceBox& Advice() const { return advice_; }
    void Timer(int id);
    void MouseMove();
    // The player's pace, any thread; the next wait takes it up. In the fast
    // one a click or Space on the play area ends the notice or animation
    // under way (see BoardCommands).
    void SetFastPace(bool fast);
    bool FastPace() const { return fast_.load(std::memory_order_acquire); }
    // The cursor for the pointer over `under` with that hit-test code; false
    // (leave it to the system) only while inactive.
    bool ChooseCursor(const Window& under, int hitCode);

    // --- commands (GameThread) -------------------------------------------
    void DrawShape(int x1, int y1, int x2, int y2, int colour, int shape) override;
    void DrawShapeWH(int x, int y, int w, int h, int colour, int shape) override;
    void DrawBitmap(int id, int x, int y, int w, int h, int sx, int sy, int colourKey) override;
    void DrawImage(DibImage& image, int x, int y, int w, int h, int sx, int sy) override;
    void SetBackground(int id) override;
    void RestoreBackground(int x1, int y1, int x2, int y2) override;
    void RestoreBackgroundWH(int x, int y, int w, int h) override;
    int SaveArea(int x, int y, int w, int h) override;
    void RestoreArea() override;
    void DropSavedAreas() override;
    void HoldScreen() override;
    void ReleaseScreen(int left, int top, int right, int bottom) override;
    void DrawCard(int x, int y, int index) override;
    void DrawCardInverted(int x, int y, int index) override;
    void FlipCard(int x, int y, int index, int clear) override;
    void FlipCardInverted(int x, int y, int index, int clear) override;
    void DrawPlayerMark(int x, int y, int index) override;
    void DrawChipBar(int x, int y, int index) override;
    void DrawArrowButton(int x, int y, int index) override;
    void DrawCallLabel(int x, int y, int index) override;
    void ShowPositionMarker(int position) override;
    void SlidePanelOut() override;
    void SlidePanelIn() override;
    void WipeScreen() override;
    void DrawText(int x, int y, std::string_view text, int colour) override;
    void DrawSmallText(int x, int y, std::string_view text, int colour) override;

    int AddButton(int x, int y, int w, int h, int value, int kind) override;
    int AddCardButton(int x, int y, int value, int index) override;
    void RemoveCardButtons(int value) override;
    void AddBlinkButtons(std::span<const BlinkButton> buttons) override;
    void RemoveBlinkButtons(int bits) override;
    void RemoveAllButtons() override;
    void RemoveButtonsByValue(int value) override;
    void RemoveButtonsByKind(int kind) override;
    int WaitChoice(int mask, int timeoutMs) override;
    void Wait(int ms) override;
    int WaitNotice(int mask, int timeoutMs) override;
    void BeginAnimation() override { ++animation_depth_; }
    void EndAnimation() override;
    bool AnimationSkipped() const override;
    int PacedMs(int ms) const override { return FastPace() ? ms / 3 : ms; }

    void PlaySound(int slot, int mode) override;
    void StopSound(int slot) override;
    void ShowRanking(int won, int first, int second, int game) override;
    void RecordMatch(const MatchSummary& match) override;
    bool ComputerPlaysHuman() const override { return demo_; }
    void SuggestChoice(int value) override;
    void OfferHint(HintSource source) override;
    void ShowCoachWord(const std::vector<std::string>& lines) override;
    bool CoachOn() const override { return coach_.load(std::memory_order_acquire); }
    bool StrongOpponents() const override { return strong_.load(std::memory_order_acquire); }
    // Player's choices, any thread: the coach's word after each settlement,
    // and computer seats that play by the odds.
    void SetCoach(bool on) { coach_.store(on, std::memory_order_release); }
    void SetStrongOpponents(bool on) { strong_.store(on, std::memory_order_release); }
    void AbortCheck() override;
    void SetGameMode(int mode, int subPage) override;
    void Say(std::string_view line) override { narrator_.Line(line); }
    void Ask(std::string_view question) override { narrator_.Ask(question); }
    void NameAnswer(int value, std::string_view text) override { narrator_.NameAnswer(value, text); }
    void SetSpokenScoreboard(std::string_view text) override { narrator_.SetScoreboard(text); }

    void FillRect(int x, int y, int w, int h, int colour) override;
    void DrawFontText(const FontSpec& font, int x, int y, std::string_view text, COLORREF colour) override;
    void DrawFontTextBox(const FontSpec& font, const Rect& box, unsigned format, std::string_view text,
                         int colour) override;
    void ShowTransientText(const FontSpec& font, int x, int y, std::string_view text, COLORREF colour) override;
    COLORREF PicturePixel(int x, int y) override;

    // --- state -------------------------------------------------------------
    bool IsActive() const { return active_.load(std::memory_order_acquire); }
    bool IsChoosing() const { return choosing_.load(std::memory_order_acquire); }
    // The mask of the current (or last) WaitChoice.
    // The game generator's seed of this run.
    std::uint32_t Seed() const { return seed_; }
    int WaitMask() const { return wait_mask_.load(std::memory_order_acquire); }
    const KeyboardFocus& Focus() const { return focus_; }
    // What is spoken (off until the player turns speech on). Any thread.
    Narrator& Speech() { return narrator_; }
    // The current wait's suggested answer (0: none); see SuggestChoice.
    int Suggestion() const { return suggestion_.load(std::memory_order_acquire); }
    bool IsHeld() const { return hold_.load(std::memory_order_acquire); }
    bool AbortRequested() const { return abort_.load(std::memory_order_acquire); }
    int GameMode() const { return game_mode_.load(std::memory_order_acquire); }
    int GameSubPage() const { return game_sub_page_.load(std::memory_order_acquire); }

    // The one picture of the play area, 640x400 at 24 bits.
    DibImage& Surface() { return surface_; }
    // A device context of the BoardWindow (null without one). Any thread.
    std::unique_ptr<CDC> WindowDC();
    // Copies a Surface rectangle to the window (nothing when empty).
    void ShowRect(int x, int y, int w, int h);
    // The same for several, through one device context.
    void ShowRects(const std::vector<Rect>& rects);
    CFont& LargeFont() { return large_font_; }
    CFont& SmallFont() { return small_font_; }
    // Colour of a colour-table index; black for one outside 0 to 15.
    COLORREF Colour(int index) const;
    const ButtonTable& Buttons() const { return buttons_; }
    ButtonInfo Pressed() const { return pressed_.Read(); }
    int BlinkSlotIndex(int slot) const;
    // The end of a wait (value: the answer, when answered).
    void EndChoice(int value, bool answered);
    int BlinkPhase() const { return blink_phase_.load(std::memory_order_acquire); }
    // Between an answered choice and the next wait the shown blinking
    // buttons stand still (they take no click then): the answer's button
    // lit, the others hidden, what lay under them shown.
    bool BlinkHeld() const { return blink_held_.load(std::memory_order_acquire); }
    int SavedDepth() const { return saved_.Depth(); }
    Window* BoardWindow() const { return window_; }
    const Cursor* HandCursor() const { return hand_cursor_; }
    GameThread* Thread() const { return thread_.get(); }
    GameScript* Script() const {
        std::lock_guard<std::mutex> lock(script_mutex_);
        return script_.get();
    }
    // Whether ShutDown left GameThread running (abandoned with its script):
    // the Board must then live on as long as the thread (BoardOwner).
    bool ThreadAbandoned() const { return abandoned_; }
    // GameThread: whether a failure of the running script now gives way to a
    // fresh script (it has had a choice answered, so a match was under way,
    // and no close has asked the thread to end).
    bool ReplacesFailedScript() const { return answered_ && make_script_ != nullptr && !AbortRequested(); }
    // Replaces the script factory of the configuration (before StartGameThread).
    void SetScriptFactory(std::function<std::unique_ptr<GameScript>(BoardCommands&)> factory) {
        make_script_ = std::move(factory);
    }
    void SetListener(BoardListener* listener) { listener_.store(listener, std::memory_order_release); }

    // Asks GameThread to end at its next abort point (shut-down step 4).
    void RequestAbort();

private:
    struct BlinkSlot {
        std::atomic<int> index{-1};
        std::atomic<int> x{0}, y{0};  // where the button shows
        DibImage background;          // what lies under it
    };

    // The answered look of the shown blinking buttons, and back to live.
    void ShowAnswered(int answer);
    void ReleaseAnswered();
    // Pastes one of the slot's two pictures at its button and shows it.
    void PasteBlinkSlot(int slot, DibImage& image);
    void LoadCursors();
    void CutImages();
    bool TileBackground(int x1, int y1, int x2, int y2);  // Surface only
    void DrawCardFrom(DibImage* set, int x, int y, int index, bool inverted);
    void Flip(int x, int y, int index, int clear, bool inverted);
    void PasteAndShow(DibImage& image, int x, int y, int w, int h);
    void Text(CFont& font, int x, int y, std::string_view text, int colour, bool small);
    // Draws the text into the Surface and shows where it lies.
    void TextOnSurface(CFont& font, int x, int y, std::string_view text, COLORREF colour);
    void DrawShapeOn(CDC& dc, int x1, int y1, int x2, int y2, int colour, int shape);
    void Nudge();
    int WaitFor(int mask, int timeoutMs, bool notice);
    // The end of a step the player may cut short: an animation, a lone Wait
    // or a notice; a skip asked for during it is spent.
    void EndStep();
    // A click or Space: in the fast pace, ends what is under way unless the
    // game waits for a decision.
    void RequestSkip();
    // Shows a rectangle of what texts and shapes drew, held screen or not.
    void ShowUnheld(int x, int y, int w, int h);
    // GameThread: runs the script. A script that fails after an answered
    // choice has ended a match: the failure is named on standard error and
    // a fresh script (the title) takes over. One that fails before any
    // answer ends the thread through GameThread's failure path.
    void ThreadProcedure();
    // GameThread: clears what a failed script left behind (sounds, buttons,
    // blinking, saved areas, the hold) and puts a fresh script in its place.
    void ReplaceFailedScript();
    // The link to the window cut, for a thread that is left running: under
    // window_mutex_, which GameThread holds while it uses the window.
    void DetachWindow();
    template <typename UseWindow>
    void WithWindow(UseWindow&& use);
    std::unique_ptr<GameScript> TakeScript();
    // An abort request that AbortCheck would act on.
    bool AbortPending() const;

    Window* window_ = nullptr;
    std::atomic<bool> active_{false};
    std::atomic<bool> choosing_{false};
    std::atomic<int> wait_mask_{0};
    std::uint32_t seed_ = 0;
    std::atomic<bool> abort_{false};
    std::atomic<bool> hold_{false};
    const Cursor* hand_cursor_ = nullptr;
    std::unique_ptr<Cursor> own_hand_cursor_;

    std::shared_ptr<CardSet> cards_;
    std::array<DibImage, 4> coins_;
    std::array<DibImage, 2> chip_bars_;
    std::array<DibImage, 2> arrows_;
    DibImage marker_;
    DibImage panel_;  // the side panel, slid out and in
    std::array<DibImage, 2> call_labels_;
    std::array<DibImage, 6> blink_images_;

    DibImage surface_;
    SavedAreaStack saved_;
    CFont large_font_;
    CFont small_font_;
    std::thread::id ui_thread_;
    mutable std::mutex script_mutex_;  // guards script_: GameThread replaces a failed one
    std::unique_ptr<GameScript> script_;
    std::unique_ptr<GameThread> thread_;
    bool abandoned_ = false;  // window thread
    bool answered_ = false;   // GameThread: the running script's choice was answered
    std::mutex window_mutex_;
    std::atomic<bool> detached_{false};
    std::array<COLORREF, 16> colours_{};
    std::array<CPen, 16> pens_;
    DibImage texture_;
    ButtonTable buttons_;
    SharedButton pressed_;
    // Ends GameThread's sleep at once on a click or an abort request.
    Wakeup wake_;
    std::array<BlinkSlot, 6> blink_;
    std::atomic<int> blink_phase_{0};
    std::atomic<bool> blink_held_{false};
    // Serialises the blink tick against adding and removing blinking buttons,
    // so that a tick never draws a button that has just been taken away.
    std::mutex blink_mutex_;
    std::atomic<int> game_mode_{10};
    std::atomic<int> game_sub_page_{0};
    std::unique_ptr<BoardSounds> sounds_;
    std::function<std::unique_ptr<GameScript>(BoardCommands&)> make_script_;
    RankingScreen ranking_;
    StatisticsHook statistics_;
    std::atomic<BoardListener*> listener_{nullptr};
    KeyboardFocus focus_{*this};  // window thread
    AdviceBox advice_{*this};     // window thread
    std::mutex hint_mutex_;
    HintSource hint_;
    std::atomic<bool> coach_{false};
    std::atomic<bool> strong_{false};
    Narrator narrator_;
    bool demo_ = false;
    std::atomic<int> suggestion_{0};
    bool replay_ = false;
    std::atomic<bool> fast_{false};
    std::atomic<bool> skip_{false};
    std::atomic<bool> notice_{false};  // a notice, not a decision, is waited for
    int animation_depth_ = 0;          // GameThread
    DemoPlayer demo_player_{*this};  // window thread
};

// Holds a Board on the heap. A Board whose GameThread was abandoned at
// shut-down is not destroyed with its holder: the thread's script still
// reaches it, so it stays, reachable, to the end of the process.
class BoardOwner {
public:
    BoardOwner() : board_(std::make_unique<Board>()) {}
    ~BoardOwner();
    BoardOwner(const BoardOwner&) = delete;
    BoardOwner& operator=(const BoardOwner&) = delete;

    Board& operator*() const { return *board_; }
    Board* operator->() const { return board_.get(); }
    Board* get() const { return board_.get(); }

private:
    std::unique_ptr<Board> board_;
};

}  // namespace tsukimado
