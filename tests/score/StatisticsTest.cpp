#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "score/Statistics.h"
#include "util/FileUtil.h"

using namespace tsukimado;

namespace {

class StatisticsFile : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/stats-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = StatisticsFilePath(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void WriteRaw(const std::vector<std::uint8_t>& bytes) {
        ASSERT_TRUE(WriteWholeFile(path_, bytes.data(), bytes.size()));
    }
    // What reading the file says on standard error, and what it reads.
    std::string ReadNoting(Statistics& read) {
        ::testing::internal::CaptureStderr();
        read = ReadStatistics(path_);
        return ::testing::internal::GetCapturedStderr();
    }

    std::string dir_, path_;
};

MatchSummary Match(int game, bool won, int points, bool bankrupt = false, int asPlayer = 0, int asDealer = 0) {
    return {.game = game,
            .won = won,
            .bankrupt = bankrupt,
            .finalPoints = points,
            .dealsWonAsPlayer = asPlayer,
            .dealsWonAsDealer = asDealer};
}

Statistics Played() {
    Statistics s;
    for (const MatchSummary& m : {Match(1, true, 180, false, 3, 2), Match(1, true, 150, false, 2, 1),
                                  Match(1, false, 0, true, 1, 0), Match(1, true, 120, false, 4, 0),
                                  Match(3, false, 70, false, 0, 5)})
        CountMatch(s, m);
    return s;
}

}  // namespace

TEST(Statistics, MatchesCountPerGame) {
    const Statistics s = Played();
    const GameStatistics& oicho = s.games[0];
    EXPECT_EQ(oicho.played, 4u);
    EXPECT_EQ(oicho.won, 3u);
    EXPECT_EQ(oicho.lost, 1u);
    EXPECT_EQ(oicho.bankrupt, 1u);
    EXPECT_EQ(oicho.bestPoints, 180);
    EXPECT_EQ(oicho.totalPoints, 450);
    EXPECT_EQ(oicho.AveragePoints(), 113);  // 112.5, rounded
    EXPECT_EQ(oicho.longestRun, 2u);
    EXPECT_EQ(oicho.currentRun, 1u);
    EXPECT_EQ(oicho.dealsWonAsPlayer, 10u);
    EXPECT_EQ(oicho.dealsWonAsDealer, 3u);
    EXPECT_EQ(s.games[1], GameStatistics{});
    const GameStatistics& sashikomi = s.games[2];
    EXPECT_EQ(sashikomi.played, 1u);
    EXPECT_EQ(sashikomi.bestPoints, 70);  // the first match's points, won or not
    EXPECT_EQ(sashikomi.currentRun, 0u);
    EXPECT_EQ(sashikomi.dealsWonAsDealer, 5u);

    Statistics unchanged = s;
    CountMatch(unchanged, Match(0, true, 500));
    CountMatch(unchanged, Match(4, true, 500));
    EXPECT_EQ(unchanged, s);
}

