#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "TestArt.h"
#include "board/testing/BoardHarness.h"
#include "script/NullCommands.h"
#include "util/GameRandom.h"

using namespace tsukimado;
using namespace tsukimado::testing;

namespace {

class WaitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testart::Register(); }
};

}  // namespace

TEST_F(WaitTest, WaitSleepsInSlicesOfAtMost100) {
    BoardHarness h;
    ASSERT_TRUE(h.RunScript([](Board& s) {
        s.Wait(250);
        s.Wait(0);
        s.Wait(-5);
        s.Wait(100);
    }));
    // 250 is cut into 100 + 100 + 50. Zero and negative times add no sleep, so the clock stands at
    // 250 + 100 = 350.
    EXPECT_EQ(h.GameSleeps(), (std::vector<int>{100, 100, 50, 100}));
    EXPECT_EQ(h.clock().NowMs(), 350);
}

TEST_F(WaitTest, WaitZeroIsNoAbortPoint) {
    BoardHarness h;
    int reached = 0;
    ASSERT_TRUE(h.RunScript([&](Board& s) {
        s.RequestAbort();
        s.Wait(0);
        reached = 1;
        // Even 1 ms is enough to check for the abort. The check comes before the sleep, so the
        // sleep log stays empty and control does not come back to this function.
        s.Wait(1);
        reached = 2;
    }));
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(h.board().Thread()->ExitCode(), GameThread::kAborted);
    EXPECT_FALSE(h.board().AbortRequested());  // the check clears it
    EXPECT_TRUE(h.GameSleeps().empty());
}

TEST_F(WaitTest, AbortDuringAWaitEndsTheScriptThere) {
    BoardHarness h;
    // Atomic, because the script's thread writes it while the test reads it.
    std::atomic<int> reached{0};
    h.Start([&](BoardCommands& board) {
        struct S : GameScript {
            S(BoardCommands& b, std::atomic<int>& r) : GameScript(b), reached(r) {}
            void Run() override {
                Commands().Wait(300);
                reached = 1;
                Commands().Wait(60'000);
                reached = 2;
            }
            std::atomic<int>& reached;
        };
        return std::make_unique<S>(board, reached);
    });
    // Wait(300) takes three slices, so ten sleeps put the script well inside the 60-second wait,
    // with reached at 1.
    ASSERT_TRUE(h.RunUntil([&] { return h.GameSleeps().size() >= 10; }));
    EXPECT_EQ(reached.load(), 1);
    const std::int64_t closed = h.clock().NowMs();
    h.ShutDown();
    EXPECT_EQ(reached.load(), 1);
    EXPECT_EQ(h.board().Thread(), nullptr);
    EXPECT_EQ(h.board().Script(), nullptr);
    // The thread ends at the first slice after the abort request, which
    // follows the 1000-ms pause.
    EXPECT_GE(h.clock().NowMs() - closed, 1000);
    EXPECT_LE(h.clock().NowMs() - closed, 1300);
}

TEST_F(WaitTest, AbortDuringAFlipEndsAtTheNextFrame) {
    BoardHarness h;
    std::atomic<bool> after{false};
    h.Start([&](BoardCommands& board) {
        struct S : GameScript {
            S(BoardCommands& b, std::atomic<bool>& a) : GameScript(b), after(a) {}
            void Run() override {
                Commands().FlipCard(100, 100, 5, 1);
                after = true;
            }
            std::atomic<bool>& after;
        };
        return std::make_unique<S>(board, after);
    });
    ASSERT_TRUE(h.RunUntil([&] { return h.GameSleeps().size() >= 5; }));
    h.ShutDown();
    // The abort leaves FlipCard without returning to Run, so the line after it is not executed.
    EXPECT_FALSE(after);
    EXPECT_LT(h.GameSleeps().size(), 18u);
    // The Surface never got the face: only the last step of the turn draws it.
    EXPECT_NE(h.SurfacePicture({100, 100, 101, 101})[0], testart::ArtPixel(181, 5 * 47, 0));
}

// Before any answer there is no match to end: the failure is named and the
// thread ends.
TEST_F(WaitTest, AFailureLeavesThePictureSilencesTheSoundsAndEndsTheThread) {
    BoardHarness h;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(h.RunScript([](Board& s) {
        s.PlaySound(2, -1);
        s.DrawShape(10, 10, 60, 60, 8, 2);
        s.AddButton(10, 10, 50, 50, 7, 4);
        throw std::runtime_error("broken script");
    }));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "tsukimado: a script failed: broken script\n");
    EXPECT_EQ(h.ScriptFailure(), "broken script");
    EXPECT_EQ(h.board().Thread()->ExitCode(), 0);
    EXPECT_FALSE(h.sounds().IsLoaded());
    EXPECT_FALSE(h.sounds().IsLooping(2));
    EXPECT_EQ(h.WindowPicture({20, 20, 21, 21})[0], Rgb(255, 255, 255));
    // A click on the button that was left is recorded, but nothing answers
    // it and the click sound's slot is unloaded.
    h.Click({30, 30});
    EXPECT_EQ(h.board().Pressed().value, 7);
    EXPECT_EQ(h.sounds().PlayCount(6), 1);
    EXPECT_EQ(h.sounds().AudiblePlayCount(6), 0);
    h.ShutDown();  // closing still works
    EXPECT_EQ(h.board().Thread(), nullptr);
}

