// Prints a hash of the window's picture at every sleep of the game thread
// during a headless match of each game (arguments: seeds, default 1 2 3).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/games/HeadlessMatch.h"

using namespace tsukimado;

namespace {

// Xors each whole pixel in and then multiplies, wrapping modulo 2^64, so the result depends on the
// order of the pixels as well as their colours.
std::uint64_t Hash(const std::vector<COLORREF>& picture) {
    std::uint64_t h = 1469598103934665603ull;
    for (COLORREF c : picture) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::uint32_t> seeds;
    for (int i = 1; i < argc; ++i) seeds.push_back(static_cast<std::uint32_t>(std::strtoul(argv[i], nullptr, 10)));
    if (seeds.empty()) seeds = {1, 2, 3};
    const Rect all{0, 0, kBoardWidth, kBoardHeight};
    for (int game = 1; game <= 3; ++game) {
        for (std::uint32_t seed : seeds) {
            std::uint64_t last = 0;
            int frames = 0;
            const bool ended = bench::PlayHeadlessMatch(game, seed, [&](testing::BoardHarness& h) {
                // The Surface's hash is shifted by one bit before the xor: unshifted, two pictures
                // with equal hashes would cancel to 0 whatever they showed.
                const std::uint64_t now = Hash(h.WindowPicture(all)) ^ (Hash(h.SurfacePicture(all)) << 1);
                // A sleep that changed neither picture prints nothing, so the frame number counts
                // changes, not sleeps; after three printed lines the end line says 3.
                if (now == last) return;
                last = now;
                std::printf("%d %u %d %016llx\n", game, seed, frames++, static_cast<unsigned long long>(now));
            });
            std::printf("%d %u end %d %d\n", game, seed, frames, ended ? 1 : 0);
        }
    }
    return 0;
}
