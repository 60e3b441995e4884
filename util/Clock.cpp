#include "util/Clock.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace tsukimado {

void Wakeup::Notify() {
    // Taking the mutex orders the caller's publication before the sleeper's
    // next look at its condition, so no notification falls between the two.
    { std::lock_guard<std::mutex> lock(mutex_); }
    cv_.notify_all();
}

// Sleeps in steps: 100 ms in slices of 30 runs 30, 30, 30 and 10. A negative total goes on until
// woken() is true. The condition is looked at after a slice, so it cannot prevent the first one.
// The result sums the slices asked for, not measured time.
int Clock::SleepSlices(int total_ms, int slice_ms, Wakeup&, const std::function<bool()>& woken,
                       const std::function<void()>& before_slice) {
    int slept = 0;
    while (total_ms < 0 || slept < total_ms) {
        const int slice = total_ms < 0 ? slice_ms : std::min(slice_ms, total_ms - slept);
        if (before_slice) before_slice();
        SleepMs(slice);
        slept += slice;
        if (woken && woken()) break;
    }
    return slept;
}

std::optional<LocalDate> ParseLocalDate(const char* text) {
    if (!text || std::strlen(text) != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](int from, int length) {
        int value = 0;
        for (int i = from; i < from + length; ++i) {
            if (text[i] < '0' || text[i] > '9') return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const LocalDate date{number(0, 4), number(5, 2), number(8, 2)};
    if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1) return std::nullopt;
    const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int days = kDays[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
    if (date.day > days) return std::nullopt;
    return date;
}

class RealClock : public Clock {
public:
    void SleepMs(int ms) override {
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    int SleepSlices(int total_ms, int slice_ms, Wakeup& wakeup, const std::function<bool()>& woken,
                    const std::function<void()>& before_slice) override {
        using namespace std::chrono;
        if (slice_ms <= 0) return 0;
        const auto start = steady_clock::now();
        if (before_slice) before_slice();
        {
            std::unique_lock<std::mutex> lock(wakeup.mutex_);
            auto done = [&] { return woken && woken(); };
            if (total_ms < 0)
                wakeup.cv_.wait(lock, done);
            else
                wakeup.cv_.wait_until(lock, start + milliseconds(total_ms), done);
        }
        int slept = static_cast<int>(duration_cast<milliseconds>(steady_clock::now() - start).count());
        if (total_ms >= 0) slept = std::min(slept, total_ms);
        // The slices a sliced sleep would have begun by now.
        const int begun = std::max(1, (slept + slice_ms - 1) / slice_ms);
        for (int i = 1; i < begun; ++i)
            if (before_slice) before_slice();
        return slept;
    }
    std::int64_t NowMs() override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    std::time_t WallTime() override { return std::time(nullptr); }
    LocalDate Today() override {
        if (const std::optional<LocalDate> chosen = ParseLocalDate(std::getenv(kTodayVariable))) return *chosen;
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    }
};

namespace {

std::atomic<Clock*> g_current{nullptr};

}  // namespace

Clock& SystemClock() {
    static RealClock clock;
    return clock;
}

Clock& CurrentClock() {
    // Acquire pairs with the release in SetCurrentClock, so a thread that sees the pointer also
    // sees the clock as set up before it was stored.
    Clock* clock = g_current.load(std::memory_order_acquire);
    return clock ? *clock : SystemClock();
}

// Only the pointer is kept, so the clock must outlive its use here.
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
    // Called without the lock, so the observer may itself use SetToday or SetSleepObserver; it
    // runs before the time moves on.
    if (observer) observer(context, ms);
    if (ms > 0) now_ms_ += ms;
    // Let other threads run, as a real sleep would; an observer (a lock
    // step) hands over by itself where it is needed.
    if (!observer) std::this_thread::yield();
}

std::time_t VirtualClock::WallTime() { return wall_origin_ + static_cast<std::time_t>(now_ms_.load() / 1000); }

// The date changes through SetToday; sleeping past midnight does not move it.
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
