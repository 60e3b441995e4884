/*
 * Checks when a GameThread runs its body and what each way of ending leaves behind. A test builds
 * the thread, calls Resume and waits with AwaitEnd before it reads the results, which are atomic
 * because the body writes them on another thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "board/GameThread.h"

using namespace tsukimado;

TEST(GameThread, RunsOnlyAfterResume) {
    std::atomic<bool> ran{false};
    GameThread thread([&] { ran = true; }, {});
    EXPECT_FALSE(thread.AwaitEnd(20));
    EXPECT_FALSE(ran);
    EXPECT_EQ(thread.ExitCode(), GameThread::kStillActive);
    thread.Resume();
    ASSERT_TRUE(thread.AwaitEnd(10'000));
    EXPECT_TRUE(ran);
    EXPECT_EQ(thread.ExitCode(), 0);
}

TEST(GameThread, ExitCodesOfTheThreeEnds) {
    struct Case {
        const char* name;
        std::function<void()> body;
        int code;
        bool failure;
    } cases[] = {
        {"return", [] {}, 0, false},
        {"abort", [] { throw GameThreadAbort{}; }, GameThread::kAborted, false},
        {"failure", [] { throw std::runtime_error("x"); }, 0, true},
        {"other", [] { throw 42; }, 0, true},
    };
    for (const Case& c : cases) {
        std::atomic<int> failures{0};
        // An exception other than GameThreadAbort also ends with code 0, so only this callback
        // tells a failure from a normal return.
        GameThread thread(c.body, [&] { ++failures; });
        thread.Resume();
        ASSERT_TRUE(thread.AwaitEnd(10'000)) << c.name;
        EXPECT_EQ(thread.ExitCode(), c.code) << c.name;
        EXPECT_EQ(failures.load(), c.failure ? 1 : 0) << c.name;
    }
}

TEST(GameThread, KnowsItsOwnThread) {
    std::atomic<bool> inside{false};
    GameThread* self = nullptr;
    GameThread thread([&] { inside = self->IsCurrent(); }, {});
    // Must be set before Resume, as the body follows this pointer.
    self = &thread;
    EXPECT_FALSE(thread.IsCurrent());
    thread.Resume();
    ASSERT_TRUE(thread.AwaitEnd(10'000));
    EXPECT_TRUE(inside);
}

TEST(GameThread, ANeverResumedThreadEndsWithoutRunning) {
    std::atomic<bool> ran{false};
    { GameThread thread([&] { ran = true; }, {}); }
    // The inner block has destroyed the thread by now, so the body can't run later.
    EXPECT_FALSE(ran);
}
