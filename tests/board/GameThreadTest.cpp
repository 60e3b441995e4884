#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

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
        const char* failure;  // the reason handed on; null: none
    } cases[] = {
        {"return", [] {}, 0, nullptr},
        {"abort", [] { throw GameThreadAbort{}; }, GameThread::kAborted, nullptr},
        {"failure", [] { throw std::runtime_error("deck ran out"); }, 0, "deck ran out"},
        {"silent", [] { throw std::runtime_error(""); }, 0, "an exception without a message"},
        {"other", [] { throw 42; }, 0, "an exception that is not a std::exception"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> failures{0};
        std::string reason;
        GameThread thread(c.body, [&](const std::string& why) {
            ++failures;
            reason = why;
        });
        thread.Resume();
        ASSERT_TRUE(thread.AwaitEnd(10'000));
        EXPECT_EQ(thread.ExitCode(), c.code);
        EXPECT_EQ(failures.load(), c.failure ? 1 : 0);
        EXPECT_EQ(reason, c.failure ? c.failure : "");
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
