#include "board/testing/BoardHarness.h"

#include <spawn.h>
#include <sys/wait.h>

#include <condition_variable>
#include <chrono>
#include <cstdio>
#include <exception>
#include <mutex>

#include "board/GameThread.h"
#include "gfx/DibImage.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "res/EmbeddedResources.h"
#include "util/GameRandom.h"

// POSIX leaves it to the program to declare this; posix_spawnp below passes it on.
extern char** environ;

namespace tsukimado::testing {

// --- ScriptedPlayer ------------------------------------------------------------

Point ScriptedPlayer::Centre(const ButtonInfo& button) {
    // The hit area is left..right-1 by top..bottom-1.
    return {button.rect.left + (button.rect.right - button.rect.left - 1) / 2,
            button.rect.top + (button.rect.bottom - button.rect.top - 1) / 2};
}

// Goes by the value alone, whether or not the wait's mask accepts that button's kind; with no such
// button nothing is clicked.
PlayerAction ScriptedPlayer::OnValue(const WaitInfo& wait, int value, bool right) {
    for (const ButtonInfo& b : wait.buttons)
        if (b.value == value) return PlayerAction::At(Centre(b), right);
    return PlayerAction::None();
}

PlayerAction ScriptedPlayer::FirstAccepted(const WaitInfo& wait) {
    for (const ButtonInfo& b : wait.buttons)
        if (b.kind & wait.mask) return PlayerAction::At(Centre(b));
    return PlayerAction::None();
}

ScriptedPlayer& ScriptedPlayer::Click(int mask, int value, bool right) {
    return When(mask, [value, right](const WaitInfo& wait) { return OnValue(wait, value, right); });
}

ScriptedPlayer& ScriptedPlayer::When(int mask, std::function<PlayerAction(const WaitInfo&)> action) {
    queue_.push_back({mask, std::move(action)});
    return *this;
}

ScriptedPlayer& ScriptedPlayer::Skip(int mask) {
    return When(mask, [](const WaitInfo&) { return PlayerAction::None(); });
}

// Only the front of the queue is looked at. If its mask shares no bit with the wait's, it stays
// queued and the policy answers: an entry for mask 100 (0x64) is passed over at a wait for
// 0xff000. A queued mask of 0 fits any wait.
PlayerAction ScriptedPlayer::Answer(const WaitInfo& wait) {
    waits_.push_back(wait);
    if (!queue_.empty() && (queue_.front().mask == 0 || (queue_.front().mask & wait.mask))) {
        // Taken off the queue before it runs, so the action may itself queue further answers.
        auto action = std::move(queue_.front().action);
        queue_.erase(queue_.begin());
        return action(wait);
    }
    return policy_ ? policy_(wait) : PlayerAction::None();
}

// --- lock step --------------------------------------------------------------------

struct BoardHarness::Step {
    std::mutex mutex;
    std::condition_variable cv;
    // Written under the mutex; atomic so that a look from outside it is safe.
    std::atomic<bool> pending{false};  // GameThread waits for the window thread
    bool served = false;   // its clicks are delivered
    bool wait = false;     // the step is the start of a WaitChoice
    std::vector<PlayerClick> clicks;
    std::atomic<bool> ended{false};    // the script has ended
    bool shutting = false;
    // Once the close has asked the thread to stop, it runs freely to its
    // next abort point; once the harness gives it up, it is parked at its
    // next step for the rest of the process, so that it never touches the
    // harness again.
    bool released = false;
    bool orphaned = false;
    bool parked = false;
    // Stored by WatchedScript before the script proper starts; OnSleep compares against it to tell
    // which thread is sleeping.
    std::atomic<std::thread::id> game_thread{};
    std::atomic<bool> every_sleep{true};  // else only where the window thread has work
    int quiet_sleeps = 0;                 // GameThread only
};

// Like the main window: cursor requests go to the Board.
class BoardHarness::Host : public Window {
public:
    explicit Host(Board& board) : board_(board) {}

protected:
    bool OnSetCursor(Window& under, int hitCode) override { return board_.ChooseCursor(under, hitCode); }
    void OnKeyDown(int key, int modifiers) override { board_.Key(key, modifiers); }

private:
    Board& board_;
};

namespace {

// Tells the harness when the script has ended, however it ends.
class WatchedScript : public GameScript {
public:
    WatchedScript(Board& board, std::unique_ptr<GameScript> inner, std::shared_ptr<void> keep,
                  std::atomic<std::thread::id>* id, std::function<void()> ended)
        : GameScript(board), board_(board), inner_(std::move(inner)), keep_(std::move(keep)), id_(id),
          ended_(std::move(ended)) {}
    void Run() override {
        id_->store(std::this_thread::get_id());
        try {
            if (inner_) inner_->Run();
        } catch (const GameThreadAbort&) {
            ended_();
            throw;
        } catch (...) {
            // A fresh script takes over from one that failed in a match.
            if (!board_.ReplacesFailedScript()) ended_();
            throw;
        }
        ended_();
    }
    void OnStop() override {
        if (inner_) inner_->OnStop();
    }

private:
    Board& board_;
    std::unique_ptr<GameScript> inner_;
    // Holds the Step that id_ points into, so that the pointer stays valid for as long as this
    // script exists.
    std::shared_ptr<void> keep_;
    std::atomic<std::thread::id>* id_;
    std::function<void()> ended_;
};

class BodyScript : public GameScript {
public:
    BodyScript(Board& board, std::function<void(Board&)> body, std::string* failure)
        : GameScript(board), board_(board), body_(std::move(body)), failure_(failure) {}
    void Run() override {
        try {
            body_(board_);
        } catch (const GameThreadAbort&) {
            // An abort is a normal way to end, so it leaves no failure text. Each handler throws
            // again, because the thread procedure has to see the exception.
            throw;
        } catch (const std::exception& e) {
            *failure_ = e.what();
            throw;
        } catch (...) {
            *failure_ = "unknown failure";
            throw;
        }
    }

private:
    Board& board_;
    std::function<void(Board&)> body_;
    std::string* failure_;
};

}  // namespace

BoardHarness::BoardHarness(HarnessOptions options)
    : clock_(options.today), host_(std::make_unique<Host>(board_)), window_(&board_), step_(std::make_shared<Step>()) {
    SetCurrentClock(&clock_);
    RegisterEmbeddedResources();
    PlatformOptions platform;
    platform.backend = PlatformBackend::Headless;
    platform.scale = options.scale;
    platform.headless_screen = false;  // the pictures are read from the front buffer
    platform.headless_pixels = options.windowPixels;
    InitPlatform(platform);
    host_->CreateTopLevel({kHostOrigin.x, kHostOrigin.y, kHostOrigin.x + 644, kHostOrigin.y + 426});
    host_->Show();
    window_.CreateChild(*host_, {kBoardOffset.x, kBoardOffset.y, kBoardOffset.x + kBoardWidth,
                                 kBoardOffset.y + kBoardHeight});
    auto sounds = std::make_unique<RecordingSounds>();
    sounds_ = sounds.get();
    BoardConfig config;
    config.sounds = std::move(sounds);
    config.demo = options.demo;
    config.seed = options.seed;
    config.replay = options.replay;
    config.fastPace = options.fastPace;
    config.ranking = std::move(options.ranking);
    config.statistics = std::move(options.statistics);
    config.cards = std::move(options.cards);
    board_.Initialise(&window_, std::move(config));
    board_.SetListener(this);
    clock_.SetSleepObserver(&BoardHarness::SleepObserver, this);
    Pump();
}

BoardHarness::~BoardHarness() {
    if (!shut_down_) ShutDown();
    if (started_) GiveUpAnUnendedThread();
    clock_.SetSleepObserver(nullptr, nullptr);
    board_.SetListener(nullptr);
    window_.Destroy();
    host_->Destroy();
    ShutdownPlatform();
    SetCurrentClock(nullptr);
}

void BoardHarness::GiveUpAnUnendedThread() {
    std::unique_lock<std::mutex> lock(step_->mutex);
    if (step_->ended) return;
    step_->orphaned = true;
    step_->cv.notify_all();
    // A thread still running reaches its next step (or its end) in a moment.
    const bool parked = step_->cv.wait_for(lock, std::chrono::seconds(10), [&] { return step_->parked || step_->ended; });
    if (step_->ended) return;
    lock.unlock();
    const std::string what = parked ? "the game thread did not end at the close; it stays parked"
                                    : "the game thread did not end at the close and runs on without a step";
    if (ReportHarnessFailure)
        ReportHarnessFailure(what);
    else
        std::fprintf(stderr, "BoardHarness: %s\n", what.c_str());
}

Window& BoardHarness::host() { return *host_; }

void BoardHarness::Start(std::function<std::unique_ptr<GameScript>(BoardCommands&)> factory) {
    // Shared with the script, which may outlive the harness when abandoned.
    std::shared_ptr<Step> step = step_;
    std::atomic<std::thread::id>* id = &step->game_thread;
    auto ended = [step] {
        std::lock_guard<std::mutex> lock(step->mutex);
        step->ended = true;
        step->cv.notify_all();
    };
    Board* board = &board_;
    board_.SetScriptFactory([factory, ended, id, step, board](BoardCommands& commands) -> std::unique_ptr<GameScript> {
        std::unique_ptr<GameScript> inner = factory ? factory(commands) : nullptr;
        return std::make_unique<WatchedScript>(*board, std::move(inner), step, id, ended);
    });
    started_ = true;
    board_.StartGameThread();
}

bool BoardHarness::RunScript(std::function<void(Board&)> body, std::int64_t maxVirtualMs) {
    std::string* failure = &failure_;
    Board* board = &board_;
    Start([body, failure, board](BoardCommands&) { return std::make_unique<BodyScript>(*board, body, failure); });
    return RunToEnd(maxVirtualMs);
}

bool BoardHarness::ThreadEnded() const {
    std::lock_guard<std::mutex> lock(step_->mutex);
    return step_->ended;
}

// Stops GameThread at each of its sleeps, so done is tested far more often than in the other two
// ways to run, which let quiet sleeps pass.
bool BoardHarness::RunUntil(const std::function<bool()>& done, std::int64_t maxVirtualMs) {
    return Run(done, maxVirtualMs, true);
}

// Each round waits until GameThread is held or has ended, serves the step if that is still to be
// done, tests done and the limit, then releases GameThread. The limit counts virtual time: with a
// start at 5000 and a limit of 1000 it gives up at the first step later than 6000. Without a
// thread it only reports done().
bool BoardHarness::Run(const std::function<bool()>& done, std::int64_t maxVirtualMs, bool everySleep) {
    step_->every_sleep.store(everySleep);
    const std::int64_t start = clock_.NowMs();
    GameThread* thread = board_.Thread();
    if (!thread) return done();
    for (;;) {
        std::unique_lock<std::mutex> lock(step_->mutex);
        // The 200 ms are real time. The timeout is there for a thread that ends without
        // WatchedScript reporting it, since nothing would then wake this wait.
        while (!step_->cv.wait_for(lock, std::chrono::milliseconds(200),
                                   [&] { return step_->pending || step_->ended; })) {
            if (thread->Ended()) break;  // ended outside the watched script
        }
        if (!step_->pending) {
            // Ended: let the thread finish and show what it left.
            lock.unlock();
            thread->AwaitEnd(10'000);
            Pump();
            return done();
        }
        // GameThread is held here, so done() may look at what it wrote.
        if (!step_->served) {
            // Everything is taken out under the lock and delivered without it, because window code
            // that sleeps enters OnSleep, which locks the same mutex.
            std::vector<PlayerClick> clicks = std::move(step_->clicks);
            step_->clicks.clear();
            step_->served = true;
            const bool wait = step_->wait;
            lock.unlock();
            for (const PlayerClick& c : clicks) {
                if (c.key) Key(c.key, c.modifiers);
                else Click(c.point, c.right);
            }
            Pump();
            // Counted only after the clicks have been handled, so RunUntilWaits stops with the
            // answer delivered but the script not yet released.
            if (wait) ++waits_served_;
        } else {
            lock.unlock();
        }
        // Called with the mutex free, as ThreadEnded locks it. Both returns here leave pending and
        // served set: GameThread stays held between two runs, and the next Run skips the delivery,
        // tests its own condition and only then releases it.
        if (done()) return true;
        if (clock_.NowMs() - start > maxVirtualMs) return false;
        lock.lock();
        step_->pending = false;
        step_->served = false;
        step_->cv.notify_all();
    }
}

// Counts from the waits already served: after 3 of them, n = 2 stops at the fifth. If the script
// ends sooner, the result is false.
bool BoardHarness::RunUntilWaits(int n, std::int64_t maxVirtualMs) {
    const int target = waits_served_ + n;
    return Run([this, target] { return waits_served_ >= target; }, maxVirtualMs, false);
}

bool BoardHarness::RunToEnd(std::int64_t maxVirtualMs) {
    return Run([this] { return ThreadEnded(); }, maxVirtualMs, false);
}

void BoardHarness::ShutDown() {
    if (shut_down_) return;
    shut_down_ = true;
    {
        // Has to be set before the board shuts down, or the sleeps in there would release nothing.
        std::lock_guard<std::mutex> lock(step_->mutex);
        step_->shutting = true;
    }
    board_.ShutDown();
    Pump();
}

void BoardHarness::OnWaitChoiceStarted(int mask, int timeoutMs) {
    WaitInfo wait;
    wait.mask = mask;
    wait.timeoutMs = timeoutMs;
    wait.startMs = clock_.NowMs();
    for (int i = 0; i < ButtonTable::kSize; ++i) {
        ButtonInfo info = board_.Buttons().Get(i);
        // Keeps the live buttons of other kinds as well, so a player can see more than the wait
        // accepts.
        if (info.kind != 0) wait.buttons.push_back(info);
    }
    // Read before Answer records this wait, so the first one has number 0.
    wait.number = static_cast<int>(player_.Waits().size());
    PlayerAction action = player_.Answer(wait);
    Handshake(std::move(action.clicks), true);
}

void BoardHarness::OnPointerNudged() {
    // The pointer move that the nudge posts is handled now, at the same
    // point of every run, so that its draw from the generator is too.
    if (!board_.IsChoosing()) Handshake({}, false);
}

void BoardHarness::SleepObserver(void* self, int ms) { static_cast<BoardHarness*>(self)->OnSleep(ms); }

void BoardHarness::OnDrawText(int x, int y, std::string_view text, int colour, bool small) {
    texts_.push_back({x, y, std::string(text), colour, small});
}

void BoardHarness::OnDrawCard(int x, int y, int index, bool inverted, bool flip) {
    cards_.push_back({x, y, index, inverted, flip});
}

void BoardHarness::OnSleep(int ms) {
    if (std::this_thread::get_id() == step_->game_thread.load()) {
        sleeps_.push_back(ms);
        // While a blinking button shows, the window thread takes over
        // whenever it has something to do (a takeover with nothing due
        // changes nothing); otherwise whenever a timer is due (the demo's
        // presses, which a takeover at the start of a wait, before its
        // buttons are live, would never see). It also takes over now and
        // then to check its limits.
        bool blinking = false;
        for (int s = 0; s < 6; ++s) blinking |= board_.BlinkSlotIndex(s) != -1;
        const bool every = step_->every_sleep.load();
        if (every || blinking || headless::TimerDue()) {
            step_->quiet_sleeps = 0;
            if (every || !blinking || headless::WorkDue()) Handshake({}, false);
        } else if (++step_->quiet_sleeps >= 50) {
            step_->quiet_sleeps = 0;
            Handshake({}, false);
        }
        return;
    }
    // The window thread sleeps only while shutting down; once the abort is
    // requested each of its polls lets GameThread take one step.
    std::lock_guard<std::mutex> lock(step_->mutex);
    if (step_->shutting && board_.AbortRequested()) {
        step_->released = true;
        step_->pending = false;
        step_->served = false;
        step_->cv.notify_all();
    }
}

void BoardHarness::Handshake(std::vector<PlayerClick> clicks, bool wait) {
    // The step outlives the harness: once the thread is orphaned, nothing
    // here may reach the harness itself.
    const std::shared_ptr<Step> step = step_;
    std::unique_lock<std::mutex> lock(step->mutex);
    auto parkIfOrphaned = [&] {
        if (!step->orphaned) return;
        step->parked = true;
        step->cv.notify_all();
        step->cv.wait(lock, [] { return false; });
    };
    parkIfOrphaned();
    // While shutting down, GameThread stays here (as if asleep) until the
    // window thread's poll after the abort request lets it go.
    if (step->released) return;
    step->pending = true;
    step->served = false;
    step->wait = wait;
    step->clicks = std::move(clicks);
    lock.unlock();
    step->cv.notify_all();
    lock.lock();
    step->cv.wait(lock, [&] { return !step->pending || step->orphaned; });
    parkIfOrphaned();
}

// --- window thread helpers -------------------------------------------------------

void BoardHarness::Pump() {
    // Stops when no event is left, or after 100 rounds, so that events which keep posting new ones
    // cannot hold the harness here.
    for (int i = 0; i < 100 && PumpEvents(0); ++i) {
    }
}

Point BoardHarness::BoardToScreen(Point board) const {
    return {kHostOrigin.x + kBoardOffset.x + board.x, kHostOrigin.y + kBoardOffset.y + board.y};
}

void BoardHarness::Click(Point board, bool right) {
    headless::Click(window_, board, right ? headless::kRight : headless::kLeft);
    Pump();
}

// Sent to the host window, whose OnKeyDown passes it to the Board, whereas clicks go to the
// board's own window.
void BoardHarness::Key(int key, int modifiers) {
    headless::Key(host(), key, modifiers);
    Pump();
}

void BoardHarness::MovePointer(Point board) {
    headless::MouseMove(window_, board);
    Pump();
}

// Gives one colour per pixel, row by row, so (x, y) is at (y - r.top) * r.Width() + x - r.left.
// The bytes are stored blue first; a pixel without an address becomes CLR_INVALID, which keeps the
// positions right.
std::vector<COLORREF> BoardHarness::SurfacePicture(const Rect& r) {
    std::vector<COLORREF> out;
    DibImage& surface = board_.Surface();
    ImageLockGuard guard(surface.GetLock());
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const std::uint8_t* p = surface.GetPixelAddress(x, y);
            out.push_back(p ? Rgb(p[2], p[1], p[0]) : CLR_INVALID);
        }
    return out;
}

// Reads what the window shows, focus ring included, in board coordinates. Without a front buffer
// the result is empty, which SaveWindowBmp takes as a failure.
std::vector<COLORREF> BoardHarness::WindowPicture(const Rect& r) {
    std::vector<COLORREF> out;
    DibImage* front = window_.FrontBuffer();
    if (!front) return out;
    ImageLockGuard guard(front->GetLock());
    const int bytes = front->GetBitmapDesc().bmBitsPixel / 8;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            // Tested before the offset is added, since a point just outside the board may still be
            // a real pixel of the host window. Depths below 24 bits also give CLR_INVALID.
            const bool inside = x >= 0 && y >= 0 && x < kBoardWidth && y < kBoardHeight;
            const std::uint8_t* p = inside && bytes >= 3 ? front->GetPixelAddress(x + kBoardOffset.x, y + kBoardOffset.y) : nullptr;
            out.push_back(p ? Rgb(p[2], p[1], p[0]) : CLR_INVALID);
        }
    return out;
}

