/*
 * Two threads insert scores into one file at once, then the test reads the file back and compares
 * what it holds with what was sent. The threads share only the directory path and the current
 * clock, which is set before they start. Both are joined before the read.
 */
#include <gtest/gtest.h>
#include <dirent.h>
#include <unistd.h>

#include <set>
#include <string>
#include <thread>

#include "score/ScoreFile.h"
#include "util/Clock.h"
#include "util/FileUtil.h"

using namespace tsukimado;

// Each thread opens the file on its own, as two copies of the program would;
// the advisory lock serialises them.
TEST(ScoreFileThreads, TwoWritersWithTheirOwnDescriptorsLoseNoRecord) {
    VirtualClock clock;
    SetCurrentClock(&clock);
    char pattern[] = "/tmp/tsukimado-score-threads-XXXXXX";
    // mkdtemp writes the final name over the X's, so the array must be writable and is copied to
    // dir only afterwards.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    std::string dir = pattern;

    // The bases give 1000 to 1199 and 5000 to 5199, which never overlap, so a lost or doubled
    // record shows in the multisets.
    auto insert = [&](int base) {
        for (int i = 0; i < 200; ++i) RecordMatchScore(dir, 2, 0, 0, base + i);
    };
    std::thread a(insert, 1000);
    std::thread b(insert, 5000);
    a.join();
    b.join();

    auto bytes = ReadWholeFile(dir + "/Score.dat");
    ASSERT_TRUE(bytes.has_value());
    ASSERT_EQ(bytes->size(), kScoreFileBytes);
    ScoreImage image = ScoreImage::FromBytes(*bytes);
    std::multiset<int> seen;
    for (const ScoreRecord& r : image.Table(2)->records) {
        if (r.Used()) seen.insert(r.second);
    }
    std::multiset<int> expected;
    for (int i = 0; i < 200; ++i) {
        expected.insert(1000 + i);
        expected.insert(5000 + i);
    }
    EXPECT_EQ(seen, expected);

    // Only the file itself is left behind: no temporary files.
    int entries = 0;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            ++entries;
            ::unlink((dir + "/" + name).c_str());
        }
        ::closedir(d);
    }
    EXPECT_EQ(entries, 1);
    ::rmdir(dir.c_str());
    SetCurrentClock(nullptr);
}
