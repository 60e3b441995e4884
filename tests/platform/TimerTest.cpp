// Timers run on the window thread, on CurrentClock() time.
#include <thread>

#include "tests/platform/PlatformTestSupport.h"

namespace tsukimado::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Starts each test with a shown window and an empty log, so the ticks are the only entries to
// expect.
class Timers : public HeadlessPlatform {
protected:
    void SetUp() override {
        HeadlessPlatform::SetUp();
        ASSERT_TRUE(window.CreateTopLevel({0, 0, 50, 50}));
        window.Show();
        Pump();
        log.clear();
    }
    void AdvanceAndPump(int ms) {
        // Advancing the clock makes a timer due but runs no handler; the tick is delivered by the
        // pump that follows.
        clock_.Advance(ms);
        Pump();
    }
    std::vector<std::string> log;
    RecordingWindow window{"w", &log};
};

// Checked on both sides of each deadline: nothing at 499, one tick at 500, still one at 999 and
// the second at 1000.
TEST_F(Timers, TicksEveryPeriodAndNotBefore) {
    window.SetTimer(1, 500);
    AdvanceAndPump(499);
    EXPECT_THAT(log, IsEmpty());
    AdvanceAndPump(1);
    EXPECT_THAT(log, ElementsAre("w:Timer 1"));
    AdvanceAndPump(499);
    EXPECT_THAT(log, ElementsAre("w:Timer 1"));
    AdvanceAndPump(1);
    EXPECT_THAT(log, ElementsAre("w:Timer 1", "w:Timer 1"));
}

TEST_F(Timers, LateTicksAreCoalescedIntoOne) {
    window.SetTimer(1, 100);
    // Ten periods pass before the window thread looks, yet one tick is delivered.
    AdvanceAndPump(1000);
    EXPECT_THAT(log, ElementsAre("w:Timer 1"));
}

TEST_F(Timers, IdsAreIndependentAndKillStopsOnlyOne) {
    window.SetTimer(2100, 1200);
    window.SetTimer(2200, 3000);
    AdvanceAndPump(1200);
    window.KillTimer(2100);
    // Now at 3000, where 2200 is due. Left running, 2100 would have been due again at 2400, so its
    // silence shows that the kill worked.
    AdvanceAndPump(1800);
    AdvanceAndPump(1200);
    EXPECT_THAT(log, ElementsAre("w:Timer 2100", "w:Timer 2200"));
}

TEST_F(Timers, KillDropsATickThatIsAlreadyDue) {
    window.SetTimer(1, 100);
    clock_.Advance(100);
    // The tick was due but not yet pumped, so the kill must also cancel what is waiting.
    window.KillTimer(1);
    Pump();
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(Timers, SettingAgainRestartsThePeriod) {
    window.SetTimer(1, 500);
    clock_.Advance(400);
    // The deadline moves from 500 to 900: nothing has come at 800, and the tick arrives at 900.
    window.SetTimer(1, 500);  // as AddBlinkButton restarts the blink
    AdvanceAndPump(400);
    EXPECT_THAT(log, IsEmpty());
    AdvanceAndPump(100);
    EXPECT_THAT(log, ElementsAre("w:Timer 1"));
}

class SelfStoppingWindow : public Window {
public:
    int ticks_a = 0, ticks_b = 0;

protected:
    void OnTimer(int id) override {
        if (id == 1) {
            ++ticks_a;
            // Relies on timer 1 being handled first when both fall due at the same moment.
            KillTimer(2);  // both are due in this round; 2 must not run
        } else {
            ++ticks_b;
        }
    }
};

TEST_F(Timers, AHandlerKillingAnotherDueTimerStopsItsTick) {
    SelfStoppingWindow w;
    ASSERT_TRUE(w.CreateTopLevel({0, 0, 10, 10}));
    // The window is not shown; its timers run all the same.
    w.SetTimer(1, 100);
    w.SetTimer(2, 100);
    AdvanceAndPump(100);
    EXPECT_EQ(w.ticks_a, 1);
    EXPECT_EQ(w.ticks_b, 0);
}

TEST_F(Timers, StartedAndStoppedFromAnotherThread) {
    std::thread game([&] { window.SetTimer(1, 500); });
    // Joining first makes sure that the timer is set before the clock moves. The tick itself is
    // handled by Pump on the test's thread.
    game.join();
    AdvanceAndPump(500);
    EXPECT_THAT(log, ElementsAre("w:Timer 1"));
    std::thread stop([&] { window.KillTimer(1); });
    stop.join();
    AdvanceAndPump(500);
    EXPECT_THAT(log, ElementsAre("w:Timer 1"));
}

TEST_F(Timers, DestroyedWindowsTimersStop) {
    window.SetTimer(1, 100);
    // The object lives on after Destroy, so a stray tick could still reach OnTimer and would show
    // in the log.
    window.Destroy();
    AdvanceAndPump(100);
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(Timers, ShortPeriodsAreRaisedToTenMilliseconds) {
    window.SetTimer(1, 0);
    // A period of 0 counts as 10: no tick at 9, one at 10.
    AdvanceAndPump(9);
    EXPECT_THAT(log, IsEmpty());
    AdvanceAndPump(1);
    EXPECT_THAT(log, ElementsAre("w:Timer 1"));
}

// Does without the fixture, because its virtual clock would stand still while the pump waits. The
// test therefore starts and shuts down the platform itself.
TEST(TimersOnTheRealClock, AWaitingPumpWakesForTheDeadline) {
    // The loop sleeps until the next deadline rather than polling.
    ASSERT_TRUE(InitPlatform({PlatformBackend::Headless, 1}));
    std::vector<std::string> log;
    RecordingWindow window("w", &log);
    ASSERT_TRUE(window.CreateTopLevel({0, 0, 10, 10}));
    window.SetTimer(1, 30);
    // Returns as soon as the tick is logged, about 30 ms on; 5000 is just the limit for giving up.
    EXPECT_TRUE(PumpUntil([&] { return !log.empty(); }, 5000));
    EXPECT_THAT(log, ElementsAre("w:Timer 1"));
    window.Destroy();
    ShutdownPlatform();
}

}  // namespace
}  // namespace tsukimado::test