TEST_F(WaitTest, ShutDownAbandonsAThreadThatDoesNotEnd) {
    BoardHarness h;
    // The abandoned script outlives the test: what it uses lives as long.
    static std::mutex mutex;
    // Static like the mutex, because the thread may still be using them after this function has
    // returned. That also lets S reach them without captures.
    static std::condition_variable cv;
    static bool release = false;
    static std::atomic<bool> stopped{false};
    struct S : GameScript {
        using GameScript::GameScript;
        void Run() override {
            // Busy without an abort point.
            std::unique_lock<std::mutex> lock(mutex);
            cv.wait(lock, [] { return release; });
        }
        void OnStop() override { stopped = true; }
    };
    h.Start([](BoardCommands& board) { return std::make_unique<S>(board); });
    const std::int64_t closed = h.clock().NowMs();
    // The script has no abort point, so ShutDown uses up its whole limit of 1000 + 5000 = 6000 ms
    // on the virtual clock.
    h.ShutDown();
    // 1000 ms, then 50 checks 100 ms apart.
    EXPECT_EQ(h.clock().NowMs() - closed, 1000 + 50 * 100);
    // The Board lets go of the thread and the script although both still exist.
    EXPECT_EQ(h.board().Thread(), nullptr);
    EXPECT_EQ(h.board().Script(), nullptr);
    EXPECT_FALSE(stopped);  // left to the end of the process, not stopped
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Set under the mutex, so that the change cannot fall between the script's test of the
        // predicate and its going to sleep, which would lose the wake-up.
        release = true;
    }
    cv.notify_all();
}

// A script that sleeps without ever reaching an abort point: its thread
// cannot end at the close.
static void CloseOverAThreadThatNeverEnds() {
    BoardHarness h;
    h.Start([](BoardCommands& board) {
        struct S : GameScript {
            using GameScript::GameScript;
            void Run() override {
                for (;;) CurrentClock().SleepMs(100);
            }
        };
        return std::make_unique<S>(board);
    });
    EXPECT_TRUE(h.RunUntil([&] { return h.GameSleeps().size() >= 3; }));
}

TEST_F(WaitTest, AHarnessWhoseThreadDidNotEndFailsItsTestAndHarmsNoOther) {
    EXPECT_NONFATAL_FAILURE(CloseOverAThreadThatNeverEnds(), "did not end at the close; it stays parked");
    // The parked thread touches nothing of the next harness.
    for (int run = 0; run < 3; ++run) {
        BoardHarness next;
        EXPECT_TRUE(next.RunScript([](Board& s) {
            s.DrawShape(10, 10, 60, 60, 8, 2);
            s.Wait(500);
        }));
        EXPECT_EQ(next.GameSleeps(), (std::vector<int>{100, 100, 100, 100, 100}));
    }
}

