#include "util/Clock.h"

#include <chrono>
#include <thread>

namespace tsukimado {

namespace {

class RealClock : public Clock {
public:
    void SleepMs(int ms) override {
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    std::int64_t NowMs() override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    std::time_t WallTime() override { return std::time(nullptr); }
    LocalDate Today() override {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    }
};

std::atomic<Clock*> g_current{nullptr};

}  // namespace

Clock& SystemClock() {
    static RealClock clock;
    return clock;
}

Clock& CurrentClock() {
    Clock* clock = g_current.load(std::memory_order_acquire);
    return clock ? *clock : SystemClock();
}

void SetCurrentClock(Clock* clock) { g_current.store(clock, std::memory_order_release); }

VirtualClock::VirtualClock(LocalDate today, std::time_t wall) : today_(today), wall_origin_(wall) {}

void VirtualClock::SleepMs(int ms) {
    void (*observer)(void*, int);
    void* context;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        observer = observer_;
        context = observer_context_;
    }
    if (observer) observer(context, ms);
    if (ms > 0) now_ms_ += ms;
    // Let other threads run, as a real sleep would.
    std::this_thread::yield();
}

std::time_t VirtualClock::WallTime() { return wall_origin_ + static_cast<std::time_t>(now_ms_.load() / 1000); }

LocalDate VirtualClock::Today() {
    std::lock_guard<std::mutex> lock(mutex_);
    return today_;
}

void VirtualClock::SetToday(LocalDate today) {
    std::lock_guard<std::mutex> lock(mutex_);
    today_ = today;
}

void VirtualClock::SetSleepObserver(void (*observer)(void*, int), void* context) {
    std::lock_guard<std::mutex> lock(mutex_);
    observer_ = observer;
    observer_context_ = context;
}

}  // namespace tsukimado