bool BoardHarness::SaveWindowBmp(const std::string& path) {
    std::vector<COLORREF> picture = WindowPicture({0, 0, kBoardWidth, kBoardHeight});
    if (picture.empty()) return false;
    DibImage image;
    if (!image.Create(24, kBoardWidth, kBoardHeight, -1)) return false;
    for (int y = 0; y < kBoardHeight; ++y)
        for (int x = 0; x < kBoardWidth; ++x) {
            std::uint8_t* p = image.GetPixelAddress(x, y);
            const COLORREF c = picture[static_cast<std::size_t>(y) * kBoardWidth + x];
            p[0] = static_cast<std::uint8_t>(GetBValue(c));
            p[1] = static_cast<std::uint8_t>(GetGValue(c));
            p[2] = static_cast<std::uint8_t>(GetRValue(c));
        }
    return image.SaveBmpFile(path);
}

bool BoardHarness::SaveWindowPng(const std::string& path) {
    // The picture goes through a temporary file beside the target, which the external convert
    // program, found through PATH, turns into the PNG.
    const std::string bmp = path + ".bmp";
    if (!SaveWindowBmp(bmp)) return false;
    std::string program = "convert";
    std::vector<char*> argv = {program.data(), const_cast<char*>(bmp.c_str()), const_cast<char*>(path.c_str()),
                               nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "convert", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    // The temporary file may be removed only once the child has finished reading it.
    waitpid(pid, &status, 0);
    std::remove(bmp.c_str());
    // A child ended by a signal counts as a failure, just like a nonzero exit status.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tsukimado::testing
