#include "board/GameThread.h"

#include <chrono>

#include "util/SaveReport.h"

namespace tsukimado {

GameThread::GameThread(std::function<void()> body, FailureHandler on_failure)
    : body_(std::move(body)), on_failure_(std::move(on_failure)) {
    thread_ = std::thread([this] { Procedure(); });
    id_.store(thread_.get_id());
}

GameThread::~GameThread() {
    {
        // A thread never resumed ends without running its body.
        std::lock_guard<std::mutex> lock(mutex_);
        // A body already released is not cancelled; unless detached, the join below waits until it
        // returns.
        if (!resumed_) cancelled_ = true;
        resumed_ = true;
        resumed_cv_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
}

void GameThread::Resume() {
    std::lock_guard<std::mutex> lock(mutex_);
    resumed_ = true;
    resumed_cv_.notify_all();
}

void GameThread::Detach() {
    if (thread_.joinable()) thread_.detach();
}

void GameThread::Procedure() {
    // The constructor may not have stored the id yet.
    id_.store(std::this_thread::get_id());
    {
        std::unique_lock<std::mutex> lock(mutex_);
        resumed_cv_.wait(lock, [this] { return resumed_; });
    }
    int code = 0;
    try {
        if (!cancelled_) body_();
    } catch (const GameThreadAbort&) {
        code = kAborted;
    } catch (...) {
        const std::string reason = CurrentFailure();
        try {
            if (on_failure_) on_failure_(reason);
        } catch (...) {
        }
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        exit_code_.store(code, std::memory_order_release);
        ended_.notify_all();
    }
    end_wakeup_.Notify();
}

std::string GameThread::CurrentFailure() { return CurrentExceptionText(); }

bool GameThread::AwaitEnd(int real_ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate also covers a thread that ended before this call; a timeout returns false.
    return ended_.wait_for(lock, std::chrono::milliseconds(real_ms), [this] { return Ended(); });
}

}  // namespace tsukimado