TEST_F(WaitTest, ShutDownStopsTheScriptAndUnloadsTheSoundsFirst) {
    BoardHarness h;
    std::atomic<bool> stopped{false};
    h.Start([&](BoardCommands& board) {
        struct S : GameScript {
            S(BoardCommands& b, std::atomic<bool>& st) : GameScript(b), stopped(st) {}
            void Run() override {
                // Endless on purpose: only the abort check inside Wait can end this script.
                for (;;) Commands().Wait(100);
            }
            void OnStop() override { stopped = true; }
            std::atomic<bool>& stopped;
        };
        return std::make_unique<S>(board, stopped);
    });
    ASSERT_TRUE(h.RunUntil([&] { return h.GameSleeps().size() >= 3; }));
    // Makes the first event in the log the first one that ShutDown causes. The ASSERT below guards
    // front() against an empty list.
    h.sounds().ClearEvents();
    h.ShutDown();
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(h.board().IsActive());
    ASSERT_FALSE(h.sounds().Events().empty());
    EXPECT_EQ(h.sounds().Events().front().kind, SoundEvent::Unload);
}

TEST_F(WaitTest, WithoutABoardCommandsDoNothingAndWaitSleeps) {
    VirtualClock clock;
    // The clock is shared by the process and this one is a local, so it must be taken out again
    // before the function ends.
    SetCurrentClock(&clock);
    NullCommands script;
    EXPECT_EQ(script.AddButton(0, 0, 10, 10, 1, 1), 0);
    EXPECT_EQ(script.WaitChoice(1, 0), 0);
    EXPECT_EQ(script.SaveArea(0, 0, 10, 10), 0);
    script.DrawText(0, 0, "x", 0);
    // Unlike the other commands, Wait does have an effect without a Board: it lets the full time
    // pass on the current clock.
    script.Wait(1234);
    EXPECT_EQ(clock.NowMs(), 1234);
    SetCurrentClock(nullptr);
}

TEST_F(WaitTest, ShowRankingGoesToTheInstalledScreen) {
    struct Call {
        int won, first, second, game;
    };
    static std::vector<Call> calls;
    calls.clear();
    {
        BoardHarness none;
        ASSERT_TRUE(none.RunScript([](Board& s) { s.ShowRanking(1, 120, 0, 2); }));  // none installed: nothing
    }
    BoardHarness h({.ranking = [](BoardCommands& board, int won, int first, int second, int game) {
        calls.push_back({won, first, second, game});
        board.Wait(100);  // the screen waits through the Board
    }});
    ASSERT_TRUE(h.RunScript([](Board& s) { s.ShowRanking(0, 0, 310, 3); }));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].won, 0);
    EXPECT_EQ(calls[0].second, 310);
    EXPECT_EQ(calls[0].game, 3);
    EXPECT_EQ(h.GameSleeps(), std::vector<int>{100});
}

TEST_F(WaitTest, AMatchIsCountedWhereInstalledButNotInTheDemo) {
    static std::vector<MatchSummary> counted;
    counted.clear();
    const MatchSummary match{.game = 2, .won = true, .finalPoints = 230, .dealsWonAsDealer = 4};
    for (bool demo : {false, true}) {
        BoardHarness h({.demo = demo, .statistics = [](BoardCommands&, const MatchSummary& m) { counted.push_back(m); }});
        ASSERT_TRUE(h.RunScript([&](Board& s) { s.RecordMatch(match); }));
    }
    ASSERT_EQ(counted.size(), 1u);
    EXPECT_EQ(counted[0].game, 2);
    EXPECT_EQ(counted[0].finalPoints, 230);
    EXPECT_EQ(counted[0].dealsWonAsDealer, 4);
}