TEST(Statistics, CountsStopAtTheirLargestValueAndStillReadBack) {
    Statistics s;
    GameStatistics& g = s.games[1];
    g.played = g.won = g.currentRun = g.longestRun = std::numeric_limits<std::uint32_t>::max() - 1;
    g.dealsWonAsPlayer = std::numeric_limits<std::uint32_t>::max();
    g.bestPoints = 100;
    CountMatch(s, Match(2, true, 90, false, 7, 0));
    CountMatch(s, Match(2, false, 300));
    EXPECT_EQ(g.played, std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(g.won + std::uint64_t{g.lost}, g.played);
    EXPECT_EQ(g.dealsWonAsPlayer, std::numeric_limits<std::uint32_t>::max());
    const StatisticsParse parse = StatisticsFromBytes(StatisticsToBytes(s));
    EXPECT_EQ(parse.problem, "");
    EXPECT_EQ(parse.statistics, s);
}

TEST_F(StatisticsFile, RoundTripsAndAMissingFileReadsEmptyInSilence) {
    Statistics read;
    EXPECT_EQ(ReadNoting(read), "");
    EXPECT_EQ(read, Statistics{});

    ASSERT_TRUE(WriteStatistics(path_, Played(), 0644));
    EXPECT_EQ(ReadNoting(read), "");
    EXPECT_EQ(read, Played());
    struct stat st {};
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(static_cast<std::size_t>(st.st_size), kStatisticsFileBytes);
}

TEST_F(StatisticsFile, UpdatesAddUpAndAResetEmpties) {
    for (const MatchSummary& m : {Match(2, true, 130, false, 2, 1), Match(2, false, 0, true)})
        UpdateStatistics(dir_, [&m](Statistics& s) { CountMatch(s, m); });
    const GameStatistics kingo = ReadStatistics(path_).games[1];
    EXPECT_EQ(kingo.played, 2u);
    EXPECT_EQ(kingo.bankrupt, 1u);
    EXPECT_EQ(kingo.bestPoints, 130);
    UpdateStatistics(dir_, [](Statistics& s) { s = {}; });
    EXPECT_EQ(ReadStatistics(path_), Statistics{});
    // Nothing is kept without a folder.
    UpdateStatistics(SaveFolder(""), [](Statistics& s) { CountMatch(s, Match(1, true, 1)); });
}

// Whatever the file holds, it reads as statistics or as none with one line;
// the next save replaces it.
TEST_F(StatisticsFile, BadFilesReadEmptyWithOneLineAndAreReplaced) {
    const std::vector<std::uint8_t> good = StatisticsToBytes(Played());
    auto changed = [&good](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // A count that cannot be, with a checksum that fits it.
    std::vector<std::uint8_t> impossible;
    {
        Statistics s = Played();
        s.games[0].won = 9;  // more won than played
        impossible = StatisticsToBytes(s);
    }
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* problem;
    } cases[] = {
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.end() - 5), "damaged"},
        {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 16), "damaged"},
        {"one byte too many", [&] { auto b = good; b.push_back(0); return b; }(), "damaged"},
        {"a flipped bit", changed(40, good[40] ^ 0x10), "damaged"},
        {"a wrong checksum", changed(good.size() - 1, good.back() ^ 1), "damaged"},
        {"impossible counts", impossible, "damaged"},
        {"another game count", changed(12, 4), "damaged"},
        {"version 0", changed(8, 0), "damaged"},
        {"a later version", changed(8, 2), "of a later version"},
        {"foreign", {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0}, "not a statistics file"},
        {"a few bytes", {'T', 'S', 'U'}, "not a statistics file"},
        {"Score.dat's size of zeros", std::vector<std::uint8_t>(48000, 0), "not a statistics file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StatisticsParse parse = StatisticsFromBytes(c.bytes);
        EXPECT_EQ(parse.problem, c.problem);
        EXPECT_EQ(parse.statistics, Statistics{});
    }
    // Through the file: one line for a file, however often it is read.
    WriteRaw(cases[3].bytes);
    Statistics read = Played();
    const std::string line = ReadNoting(read);
    EXPECT_EQ(line, "tsukimado: " + path_ + ": damaged; its statistics start afresh\n");
    EXPECT_EQ(read, Statistics{});
    EXPECT_EQ(ReadNoting(read), "");
    UpdateStatistics(dir_, [](Statistics& s) { CountMatch(s, Match(3, true, 210)); });
    EXPECT_EQ(ReadNoting(read), "");
    EXPECT_EQ(read.games[2].played, 1u);
    EXPECT_EQ(read.games[0].played, 0u);
}

TEST_F(StatisticsFile, ALinkInItsPlaceIsNeverFollowed) {
    const std::string victim = dir_ + "/victim";
    ASSERT_TRUE(WriteStatistics(victim, Played()));
    ASSERT_EQ(::symlink(victim.c_str(), path_.c_str()), 0);
    EXPECT_EQ(ReadStatistics(path_), Statistics{});
    UpdateStatistics(dir_, [](Statistics& s) { CountMatch(s, Match(1, false, 0)); });
    EXPECT_EQ(ReadStatistics(victim), Played());
    struct stat st {};
    ASSERT_EQ(::lstat(path_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(ReadStatistics(path_).games[0].played, 1u);
}
