#pragma once
// The ranking screen at the end of a match: the result goes into Score.dat,
// a closing picture is revealed, "お わ り" fades in, and ten rows of the
// game's ranking are listed around the new record, which is marked red. It
// runs on GameThread through the Board's ShowRanking command and ends on a
// click anywhere or after about 30 seconds.
#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "score/ScoreFile.h"
#include "score/Statistics.h"

namespace tsukimado {

class BoardCommands;

inline constexpr int kRankingRows = 10;

// The first index of the list window: 0, or index - 5 for a new record at
// index 10 or more (so that it is the sixth row).
int RankingListStart(int newIndex);

// What stands above the list.
enum class RankingHeadline {
    None,          // not placed
    HighestScore,  // index 0: banner 179
    NearTheTop,    // index 1 to 9: banner 178
    RankNumber,    // index 10 or more: "第 %d 位"
};
RankingHeadline RankingHeadlineFor(int newIndex);
std::string RankingHeadlineText(int rankNumber);

// "  %4d位   %s %4d%s %4d%s   日付 %s": rank number, 勝ち/負け/引分 of the
// record's two values, each value with the game's unit word, and the
// record's local date as %Y/%m/%d.
std::string RankingRowText(int rankNumber, const ScoreRecord& record, int game);

// The rows the screen lists, top to bottom, from y = 135 in steps of 16.
struct RankingRow {
    int index = 0;
    int y = 0;
    bool isNew = false;
    std::string text;
};
std::vector<RankingRow> RankingRows(const ScoreTable& table, int newIndex, int game);

// The whole screen on the Board: records the result in Score.dat in
// scoreFolder ("" keeps it in memory only), then shows it.
void ShowRankingScreen(BoardCommands& board, const SaveFolder& scoreFolder, int won, int first, int second, int game);

// The screen as the Board's configuration takes it (BoardConfig::ranking),
// with Score.dat in a folder (see util/FileLocations.h).
class ScoreRanking {
public:
    explicit ScoreRanking(SaveFolder folder) : folder_(std::move(folder)) {}
    void operator()(BoardCommands& board, int won, int first, int second, int game) const;
    const std::string& Directory() const { return folder_.directory; }

private:
    SaveFolder folder_;
};

// The Board's statistics hook (BoardConfig::statistics): counts each match
// into Stats.dat of a folder, waiting for its lock through the Board's waits.
class StatisticsRecorder {
public:
    explicit StatisticsRecorder(SaveFolder folder) : folder_(std::move(folder)) {}
    void operator()(BoardCommands& board, const MatchSummary& match) const;

private:
    SaveFolder folder_;
};

}  // namespace tsukimado
