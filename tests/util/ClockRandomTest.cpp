#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "util/Clock.h"
#include "util/GameRandom.h"
#include "util/Resources.h"

using namespace tsukimado;

TEST(GameRandom, FollowsTheLinearCongruentialSequence) {
    GameRandom random(0);
    // state 2531011 -> bits 16..30 = 38; next state 505908858 -> 7719.
    EXPECT_EQ(random.Next(), 38);
    EXPECT_EQ(random.Next(), 7719);
    random.Seed(1);
    // Seed 1 leads to state 214013 + 2531011 = 2745024, and 2745024 / 65536 gives 41.
    EXPECT_EQ(random.Next(), 41);
    EXPECT_EQ(random.Next(), 18467);
}

TEST(GameRandom, DrawsFromTwoThreadsAreEachCountedOnce) {
    GameRandom shared(7), alone(7);
    std::thread other([&] { for (int i = 0; i < 1000; ++i) shared.Next(); });
    for (int i = 0; i < 1000; ++i) shared.Next();
    other.join();
    for (int i = 0; i < 2000; ++i) alone.Next();
    // The state depends only on how many draws were made, not on which thread made them, so one
    // lost update would leave the two generators apart.
    EXPECT_EQ(shared.State(), alone.State());
}

TEST(VirtualClock, SleepAdvancesTimeAtOnce) {
    VirtualClock clock({2027, 1, 7});
    std::vector<int> sleeps;
    clock.SetSleepObserver([](void* c, int ms) { static_cast<std::vector<int>*>(c)->push_back(ms); }, &sleeps);
    clock.SleepMs(100);
    clock.SleepMs(50);
    EXPECT_EQ(clock.NowMs(), 150);
    EXPECT_EQ(sleeps, (std::vector<int>{100, 50}));
    clock.Advance(1900);
    // 150 + 1900 = 2050 ms, cut to whole seconds.
    EXPECT_EQ(clock.Seconds(), 2);
    EXPECT_EQ(clock.Today().month, 1);
    EXPECT_EQ(clock.Today().day, 7);
}

// Slices as a poll would take them: before_slice ahead of each, the
// condition looked at after each, the last slice cut to the total.
TEST(SleepSlices, OnVirtualTimeSleepsSliceBySlice) {
    struct Case {
        // A total of -1 means no limit; a flagAfter of -1 never equals the number of sleeps, so
        // the condition stays false.
        int total, flagAfter;
        std::vector<int> sleeps;
    };
    const Case cases[] = {
        {250, -1, {100, 100, 50}},  // runs out
        {1000, 2, {100, 100}},      // woken after the second slice
        {-1, 3, {100, 100, 100}},   // no limit
    };
    for (const Case& c : cases) {
        VirtualClock clock;
        std::vector<int> sleeps;
        clock.SetSleepObserver([](void* v, int ms) { static_cast<std::vector<int>*>(v)->push_back(ms); }, &sleeps);
        Wakeup wakeup;
        int before = 0;
        const int slept = clock.SleepSlices(
            c.total, 100, wakeup, [&] { return static_cast<int>(sleeps.size()) == c.flagAfter; }, [&] { ++before; });
        EXPECT_EQ(sleeps, c.sleeps) << c.total;
        EXPECT_EQ(before, static_cast<int>(c.sleeps.size())) << c.total;
        EXPECT_EQ(slept, clock.NowMs()) << c.total;
    }
}

TEST(SleepSlices, OnRealTimeANotificationEndsTheSleepAtOnce) {
    Wakeup wakeup;
    std::atomic<bool> flag{false};
    int before = 0;
    std::thread other([&] {
        flag.store(true);
        wakeup.Notify();
    });
    // No limit: only the notification (or the flag already set) ends it.
    const int slept = SystemClock().SleepSlices(-1, 100, wakeup, [&] { return flag.load(); }, [&] { ++before; });
    other.join();
    EXPECT_GE(slept, 0);
    // One call per slice begun, and at least one even if the flag was already set: 0 ms gives 1,
    // 250 ms gives 3.
    EXPECT_EQ(before, std::max(1, (slept + 99) / 100));
}

