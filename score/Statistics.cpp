#include "score/Statistics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <set>

#include "score/ScoreFile.h"
#include "util/FileUtil.h"
#include "util/SaveReport.h"

namespace tsukimado {

namespace {

constexpr char kMagic[8] = {'T', 'S', 'U', 'K', 'I', 'S', 'T', 'A'};

std::uint32_t Checksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t hash = 2166136261u;
    for (std::uint8_t b : bytes) {
        hash ^= b;
        hash *= 16777619u;
    }
    return hash;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t Get32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

void Add(std::uint32_t& count, std::uint64_t more) {
    const std::uint64_t sum = count + more;
    count = static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, std::numeric_limits<std::uint32_t>::max()));
}

bool Possible(const GameStatistics& g) {
    if (std::uint64_t{g.won} + g.lost != g.played) return false;
    if (g.bankrupt > g.lost || g.longestRun > g.won || g.currentRun > g.longestRun) return false;
    if (g.played == 0)
        return g.bestPoints == 0 && g.totalPoints == 0 && g.dealsWonAsPlayer == 0 && g.dealsWonAsDealer == 0;
    return true;
}

// The line for a file that holds no statistics, once per file and run.
void ReportUnreadable(std::string_view path, std::string_view problem) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> reported;
    std::lock_guard<std::mutex> lock(mutex);
    if (!reported.emplace(path).second) return;
    const std::string line =
        "tsukimado: " + std::string(path) + ": " + std::string(problem) + "; its statistics start afresh\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace

std::int64_t GameStatistics::AveragePoints() const {
    if (played == 0) return 0;
    const std::int64_t n = played;
    const std::int64_t quotient = totalPoints / n, remainder = totalPoints % n;
    // Halves away from zero; the remainder's double stays within range as |remainder| < n < 2^32.
    if (2 * remainder >= n) return quotient + 1;
    if (2 * remainder <= -n) return quotient - 1;
    return quotient;
}

GameStatistics* Statistics::Game(int game) {
    return game >= 1 && game <= kStatisticsGames ? &games[static_cast<std::size_t>(game - 1)] : nullptr;
}

const GameStatistics* Statistics::Game(int game) const {
    return const_cast<Statistics*>(this)->Game(game);
}

void CountMatch(Statistics& statistics, const MatchSummary& match) {
    GameStatistics* g = statistics.Game(match.game);
    if (!g) return;
    if (g->played == 0 || match.finalPoints > g->bestPoints) g->bestPoints = match.finalPoints;
    // Every count stops at its largest value together with played, so that
    // won + lost stays played.
    if (g->played == std::numeric_limits<std::uint32_t>::max()) return;
    Add(g->played, 1);
    // A sum that a file could hold near its end stops there too.
    const std::int64_t most = std::numeric_limits<std::int64_t>::max(), least = std::numeric_limits<std::int64_t>::min();
    if (match.finalPoints > 0 && g->totalPoints > most - match.finalPoints)
        g->totalPoints = most;
    else if (match.finalPoints < 0 && g->totalPoints < least - match.finalPoints)
        g->totalPoints = least;
    else
        g->totalPoints += match.finalPoints;
    if (match.won) {
        Add(g->won, 1);
        Add(g->currentRun, 1);
        g->longestRun = std::max(g->longestRun, g->currentRun);
    } else {
        Add(g->lost, 1);
        if (match.bankrupt) Add(g->bankrupt, 1);
        g->currentRun = 0;
    }
    Add(g->dealsWonAsPlayer, static_cast<std::uint64_t>(std::max(0, match.dealsWonAsPlayer)));
    Add(g->dealsWonAsDealer, static_cast<std::uint64_t>(std::max(0, match.dealsWonAsDealer)));
}

