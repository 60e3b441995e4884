#include <gtest/gtest.h>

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
    EXPECT_EQ(random.Next(), 41);
    EXPECT_EQ(random.Next(), 18467);
}

TEST(GameRandom, DrawsFromTwoThreadsAreEachCountedOnce) {
    GameRandom shared(7), alone(7);
    std::thread other([&] { for (int i = 0; i < 1000; ++i) shared.Next(); });
    for (int i = 0; i < 1000; ++i) shared.Next();
    other.join();
    for (int i = 0; i < 2000; ++i) alone.Next();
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
    EXPECT_EQ(clock.Seconds(), 2);
    EXPECT_EQ(clock.Today().month, 1);
    EXPECT_EQ(clock.Today().day, 7);
}

TEST(CurrentClock, DefaultsToTheSystemClockAndCanBeReplaced) {
    EXPECT_EQ(&CurrentClock(), &SystemClock());
    VirtualClock clock;
    SetCurrentClock(&clock);
    EXPECT_EQ(&CurrentClock(), &clock);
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