TEST(SleepSlices, OnRealTimeAConditionAlreadyTrueSleepsNothing) {
    Wakeup wakeup;
    int before = 0;
    EXPECT_EQ(SystemClock().SleepSlices(60'000, 100, wakeup, [] { return true; }, [&] { ++before; }), 0);
    EXPECT_EQ(before, 1);
}

TEST(CurrentClock, DefaultsToTheSystemClockAndCanBeReplaced) {
    EXPECT_EQ(&CurrentClock(), &SystemClock());
    VirtualClock clock;
    SetCurrentClock(&clock);
    EXPECT_EQ(&CurrentClock(), &clock);
    // Null brings back the system clock; without this, later tests would use a destroyed local.
    SetCurrentClock(nullptr);
    EXPECT_EQ(&CurrentClock(), &SystemClock());
}

TEST(Resources, LaterTablesHideEarlierOnes) {
    static const unsigned char a[] = {1}, b[] = {2, 3};
    static const ResourceEntry first[] = {{ResourceKind::Bitmap, 9001, a, 1}};
    static const ResourceEntry second[] = {{ResourceKind::Bitmap, 9001, b, 2}};
    EXPECT_FALSE(FindResource(ResourceKind::Bitmap, 9001));
    RegisterResources(first, 1);
    EXPECT_EQ(FindResource(ResourceKind::Bitmap, 9001).size, 1u);
    RegisterResources(second, 1);
    EXPECT_EQ(FindResource(ResourceKind::Bitmap, 9001).data, b);
    EXPECT_FALSE(FindResource(ResourceKind::Cursor, 9001));
}

namespace {

std::string FormatDate(const LocalDate& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

}  // namespace

TEST(LocalDateText, OnlyADateOfTheCalendarParses) {
    struct Case {
        const char* text;
        std::optional<LocalDate> date;
    };
    const Case cases[] = {
        {"2027-01-02", LocalDate{2027, 1, 2}},
        {"2026-12-31", LocalDate{2026, 12, 31}},
        {"2028-02-29", LocalDate{2028, 2, 29}},  // a leap year
        {"2000-02-29", LocalDate{2000, 2, 29}},  // divisible by 400
        {"2027-02-29", std::nullopt},
        {"1900-02-29", std::nullopt},  // divisible by 100
        {"2027-04-31", std::nullopt},
        {"2027-13-01", std::nullopt},
        {"2027-00-10", std::nullopt},
        {"2027-01-00", std::nullopt},
        {"0000-01-01", std::nullopt},
        {"2027-1-2", std::nullopt},
        {"2027-01-02x", std::nullopt},
        {"2027/01/02", std::nullopt},
        {"+027-01-02", std::nullopt},
        {"", std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseLocalDate(c.text), c.date) << (c.text ? c.text : "(null)");
}

TEST(SystemClock, TakesTheDateFromItsVariableWhenItHoldsOne) {
    const char* saved = std::getenv(kTodayVariable);
    const std::string before = saved ? saved : "";
    ::setenv(kTodayVariable, "2028-02-29", 1);
    EXPECT_EQ(SystemClock().Today(), (LocalDate{2028, 2, 29}));
    ::setenv(kTodayVariable, "2027-02-29", 1);  // no such day: the calendar's date
    const LocalDate calendar = SystemClock().Today();
    EXPECT_NE(calendar, (LocalDate{2027, 2, 29}));
    EXPECT_TRUE(ParseLocalDate(FormatDate(calendar).c_str())) << FormatDate(calendar);
    if (saved)
        ::setenv(kTodayVariable, before.c_str(), 1);
    else
        ::unsetenv(kTodayVariable);
}
