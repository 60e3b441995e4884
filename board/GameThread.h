#pragma once
// The worker thread that runs the scripts. A script ends at an abort point by
// throwing GameThreadAbort, which only the thread procedure catches: scripts
// must never swallow it (no catch (...) without rethrowing).
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "util/Clock.h"

namespace tsukimado {

// Unwinds a script from an abort point; deliberately not a std::exception.
struct GameThreadAbort {};

class GameThread {
public:
    static constexpr int kStillActive = 259;
    static constexpr int kAborted = -1;

    // What a failure says: its reason, in a few words.
    using FailureHandler = std::function<void(const std::string& reason)>;

    // Creates the thread suspended: body runs on it after Resume. An abort
    // gives exit code -1, a normal return 0; any other escaping failure runs
    // on_failure (on the thread) with its reason and gives 0 as well.
    GameThread(std::function<void()> body, FailureHandler on_failure);
    // Joins the thread. The owner never destroys one that is still running:
    // an abandoned thread's object is leaked with it.
    ~GameThread();
    GameThread(const GameThread&) = delete;
    GameThread& operator=(const GameThread&) = delete;

    void Resume();
    int ExitCode() const { return exit_code_.load(std::memory_order_acquire); }
    bool Ended() const { return ExitCode() != kStillActive; }
    // Waits up to real_ms of real time for the end; true when it has ended.
    bool AwaitEnd(int real_ms);
    // Notified when the thread has ended (after Ended() holds), for a
    // Clock's sleep that the end cuts short.
    Wakeup& EndWakeup() { return end_wakeup_; }
    // Lets a thread that will not end run on unjoined; the object must then
    // live as long as the thread.
    void Detach();
    bool IsCurrent() const { return std::this_thread::get_id() == id_.load(); }
    std::thread::id Id() const { return id_.load(); }

    // Inside a catch block: the reason of the exception being handled (a
    // std::exception's what(), or that it was of another type).
    static std::string CurrentFailure();

private:
    void Procedure();

    std::function<void()> body_;
    FailureHandler on_failure_;
    std::atomic<int> exit_code_{kStillActive};
    std::atomic<std::thread::id> id_{};
    std::mutex mutex_;
    std::condition_variable ended_;
    Wakeup end_wakeup_;
    std::condition_variable resumed_cv_;
    bool resumed_ = false;
    bool cancelled_ = false;
    std::thread thread_;
};

}  // namespace tsukimado
