#pragma once
// A headless Board for tests of scripts: the headless platform, a virtual
// clock, a fixed seed, recorded sounds and a scripted player that clicks
// through the real click path (platform input → BoardWindow → Board::Click).
//
// The test's thread is the window thread. GameThread runs in lock step with
// it: at each start and end of a WaitChoice, and at the sleeps of GameThread
// (each Wait slice, each wipe step) the harness takes over, handles
// everything due on the window thread (timers on virtual time, posted input,
// paints) and lets GameThread go on. RunUntil takes over at every sleep;
// RunUntilWaits and RunToEnd only where the window thread has work (while a
// blinking button shows, and every 50th sleep), which is much faster. Either
// way a run is deterministic for a given seed and date (the same in both
// ways), and nothing sleeps real time.
//
// Typical use:
//
//     BoardHarness h;                                   // June 15th, seed 20260615
//     h.player().Click(0xff000, 0x8000);                // next blink wait: click A
//     h.RunScript([](Board& s) {
//         s.AddBlinkButton(270, 264, 0x8000);
//         EXPECT_EQ(s.WaitChoice(0xff000, 0), 0x8000);
//     });
//
//     BoardHarness h({.today = {2027, 1, 7}});
//     h.player().Click(100, 2).Click(0xff000, 0x4000);  // Kingo, then B
//     h.Start(title);                                   // e.g. a TitleScript
//     h.RunUntilWaits(3);                               // back at the invitation
//
// One harness exists at a time (it owns the platform and the current clock).
//
// Whole games: h.player().SetPolicy(...) answers every wait that the queue
// does not, e.g. by clicking the first live button that the mask accepts
// (ScriptedPlayer::FirstAccepted).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "board/Board.h"
#include "board/BoardWindow.h"
#include "script/GameScript.h"
#include "board/testing/RecordingSounds.h"
#include "gfx/GdiTypes.h"
#include "platform/Window.h"
#include "util/Clock.h"

namespace tsukimado::testing {

// A wait as the player sees it when it starts.
struct WaitInfo {
    int number = 0;  // 0 for the first wait of the run
    int mask = 0;
    int timeoutMs = 0;
    std::int64_t startMs = 0;  // virtual time
    std::vector<ButtonInfo> buttons;  // the live entries, in index order
};

// One click at a point of the play area (the last column and row of a
// button are outside it), or one key pressed in the host window.
struct PlayerClick {
    Point point;
    bool right = false;
    int key = 0;  // not 0: this key instead of a click
    int modifiers = 0;
};

// What the player does when a wait starts: clicks, all before the wait's
// first check (several in one slice: the last one counts).
struct PlayerAction {
    std::vector<PlayerClick> clicks;

    static PlayerAction None() { return {}; }
    static PlayerAction At(Point point, bool right = false) { return {{{point, right}}}; }
    static PlayerAction Keys(std::initializer_list<int> keys) {
        PlayerAction action;
        for (int key : keys) action.clicks.push_back({{}, false, key, 0});
        return action;
    }
    PlayerAction& Then(Point point, bool right = false) {
        clicks.push_back({point, right});
        return *this;
    }
    PlayerAction& ThenKey(int key, int modifiers = 0) {
        clicks.push_back({{}, false, key, modifiers});
        return *this;
    }
};

class ScriptedPlayer {
public:
    using Policy = std::function<PlayerAction(const WaitInfo&)>;

    // Queues an answer for the next wait whose mask shares a bit with mask
    // (0: any wait): a click on the centre of the live button with that value
    // (nothing when there is none).
    ScriptedPlayer& Click(int mask, int value, bool right = false);
    // Queues any action.
    ScriptedPlayer& When(int mask, std::function<PlayerAction(const WaitInfo&)> action);
    // Queues doing nothing for the next wait matching mask.
    ScriptedPlayer& Skip(int mask);
    // Answers the waits that the queue does not (default: nothing).
    void SetPolicy(Policy policy) { policy_ = std::move(policy); }

    // A click on the centre of the first live button whose kind the mask
    // accepts; nothing when there is none.
    static PlayerAction FirstAccepted(const WaitInfo& wait);
    // A click on the centre of the live button with that value.
    static PlayerAction OnValue(const WaitInfo& wait, int value, bool right = false);
    static Point Centre(const ButtonInfo& button);

    // Called by the harness on GameThread when a wait starts.
    PlayerAction Answer(const WaitInfo& wait);
    const std::vector<WaitInfo>& Waits() const { return waits_; }
    std::size_t Pending() const { return queue_.size(); }

private:
    struct Entry {
        int mask;
        std::function<PlayerAction(const WaitInfo&)> action;
    };
    std::vector<Entry> queue_;
    Policy policy_;
    std::vector<WaitInfo> waits_;
};

struct HarnessOptions {
    LocalDate today{2026, 6, 15};
    std::uint32_t seed = 20260615;
    int scale = 1;
    bool demo = false;  // the computer plays the human's seat
    RankingScreen ranking{};  // what ShowRanking shows; null: nothing
    StatisticsHook statistics{};  // where RecordMatch counts; null: nowhere
    // The Board's cards, kept by a caller that runs many harnesses one after
    // another (the turns' narrowed copies are made once); null: its own.
    std::shared_ptr<CardSet> cards{};
    // False for runs that never look at the window: it keeps no pixels, so
    // showing the Surface there costs nothing; WindowPicture is then empty
    // and SaveWindowBmp fails. Everything else runs as ever.
    bool windowPixels = true;
    // As BoardConfig::replay and BoardConfig::fastPace.
    bool replay = false;
    bool fastPace = false;
};

class BoardHarness : private BoardListener {
public:
    // The host window (644x426, like the main window) lies at this screen
    // point, the BoardWindow at (2, 24) in it; the pointer starts outside.
    static constexpr Point kHostOrigin{100, 100};
    static constexpr Point kBoardOffset{2, 24};

