#include "score/ScoreFile.h"

#include <cerrno>
#include <cstring>

#include "util/Clock.h"
#include "util/FileLock.h"
#include "util/FileUtil.h"
#include "util/Language.h"
#include "util/SaveReport.h"

namespace tsukimado {
namespace {

std::int32_t Get32(const std::uint8_t* p) {
    // Built byte by byte, so the host's byte order does not matter: 34 12 00 00 in hex reads as
    // 0x1234. The bytes are widened to unsigned first, because shifting a promoted int by 24 could
    // reach the sign bit.
    std::uint32_t v = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                      std::uint32_t{p[3]} << 24;
    return static_cast<std::int32_t>(v);
}

void Put32(std::uint8_t* p, std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

// Whether the new pair (a, b) goes ahead of the stored values (x, y).
bool GoesAhead(std::int32_t a, std::int32_t b, std::int32_t x, std::int32_t y) {
    // a is the value that ranks and b the other one. The new pair leads when a beats both stored
    // values, or when a equals one of them and the other is not below b. Equal pairs therefore
    // count as ahead: a new (150, 0) goes in front of a stored (150, 0) or (0, 150), but not of
    // (160, 0).
    return (x < a && y < a) || (x == a && y >= b) || (x != a && y == a && x >= b);
}

}  // namespace

ScoreImage ScoreImage::FromBytes(std::span<const std::uint8_t> bytes) {
    std::array<std::uint8_t, kScoreFileBytes> raw{};
    std::memcpy(raw.data(), bytes.data(), std::min(bytes.size(), raw.size()));
    ScoreImage image;
    const std::uint8_t* p = raw.data();
    for (ScoreTable& table : image.tables) {
        for (ScoreRecord& r : table.records) {
            r.time = Get32(p);
            r.first = Get32(p + 4);
            r.second = Get32(p + 8);
            p += kScoreRecordBytes;
        }
    }
    // After three tables of 12000 bytes p stands at offset 36000, and the reserved block fills the
    // remaining 12000.
    std::memcpy(image.reserved.data(), p, image.reserved.size());
    return image;
}

std::array<std::uint8_t, kScoreFileBytes> ScoreImage::ToBytes() const {
    std::array<std::uint8_t, kScoreFileBytes> raw{};
    std::uint8_t* p = raw.data();
    for (const ScoreTable& table : tables) {
        for (const ScoreRecord& r : table.records) {
            Put32(p, r.time);
            Put32(p + 4, r.first);
            Put32(p + 8, r.second);
            p += kScoreRecordBytes;
        }
    }
    std::memcpy(p, reserved.data(), reserved.size());
    return raw;
}

ScoreTable* ScoreImage::Table(int game) {
    if (game < 1 || game > kScoreGames) return nullptr;
    return &tables[static_cast<std::size_t>(game - 1)];
}

const ScoreTable* ScoreImage::Table(int game) const {
    // The cast only shares the range check and lookup; the other overload modifies nothing, and
    // the result is const again.
    return const_cast<ScoreImage*>(this)->Table(game);
}

std::string_view ScoreUnitWord(int game) {
    switch (game) {
        case 1: return Tr("文");
        case 2: return Tr("点");
        case 3: return Tr("貫");
        default: return "";
    }
}

int InsertScore(ScoreTable& table, int won, std::int32_t first, std::int32_t second) {
    // The ranking value is first after a win and second otherwise, so (0, 0, 180) ranks as a =
    // 180, b = 0.
    std::int32_t a = won ? first : second;
    std::int32_t b = won ? second : first;
    auto& records = table.records;
    int index = -1;
    for (int i = 0; i < kScoreRecordsPerTable; ++i) {
        const ScoreRecord& r = records[static_cast<std::size_t>(i)];
        if (!r.Used() || GoesAhead(a, b, r.first, r.second)) {
            index = i;
            break;
        }
    }
    if (index < 0) return -1;
    // Runs from the end so that each record is copied before it is overwritten; in a full table
    // the last one drops out.
    for (int i = kScoreRecordsPerTable - 1; i > index; --i) {
        records[static_cast<std::size_t>(i)] = records[static_cast<std::size_t>(i - 1)];
    }
    // The file holds 32 bits of time; the wrap after 2038 is the format's.
    auto now = static_cast<std::int32_t>(static_cast<std::uint32_t>(CurrentClock().WallTime()));
    // Stored in the caller's order, not as (a, b), because the order is what later tells a win
    // from a loss.
    records[static_cast<std::size_t>(index)] = ScoreRecord{now, first, second};
    return index;
}

std::array<int, kScoreRecordsPerTable> RankNumbers(const ScoreTable& table) {
    std::array<int, kScoreRecordsPerTable> numbers{};
    int rank = 0;
    std::int32_t g1 = 0, g2 = 0;
    for (std::size_t i = 0; i < table.records.size(); ++i) {
        const ScoreRecord& r = table.records[i];
        if (!r.Used()) continue;
        // A pair matches the group in either order, so (150, 0), (0, 150), (120, 0) get ranks 1,
        // 1, 2. The rank > 0 test keeps a first record of (0, 0) from matching the initial zeros
        // and getting rank 0. Only the latest group is compared, which works because equal pairs
        // stand next to each other in a sorted table.
        bool sameGroup = rank > 0 && (r.first == g1 || r.first == g2) &&
                         (r.second == g1 || r.second == g2);
        if (!sameGroup) {
            ++rank;
            g1 = r.first;
            g2 = r.second;
        }
        numbers[i] = rank;
    }
    return numbers;
}

int RankNumber(const ScoreTable& table, int index) {
    if (index < 0 || index >= kScoreRecordsPerTable) return 0;
    return RankNumbers(table)[static_cast<std::size_t>(index)];
}

std::string ScoreFilePath(std::string_view directory) {
    if (directory.empty()) return "";
    return JoinPath(directory, kScoreFileName);
}

ScoreImage ReadScoreImage(std::string_view path) {
    std::array<std::uint8_t, kScoreFileBytes> raw{};
    if (!path.empty()) ReadSavedFileRange(path, raw.data(), 0, raw.size());
    return ScoreImage::FromBytes(raw);
}

bool WriteScoreImage(std::string_view path, const ScoreImage& image, unsigned mode) {
    if (path.empty()) return false;
    auto raw = image.ToBytes();
    if (WriteWholeFile(path, raw.data(), raw.size(), mode)) return true;
    // errno is passed on directly after the failed write, before another call can change it.
    ReportSaveFailure(path, errno);
    return false;
}

ScoreOutcome RecordMatchScore(const SaveFolder& folder, int game, int won, std::int32_t first,
                              std::int32_t second, const FileLock::Pause& pause) {
    ScoreOutcome outcome;
    std::string path = ScoreFilePath(folder.directory);
    ScoreImage image;
    ScoreTable* table = image.Table(game);
    if (table == nullptr) return outcome;
    // Without a folder to save into the ranking comes from memory alone.
    if (path.empty() || !folder.Prepare(path)) {
        outcome.index = InsertScore(*table, won, first, second);
        outcome.table = *table;
        return outcome;
    }
    // A lock still held after the bound is not another copy finishing its
    // match (that takes milliseconds) but a stuck or hostile holder: the
    // record is written without it. The write is atomic, and it replaces the
    // locked file, so the stale lock stops blocking the matches after it.
    FileLock lock(path, kScoreLockWaitMs, pause, folder.fileMode);
    image = ReadScoreImage(path);
    outcome.index = InsertScore(*table, won, first, second);
    // A failed first save (a full disk) leaves no empty file of the lock's behind.
    if (outcome.index >= 0 && !WriteScoreImage(path, image, folder.fileMode)) lock.RemoveIfUnwritten();
    outcome.table = *table;
    return outcome;
}

}  // namespace tsukimado
