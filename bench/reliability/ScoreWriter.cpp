// The score file's writer as a program of its own, for the drivers beside
// it: "score_writer DIR COUNT BASE" records COUNT Kingo losses with leaders'
// points BASE, BASE + 1, ... in DIR/Score.dat, and counts each in
// DIR/Stats.dat, as a finished match does; "score_writer --check DIR" prints
// what the files hold: "absent", "empty" (the lock's file, made before the
// first write), "corrupt" (Score.dat of any other size than 48000 bytes, or
// with a used record after an empty one; Stats.dat that does not read as
// statistics), or "ok N M" with N the records of the Kingo table and M the
// Kingo matches counted.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "score/ScoreFile.h"
#include "score/Statistics.h"
#include "util/FileUtil.h"

using namespace tsukimado;

namespace {

int Check(const std::string& dir) {
    const auto bytes = ReadWholeFile(ScoreFilePath(dir));
    if (!bytes) {
        std::puts("absent");
        return 0;
    }
    if (bytes->empty()) {
        std::puts("empty");
        return 0;
    }
    if (bytes->size() != kScoreFileBytes) {
        std::puts("corrupt");
        return 1;
    }
    const ScoreImage image = ScoreImage::FromBytes(*bytes);
    for (const ScoreTable& table : image.tables) {
        bool empty_seen = false;
        for (const ScoreRecord& r : table.records) {
            if (r.Used() && empty_seen) {
                std::puts("corrupt");
                return 1;
            }
            empty_seen = empty_seen || !r.Used();
        }
    }
    int used = 0;
    for (const ScoreRecord& r : image.Table(2)->records) used += r.Used() ? 1 : 0;
    const auto stats = ReadWholeFile(StatisticsFilePath(dir));
    std::uint32_t counted = 0;
    if (stats && !stats->empty()) {
        const StatisticsParse parse = StatisticsFromBytes(*stats);
        if (!parse.problem.empty()) {
            std::puts("corrupt");
            return 1;
        }
        counted = parse.statistics.Game(2)->played;
    }
    std::printf("ok %d %u\n", used, counted);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--check") return Check(argv[2]);
    if (argc != 4) {
        std::fputs("usage: score_writer DIR COUNT BASE | score_writer --check DIR\n", stderr);
        return 2;
    }
    const long count = std::atol(argv[2]);
    const int base = std::atoi(argv[3]);
    for (long i = 0; i < count; ++i) {
        RecordMatchScore(SaveFolder(argv[1]), 2, 0, 0, base + static_cast<int>(i));
        UpdateStatistics(SaveFolder(argv[1]), [](Statistics& s) { CountMatch(s, {.game = 2, .finalPoints = 40}); });
    }
    return 0;
}
