#pragma once
// Score.dat: three rankings of 1000 records (Oicho-Kabu, Kingo, Sashikomi)
// and a reserved block, 48000 bytes of little-endian 32-bit integers. The
// reserved block is never interpreted, only written back as it was read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "util/FileLocations.h"
#include "util/FileLock.h"

namespace tsukimado {

inline constexpr int kScoreGames = 3;
inline constexpr int kScoreRecordsPerTable = 1000;
inline constexpr std::size_t kScoreRecordBytes = 12;
inline constexpr std::size_t kScoreTableBytes = kScoreRecordBytes * kScoreRecordsPerTable;
inline constexpr std::size_t kScoreFileBytes = 4 * kScoreTableBytes;
inline constexpr char kScoreFileName[] = "Score.dat";

struct ScoreRecord {
    std::int32_t time = 0;    // seconds since 1970 UTC; 0 marks an empty record
    std::int32_t first = 0;   // the human's final points after a won match, else 0
    std::int32_t second = 0;  // 0 after a won match, else the leader's final points

    bool Used() const { return time != 0; }
    bool operator==(const ScoreRecord&) const = default;
};

// Used records first, best first; everything after the first empty record
// is empty (in a file written by this program).
struct ScoreTable {
    std::array<ScoreRecord, kScoreRecordsPerTable> records{};
};

// The whole file held in memory.
struct ScoreImage {
    std::array<ScoreTable, kScoreGames> tables{};
    std::array<std::uint8_t, kScoreTableBytes> reserved{};

    // Reads the first 48000 bytes; a shorter image leaves the rest zero.
    static ScoreImage FromBytes(std::span<const std::uint8_t> bytes);
    std::array<std::uint8_t, kScoreFileBytes> ToBytes() const;

    // game 1 to 3; null for any other number.
    ScoreTable* Table(int game);
    const ScoreTable* Table(int game) const;
};

// The unit word shown after the values: "文", "点", "貫"; "" for another game.
std::string_view ScoreUnitWord(int game);

// Places a match result in the table and returns its index, or -1 when it
// ranks below all 1000 stored records (the table is then unchanged). The
// record gets the current clock's wall time. After a win pass
// (1, points, 0), otherwise (0, 0, leader's points).
int InsertScore(ScoreTable& table, int won, std::int32_t first, std::int32_t second);

// Dense rank numbers of the used records, in index order: equal value pairs
// share a number, and the next distinct pair takes the next number. Entries
// for empty records are 0.
std::array<int, kScoreRecordsPerTable> RankNumbers(const ScoreTable& table);
// The rank number of the record at index; 0 for an empty record or an index
// outside the table.
int RankNumber(const ScoreTable& table, int index);

// Score.dat in directory; "" when directory is "" (then nothing is stored).
std::string ScoreFilePath(std::string_view directory);

// The file read into a zero-filled image: a missing or unreadable file reads
// as all zero, a short one fills only its length, bytes past 48000 are ignored.
// Only a regular file with no other name is read, never through a link.
ScoreImage ReadScoreImage(std::string_view path);
// Writes the file with the given mode; a failure prints its line.
bool WriteScoreImage(std::string_view path, const ScoreImage& image, unsigned mode = 0666);

// What a finished match leaves: the game's table as placed in memory and the
// new record's index (-1 when not placed).
struct ScoreOutcome {
    ScoreTable table;
    int index = -1;
};

// The longest wait for another writer's lock on Score.dat.
inline constexpr int kScoreLockWaitMs = 2000;

// Reads Score.dat in folder (made first when it is a per-user one), inserts the result into the game's table and
// writes the file back when the record was placed, holding an advisory lock
// throughout so that two copies of the program finishing together lose no
// record. The lock is waited for at most kScoreLockWaitMs, with pause (an
// abort point may throw out of it) between tries; then the record is written
// without it. With an empty folder name nothing is read or written and the
// record stands alone. A failed write prints its line on standard error (see
// util/SaveReport.h); the outcome is still the table in memory.
ScoreOutcome RecordMatchScore(const SaveFolder& folder, int game, int won, std::int32_t first,
                              std::int32_t second, const FileLock::Pause& pause = {});

}  // namespace tsukimado