std::vector<std::uint8_t> StatisticsToBytes(const Statistics& statistics) {
    std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
    Put32(out, kStatisticsVersion);
    Put32(out, kStatisticsGames);
    for (const GameStatistics& g : statistics.games) {
        for (std::uint32_t v : {g.played, g.won, g.lost, g.bankrupt, static_cast<std::uint32_t>(g.bestPoints)}) Put32(out, v);
        const auto total = static_cast<std::uint64_t>(g.totalPoints);
        Put32(out, static_cast<std::uint32_t>(total));
        Put32(out, static_cast<std::uint32_t>(total >> 32));
        for (std::uint32_t v : {g.currentRun, g.longestRun, g.dealsWonAsPlayer, g.dealsWonAsDealer}) Put32(out, v);
    }
    Put32(out, Checksum(out));
    return out;
}

StatisticsParse StatisticsFromBytes(std::span<const std::uint8_t> bytes) {
    StatisticsParse parse;
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        parse.problem = "not a statistics file";
        return parse;
    }
    if (bytes.size() >= 12 && Get32(bytes.data() + 8) > kStatisticsVersion) {
        parse.problem = "of a later version";
        return parse;
    }
    if (bytes.size() != kStatisticsFileBytes || Get32(bytes.data() + 8) != kStatisticsVersion ||
        Get32(bytes.data() + 12) != kStatisticsGames ||
        Checksum(bytes.first(bytes.size() - 4)) != Get32(bytes.data() + bytes.size() - 4)) {
        parse.problem = "damaged";
        return parse;
    }
    const std::uint8_t* p = bytes.data() + 16;
    for (GameStatistics& g : parse.statistics.games) {
        g.played = Get32(p);
        g.won = Get32(p + 4);
        g.lost = Get32(p + 8);
        g.bankrupt = Get32(p + 12);
        g.bestPoints = static_cast<std::int32_t>(Get32(p + 16));
        g.totalPoints = static_cast<std::int64_t>(std::uint64_t{Get32(p + 20)} | std::uint64_t{Get32(p + 24)} << 32);
        g.currentRun = Get32(p + 28);
        g.longestRun = Get32(p + 32);
        g.dealsWonAsPlayer = Get32(p + 36);
        g.dealsWonAsDealer = Get32(p + 40);
        p += kStatisticsGameBytes;
        if (!Possible(g)) {
            parse = {};
            parse.problem = "damaged";
            return parse;
        }
    }
    return parse;
}

std::string StatisticsFilePath(std::string_view directory) {
    if (directory.empty()) return {};
    return JoinPath(directory, kStatisticsFileName);
}

Statistics ReadStatistics(std::string_view path) {
    if (path.empty()) return {};
    // One byte more than the file's size tells a longer file from it.
    std::array<std::uint8_t, kStatisticsFileBytes + 1> raw{};
    const std::size_t n = ReadSavedFileRange(path, raw.data(), 0, raw.size());
    if (n == 0) return {};  // missing, empty, a link or no regular file: nothing to say
    StatisticsParse parse = StatisticsFromBytes({raw.data(), n});
    if (!parse.problem.empty()) ReportUnreadable(path, parse.problem);
    return parse.statistics;
}

bool WriteStatistics(std::string_view path, const Statistics& statistics, unsigned mode) {
    if (path.empty()) return false;
    const std::vector<std::uint8_t> bytes = StatisticsToBytes(statistics);
    if (WriteWholeFile(path, bytes.data(), bytes.size(), mode)) return true;
    ReportSaveFailure(path, errno);
    return false;
}

void UpdateStatistics(const SaveFolder& folder, const std::function<void(Statistics&)>& change,
                      const FileLock::Pause& pause) {
    const std::string path = StatisticsFilePath(folder.directory);
    if (path.empty() || !folder.Prepare(path)) return;
    // As for Score.dat: a lock held past the bound is a stuck holder, and the
    // atomic write goes ahead without it.
    FileLock lock(path, kScoreLockWaitMs, pause);
    Statistics statistics = ReadStatistics(path);
    change(statistics);
    WriteStatistics(path, statistics, folder.fileMode);
}

}  // namespace tsukimado
