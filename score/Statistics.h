#pragma once
// The player's own statistics, per game: matches played, won, lost and
// bankrupt, the best and the total of the final points, the current and the
// longest run of won matches, and the deals won staking and dealing. Kept in
// Stats.dat beside Score.dat, a small versioned file of its own:
//
//   "TSUKISTA" (8 bytes), version (u32, 1), game count (u32, 3), then per
//   game played, won, lost, bankrupt (u32), best points (i32), total points
//   (i64), current run, longest run, deals won staking, deals won dealing
//   (u32); last an FNV-1a checksum (u32) of everything before it. All
//   little-endian.
//
// A file that is damaged, foreign or of a later version reads as empty
// statistics with one line on standard error, and the next save replaces it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/MatchSummary.h"
#include "util/FileLocations.h"
#include "util/FileLock.h"

namespace tsukimado {

inline constexpr char kStatisticsFileName[] = "Stats.dat";
inline constexpr std::uint32_t kStatisticsVersion = 1;
inline constexpr int kStatisticsGames = 3;
inline constexpr std::size_t kStatisticsGameBytes = 11 * 4;
inline constexpr std::size_t kStatisticsFileBytes = 8 + 4 + 4 + kStatisticsGames * kStatisticsGameBytes + 4;

struct GameStatistics {
    std::uint32_t played = 0;
    std::uint32_t won = 0;
    std::uint32_t lost = 0;
    std::uint32_t bankrupt = 0;  // of the lost
    std::int32_t bestPoints = 0;  // meaningful once played
    std::int64_t totalPoints = 0;
    std::uint32_t currentRun = 0;  // won matches since the last lost one
    std::uint32_t longestRun = 0;
    std::uint32_t dealsWonAsPlayer = 0;
    std::uint32_t dealsWonAsDealer = 0;

    // The mean of the final points, rounded to the nearest (0 before any match).
    std::int64_t AveragePoints() const;
    bool operator==(const GameStatistics&) const = default;
};

struct Statistics {
    std::array<GameStatistics, kStatisticsGames> games{};

    // game 1 to 3; null for any other number.
    GameStatistics* Game(int game);
    const GameStatistics* Game(int game) const;
    bool operator==(const Statistics&) const = default;
};

// Adds one finished match (nothing for a game outside 1 to 3).
void CountMatch(Statistics& statistics, const MatchSummary& match);

std::vector<std::uint8_t> StatisticsToBytes(const Statistics& statistics);
// The statistics the bytes hold, or why they hold none: "damaged" (wrong
// length, checksum or counts that cannot be), "not a statistics file" or
// "of a later version". Counts stop at their largest value instead of
// wrapping, so a file written by this program always reads back.
struct StatisticsParse {
    Statistics statistics;
    std::string problem;  // empty: read
};
StatisticsParse StatisticsFromBytes(std::span<const std::uint8_t> bytes);

// Stats.dat in directory; "" when directory is "".
std::string StatisticsFilePath(std::string_view directory);

// The file's statistics. A missing file reads as empty in silence; one that
// holds none reads as empty with its line on standard error ("tsukimado:
// PATH: PROBLEM; its statistics start afresh"), once per file and run. Only a
// regular file with no other name is read, never through a link.
Statistics ReadStatistics(std::string_view path);
// Replaces the file atomically; a failure prints its line.
bool WriteStatistics(std::string_view path, const Statistics& statistics, unsigned mode = 0666);

// Read, changed and written back under the lock that Score.dat's writers
// take (on this file), waited for at most kScoreLockWaitMs with pause
// between tries, then done without it. Nothing for an empty folder.
void UpdateStatistics(const SaveFolder& folder, const std::function<void(Statistics&)>& change,
                      const FileLock::Pause& pause = {});

}  // namespace tsukimado