    explicit BoardHarness(HarnessOptions options = {});
    // Shuts the Board down (if the test did not) and the platform.
    ~BoardHarness();
    BoardHarness(const BoardHarness&) = delete;
    BoardHarness& operator=(const BoardHarness&) = delete;

    Board& board() { return board_; }
    VirtualClock& clock() { return clock_; }
    RecordingSounds& sounds() { return *sounds_; }
    ScriptedPlayer& player() { return player_; }
    BoardWindow& window() { return window_; }
    Window& host();

    // Starts GameThread with the script of factory (null: none).
    void Start(std::function<std::unique_ptr<GameScript>(BoardCommands&)> factory = {});
    // Starts body as a script and runs it to its end; false when it did not
    // end within maxVirtualMs.
    bool RunScript(std::function<void(Board&)> body, std::int64_t maxVirtualMs = 3'600'000);
    // Serves GameThread until done() holds, the thread ends or maxVirtualMs
    // of virtual time pass; returns done(). done() is checked at each step,
    // while GameThread is held there (so it may read what GameThread
    // wrote); when it holds, GameThread stays held until the next Run call.
    bool RunUntil(const std::function<bool()>& done, std::int64_t maxVirtualMs = 3'600'000);
    // Until n more waits have started (the last one is then blocked at its
    // start, its clicks delivered, before its first slice).
    bool RunUntilWaits(int n, std::int64_t maxVirtualMs = 3'600'000);
    bool RunToEnd(std::int64_t maxVirtualMs = 3'600'000);
    bool ThreadEnded() const;
    // Board::ShutDown as the main window's close sequence calls it.
    void ShutDown();
    // What escaped the script started by RunScript (empty when nothing).
    const std::string& ScriptFailure() const { return failure_; }

    // Read while GameThread is held at a step or has ended:
    // every sleep of GameThread in ms (Wait slices, wipe steps), in order;
    struct TextCall {
        int x, y;
        std::string text;
        int colour;
        bool small;
        friend bool operator==(const TextCall&, const TextCall&) = default;
    };
    struct CardCall {
        int x, y, index;
        bool inverted, flip;
        friend bool operator==(const CardCall&, const CardCall&) = default;
    };
    const std::vector<int>& GameSleeps() const { return sleeps_; }
    // every text drawn, in order;
    const std::vector<TextCall>& Texts() const { return texts_; }
    // every card drawn or turned, in order.
    const std::vector<CardCall>& Cards() const { return cards_; }
    void ClearLogs() {
        sleeps_.clear();
        texts_.clear();
        cards_.clear();
    }

    // --- window thread helpers (the test's thread) ---
    // Input through the platform, then everything due is handled.
    void Click(Point board, bool right = false);
    // A key to the host window (which hands it to Board::Key).
    void Key(int key, int modifiers = 0);
    void MovePointer(Point board);
    void Pump();
    Point BoardToScreen(Point board) const;

    // Pictures, 0x00BBGGRR per pixel, row by row.
    std::vector<COLORREF> SurfacePicture(const Rect& r);
    std::vector<COLORREF> WindowPicture(const Rect& r);  // the BoardWindow's part of the front buffer; empty without one
    // The BoardWindow's picture as a .bmp file, and as PNG through convert.
    bool SaveWindowBmp(const std::string& path);
    bool SaveWindowPng(const std::string& path);

private:
    class Host;
    struct Step;

    void OnWaitChoiceStarted(int mask, int timeoutMs) override;
    void OnDrawText(int x, int y, std::string_view text, int colour, bool small) override;
    void OnPointerNudged() override;
    void OnDrawCard(int x, int y, int index, bool inverted, bool flip) override;
    bool Run(const std::function<bool()>& done, std::int64_t maxVirtualMs, bool everySleep);
    static void SleepObserver(void* self, int ms);
    void OnSleep(int ms);
    // GameThread: hands a step to the window thread and waits for its end.
    void Handshake(std::vector<PlayerClick> clicks, bool wait);
    // At destruction: a thread that did not end is parked for good and the
    // test fails (see ReportHarnessFailure).
    void GiveUpAnUnendedThread();

    VirtualClock clock_;
    std::unique_ptr<Host> host_;
    BoardWindow window_;
    RecordingSounds* sounds_ = nullptr;
    ScriptedPlayer player_;
    Board board_;
    std::shared_ptr<Step> step_;
    int waits_served_ = 0;  // window thread only
    std::string failure_;
    std::vector<int> sleeps_;
    std::vector<TextCall> texts_;
    std::vector<CardCall> cards_;
    bool shut_down_ = false;
    bool started_ = false;
};

// Defined by a test program (tests/HarnessFailure.cpp) to fail the running
// test; weak, so that tools and benchmarks link without it.
void ReportHarnessFailure(const std::string& what) __attribute__((weak));

}  // namespace tsukimado::testing
