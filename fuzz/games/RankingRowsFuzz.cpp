// The ranking's rows from arbitrary tables: every input is a run of cases of
// a 12000-byte table, the new record's index and the game, so that large
// inputs carry many tables. Each row keeps its layout: the rank, the result
// word that its values give, both values with the game's unit word, the date.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "games/RankingScreen.h"
#include "score/ScoreFile.h"
#include "util/ShiftJis.h"

using namespace tsukimado;
using tsukimado::fuzz::Check;
using tsukimado::fuzz::Take32;

namespace {

int Digits(long long v) {
    int n = v < 0 ? 2 : 1;
    for (v = v < 0 ? -(v / 10) : v / 10; v != 0; v /= 10) ++n;
    return n;
}

void CheckRow(const std::string& row, int rank, const ScoreRecord& r, int game) {
    const std::string unit(ScoreUnitWord(game));
    const char* word = r.first > r.second ? "勝ち" : r.first < r.second ? "負け" : "引分";
    Check(row.rfind("  ", 0) == 0);
    const std::size_t at = row.find(word);
    Check(at != std::string::npos && row.find("位   ") < at);
    Check(std::atoll(row.c_str()) == rank);
    const std::string rest = row.substr(at + std::strlen(word));
    Check(std::atoll(rest.c_str()) == r.first);
    Check(rest.find(unit) != std::string::npos);
    // "YYYY/MM/DD" closes the row after "日付 ".
    const std::size_t date = row.rfind("日付 ");
    Check(date != std::string::npos && row.size() == date + std::strlen("日付 ") + 10);
    const std::string day = row.substr(row.size() - 10);
    Check(day[4] == '/' && day[7] == '/');
    // Fields wider than four places push the row out, never cut it.
    const int units = 2 * (unit.empty() ? 0 : 2);
    const int width = 2 + std::max(4, Digits(rank)) + 2 + 3 + 4 + 1 + std::max(4, Digits(r.first)) + 1 +
                      std::max(4, Digits(r.second)) + 3 + 4 + 1 + 10 + units;
    Check(ShiftJisWidth(row) == width);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kCase = kScoreTableBytes + 8;
    for (std::size_t offset = 0; offset == 0 || offset < size; offset += kCase) {
        const std::size_t n = std::min(kCase, size - offset);
        const std::uint8_t* p = data + offset;
        int newIndex = -1, game = 1;
        std::size_t tableBytes = n;
        if (n >= 8) {
            newIndex = static_cast<int>(Take32(p + n - 8) % 1100) - 50;
            game = static_cast<int>(static_cast<std::uint32_t>(Take32(p + n - 4)) % 5);
            tableBytes = n - 8;
        }
        const ScoreImage image = ScoreImage::FromBytes({p, tableBytes});
        const ScoreTable& table = image.tables[0];
        const auto ranks = RankNumbers(table);

        const auto rows = RankingRows(table, newIndex, game);
        Check(rows.size() <= static_cast<std::size_t>(kRankingRows));
        int expectIndex = RankingListStart(newIndex);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const RankingRow& row = rows[k];
            Check(row.index == expectIndex++);
            Check(row.y == 135 + 16 * static_cast<int>(k));
            Check(row.isNew == (row.index == newIndex));
            const ScoreRecord& r = table.records[static_cast<std::size_t>(row.index)];
            Check(r.Used());
            Check(row.text == RankingRowText(ranks[static_cast<std::size_t>(row.index)], r, game));
            CheckRow(row.text, ranks[static_cast<std::size_t>(row.index)], r, game);
        }
        // Any rank number and any record, used or not.
        const std::int32_t anyRank = n >= 12 ? Take32(p) : 1;
        CheckRow(RankingRowText(anyRank, table.records[1], game), anyRank, table.records[1], game);
        if (size == 0) break;
    }
    return 0;
}
