#pragma once
// Every wait and deadline of the program goes through one Clock, so that
// tests can run whole matches on virtual time.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>

namespace tsukimado {

struct LocalDate {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 31
    bool operator==(const LocalDate&) const = default;
};

// "YYYY-MM-DD" as a date of the calendar; nothing for any other text.
std::optional<LocalDate> ParseLocalDate(const char* text);

// The real clock's date comes from this variable when it holds a valid
// date, so that tests and players can start the program on a day of their
// choosing; otherwise from the machine's calendar.
inline constexpr const char* kTodayVariable = "TSUKIMADO_TODAY";

// Cuts a sleep of Clock::SleepSlices short from another thread.
class Wakeup {
public:
    // Any thread, after publishing what the sleeper's condition reads.
    void Notify();

private:
    friend class Clock;
    friend class RealClock;
    std::mutex mutex_;
    std::condition_variable cv_;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Blocks the calling thread for ms milliseconds (nothing for ms <= 0).
    virtual void SleepMs(int ms) = 0;
    // Sleeps total_ms in slices of at most slice_ms, running before_slice
    // ahead of each slice, until woken() holds after a slice; returns the
    // milliseconds slept. This one sleeps slice by slice. A clock that can
    // sleep long sleeps once, until the time is up or `wakeup` is notified
    // with woken() true, and then runs before_slice for every slice begun in
    // the meantime (which may throw). total_ms < 0: no limit.
    virtual int SleepSlices(int total_ms, int slice_ms, Wakeup& wakeup, const std::function<bool()>& woken,
                            const std::function<void()>& before_slice);
    // Monotonic milliseconds since an arbitrary origin.
    virtual std::int64_t NowMs() = 0;
    // The clock's second count, used for deadlines of whole seconds.
    virtual std::int64_t Seconds() { return NowMs() / 1000; }
    // Wall-clock time, for score records and the generator's seed.
    virtual std::time_t WallTime() = 0;
    virtual LocalDate Today() = 0;
};

// The process's real clock.
Clock& SystemClock();

// The clock every part of the program uses; SystemClock() unless a test
// installs another. Not owned.
Clock& CurrentClock();
void SetCurrentClock(Clock* clock);  // null restores the system clock

// Virtual time: SleepMs advances time at once and returns.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(LocalDate today = {2026, 6, 15}, std::time_t wall = 1781481600);
    void SleepMs(int ms) override;
    std::int64_t NowMs() override { return now_ms_.load(); }
    std::time_t WallTime() override;
    LocalDate Today() override;

    void SetToday(LocalDate today);
    void Advance(std::int64_t ms) { if (ms > 0) now_ms_ += ms; }
    // Every SleepMs call is reported here before time advances (may be null).
    void SetSleepObserver(void (*observer)(void* context, int ms), void* context);

private:
    std::atomic<std::int64_t> now_ms_{0};
    std::mutex mutex_;
    LocalDate today_;
    std::time_t wall_origin_;
    void (*observer_)(void*, int) = nullptr;
    void* observer_context_ = nullptr;
};

}  // namespace tsukimado
