// Stats.dat images from the fuzzer: reading never fails, bytes that read as
// statistics are exactly what writing them gives back, and counting a match
// into what was read leaves statistics that read back as written.
#include <cstdint>
#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "score/Statistics.h"

using namespace tsukimado;
using tsukimado::fuzz::Check;
using tsukimado::fuzz::Take32;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const StatisticsParse parse = StatisticsFromBytes({data, size});
    if (!parse.problem.empty()) {
        Check(parse.statistics == Statistics{});
        return 0;
    }
    const std::vector<std::uint8_t> bytes = StatisticsToBytes(parse.statistics);
    Check(bytes.size() == size && std::memcmp(bytes.data(), data, size) == 0);

    // A match made of the file's own first bytes after its header.
    Statistics counted = parse.statistics;
    const std::uint32_t bits = static_cast<std::uint32_t>(Take32(data + 16));
    const MatchSummary match{.game = static_cast<int>(bits % 5),  // 0 and 4 invalid
                             .won = (bits & 8) != 0,
                             .bankrupt = (bits & 16) != 0,
                             .finalPoints = Take32(data + 20),
                             .dealsWonAsPlayer = static_cast<int>(bits >> 24),
                             .dealsWonAsDealer = static_cast<int>((bits >> 16) & 0xff)};
    CountMatch(counted, match);
    const StatisticsParse again = StatisticsFromBytes(StatisticsToBytes(counted));
    Check(again.problem.empty() && again.statistics == counted);
    return 0;
}
