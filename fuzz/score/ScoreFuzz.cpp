// Score.dat images and match results from the fuzzer: reading never fails,
// the image round-trips, and InsertScore keeps the table's shape.
#include <cstdint>
#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "score/ScoreFile.h"

using namespace tsukimado;
using tsukimado::fuzz::Check;
using tsukimado::fuzz::Take32;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The last 13 bytes, when there are that many, are the match result.
    int won = 1, game = 1;
    std::int32_t first = 100, second = 0;
    std::size_t imageSize = size;
    if (size >= 13) {
        const std::uint8_t* p = data + size - 13;
        won = p[0] & 1;
        first = Take32(p + 1);
        second = Take32(p + 5);
        // The unsigned cast keeps the remainder within 0 to 4 for negative input too: -1 becomes
        // 4294967295, which gives 0.
        game = static_cast<int>(static_cast<std::uint32_t>(Take32(p + 9)) % 5);  // 0 and 4 invalid
        imageSize = size - 13;
    }

    ScoreImage image = ScoreImage::FromBytes({data, imageSize});
    auto bytes = image.ToBytes();
    // Input longer than the image is compared only up to the image's size; shorter input must be
    // followed by zeros.
    std::size_t kept = imageSize < bytes.size() ? imageSize : bytes.size();
    Check(std::memcmp(bytes.data(), data, kept) == 0);
    for (std::size_t i = kept; i < bytes.size(); ++i) Check(bytes[i] == 0);

    ScoreTable* table = image.Table(game);
    if (table == nullptr) {
        Check(game < 1 || game > 3);
        return 0;
    }
    // InsertScore changes the table in place, so the checks below need this copy.
    ScoreTable before = *table;
    int index = InsertScore(*table, won, first, second);
    Check(index >= -1 && index < kScoreRecordsPerTable);
    if (index < 0) {
        Check(table->records == before.records);
    } else {
        auto at = static_cast<std::size_t>(index);
        Check(table->records[at].first == first && table->records[at].second == second);
        for (std::size_t i = 0; i < at; ++i) Check(table->records[i] == before.records[i]);
        // Records from the insertion point on move down by one and the last drops out: with index
        // 2, the old record 2 must now be at 3.
        for (std::size_t i = at + 1; i < table->records.size(); ++i) {
            Check(table->records[i] == before.records[i - 1]);
        }
    }

    auto ranks = RankNumbers(*table);
    int last = 0;
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        if (!table->records[i].Used()) {
            Check(ranks[i] == 0);
            continue;
        }
        // A rank either repeats or goes up by one, so 1, 1, 2 passes and 1, 1, 3 fails. As last
        // starts at 0, the first used record must have rank 1.
        Check(ranks[i] == last || ranks[i] == last + 1);
        Check(ranks[i] >= 1);
        last = ranks[i];
    }
    return 0;
}
