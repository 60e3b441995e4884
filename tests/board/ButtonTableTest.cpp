#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "board/ButtonTable.h"

using namespace tsukimado;

TEST(ButtonTable, HitAreaLeavesOutTheLastColumnAndRow) {
    ButtonTable table;
    ASSERT_EQ(table.Add(10, 20, 30, 40, 7, 100), 0);
    ButtonInfo info = table.Get(0);
    // right is 10 + 30 - 1 = 39 and is itself outside, so x = 38 is the last column that hits;
    // likewise bottom is 20 + 40 - 1 = 59 and y = 58 is the last row.
    EXPECT_EQ(info.rect.right, 39);
    EXPECT_EQ(info.rect.bottom, 59);
    struct Case {
        int x, y;
        bool hit;
    } cases[] = {{10, 20, true}, {38, 58, true}, {39, 30, false}, {20, 59, false}, {9, 30, false}, {20, 19, false}};
    for (const Case& c : cases) EXPECT_EQ(table.Find(c.x, c.y) == 0, c.hit) << c.x << "," << c.y;
}

TEST(ButtonTable, OverlappingEntriesReportTheLowerIndex) {
    ButtonTable table;
    table.Add(0, 0, 100, 100, 1, 1);
    table.Add(0, 0, 50, 50, 2, 1);
    ButtonInfo hit;
    EXPECT_EQ(table.Find(10, 10, &hit), 0);
    EXPECT_EQ(hit.value, 1);
    table.RemoveByValue(1);
    EXPECT_EQ(table.Find(10, 10, &hit), 1);
    EXPECT_EQ(hit.value, 2);
    // A freed entry is taken again first.
    EXPECT_EQ(table.Add(0, 0, 100, 100, 3, 1), 0);
    EXPECT_EQ(table.Find(10, 10), 0);
}

TEST(ButtonTable, AFullTableRegistersNothing) {
    ButtonTable table;
    for (int i = 0; i < ButtonTable::kSize; ++i) ASSERT_EQ(table.Add(i, 0, 2, 2, i + 1, 4), i);
    EXPECT_EQ(table.Add(500, 500, 10, 10, 99, 4), -1);
    EXPECT_EQ(table.Find(501, 501), -1);
    EXPECT_EQ(table.LiveCount(), ButtonTable::kSize);
}

TEST(ButtonTable, RemovalByKindValueAndAll) {
    ButtonTable table;
    table.Add(0, 0, 10, 10, 1, 512);
    table.Add(20, 0, 10, 10, 2, 512);
    table.Add(40, 0, 10, 10, 2, 100);
    table.Add(60, 0, 10, 10, 3, 0x8800);
    table.RemoveByKind(512);
    EXPECT_EQ(table.LiveCount(), 2);
    // Still index 2, although entries 0 and 1 before it were freed.
    EXPECT_EQ(table.Find(45, 5), 2);
    table.RemoveByValue(2);
    EXPECT_EQ(table.LiveCount(), 1);
    table.RemoveByKind(256);  // every live entry, whatever its kind
    EXPECT_EQ(table.LiveCount(), 0);
    table.Add(0, 0, 10, 10, 1, 256);
    table.Add(0, 0, 10, 10, 1, 7);
    table.RemoveAll();
    EXPECT_EQ(table.LiveCount(), 0);
    // A removed entry is cleared too: its old value 1 no longer reads back.
    EXPECT_EQ(table.Get(0).value, 0);
}

TEST(ButtonTable, OutOfRangeIndexReadsAsFree) {
    ButtonTable table;
    EXPECT_EQ(table.Get(-1).kind, 0);
    EXPECT_EQ(table.Get(64).kind, 0);
}

// The pressed record has two writers: the window thread publishes clicks
// while GameThread clears the record and reads it. Whatever interleaving
// they meet, a reader sees one whole record (its kind with its own
// rectangle and value) or a free one.
TEST(SharedButtonThreads, ReadersSeeWholeRecordsWhilePublishingAndClearingRace) {
    auto record = [](int n) { return ButtonInfo{{n, n + 1, n + 2, n + 3}, n * 7, n | 1}; };
    auto whole = [](const ButtonInfo& info) {
        if (info.kind == 0) return info.value == 0;
        const int n = info.rect.left;
        return info.rect.top == n + 1 && info.rect.right == n + 2 && info.rect.bottom == n + 3 &&
               info.value == n * 7 && info.kind == (n | 1);
    };
    constexpr int kRounds = 100000;
    SharedButton pressed;
    std::atomic<bool> torn{false};
    std::thread window([&] {
        for (int n = 1; n <= kRounds; ++n) pressed.Publish(record(n));
    });
    std::thread game([&] {
        for (int n = 0; n < kRounds; ++n) {
            if (n % 3 == 0) pressed.Clear();
            if (!whole(pressed.Read())) torn = true;
        }
    });
    for (int n = 0; n < kRounds; ++n)
        if (!whole(pressed.Read())) torn = true;
    window.join();
    game.join();
    EXPECT_FALSE(torn.load());
}
