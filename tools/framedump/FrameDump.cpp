// Prints one line per distinct frame: the headless window's picture after
// every step of GameThread in a seeded match of each game (from the title
// screen through the ranking back to the title), then the main window and
// every page of the guide. Two runs of the same build print the same lines;
// a refactoring that keeps the pictures keeps them too:
//
//     build/tools/framedump/framedump > before.txt   (and later after.txt)
//     diff before.txt after.txt
//
// With --matches [SEED...] it prints instead the window's and the Surface's
// pictures at every sleep of GameThread in a match of each game from its
// first deal, the human clicking the first button each wait accepts, once
// for each seed (default 1 2 3).
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/GameClientDlg.h"
#include "script/GameScript.h"
#include "board/testing/BoardHarness.h"
#include "board/testing/RecordingSounds.h"
#include "games/CardGames.h"
#include "games/TitleScript.h"
#include "guide/GuidePages.h"
#include "guide/GuideWindow.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "res/EmbeddedResources.h"
#include "games/RankingScreen.h"
#include "util/Clock.h"

namespace tsukimado {
namespace {

using testing::BoardHarness;
using testing::PlayerAction;
using testing::ScriptedPlayer;
using testing::WaitInfo;

std::uint64_t Fnv(const std::vector<COLORREF>& pixels) {
    std::uint64_t h = 1469598103934665603ull;
    for (COLORREF c : pixels) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::uint64_t WindowHash(const Window& w, int width, int height) {
    std::vector<COLORREF> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(w.FrontBufferPixel(x, y));
    return Fnv(pixels);
}

// Chooses among the offered buttons at random (the same for a seed); lets a
// timed wait run out now and then. The buttons are taken in reading order,
// so that the order a prompt registers them in does not steer the match.
ScriptedPlayer::Policy RandomPolicy(unsigned seed) {
    auto rng = std::make_shared<std::mt19937>(seed);
    return [rng](const WaitInfo& w) {
        std::vector<ButtonInfo> offered;
        for (const ButtonInfo& b : w.buttons)
            if (b.kind & w.mask) offered.push_back(b);
        if (offered.empty()) return PlayerAction::None();
        std::stable_sort(offered.begin(), offered.end(), [](const ButtonInfo& a, const ButtonInfo& b) {
            return a.rect.top != b.rect.top ? a.rect.top < b.rect.top : a.rect.left < b.rect.left;
        });
        auto roll = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(*rng); };
        if (w.timeoutMs != 0 && roll(2) == 0) return PlayerAction::None();
        return PlayerAction::At(ScriptedPlayer::Centre(offered[roll(static_cast<int>(offered.size()))]));
    };
}

void DumpMatch(int game, unsigned seed, const std::string& scoreDir) {
    std::filesystem::remove(std::filesystem::path(scoreDir) / "Score.dat");
    const GameRegistry games = CardGames();
    BoardHarness h({.seed = seed, .ranking = ScoreRanking(scoreDir)});
    h.player().Click(100, game).Click(0xff000, 0x8000);
    h.player().SetPolicy(RandomPolicy(seed));
    h.Start([&games](BoardCommands& commands) { return std::make_unique<TitleScript>(commands, games); });
    int invitations = 0;
    std::size_t texts = 0;
    std::uint64_t last = 0;
    int frame = 0, steps = 0;
    const bool ended = h.RunUntil([&] {
        ++steps;
        const std::vector<COLORREF> picture = h.WindowPicture({0, 0, kBoardWidth, kBoardHeight});
        const std::uint64_t hash = Fnv(picture);
        if (hash != last) {
            std::printf("game %d frame %d %016llx\n", game, frame++, static_cast<unsigned long long>(hash));
            last = hash;
        }
        for (; texts < h.Texts().size(); ++texts) invitations += h.Texts()[texts].text == title_text::kInvitation1;
        return invitations == 2;
    });
    std::printf("game %d %s after %d frames\n", game, ended ? "back at the title" : "DID NOT END", frame);
}

void DumpFirstButtonMatches(const std::vector<std::uint32_t>& seeds) {
    const Rect all{0, 0, kBoardWidth, kBoardHeight};
    const GameRegistry games = CardGames();
    // One set of cards for every match, as a run of matches keeps it.
    auto cards = std::make_shared<CardSet>();
    for (int game = 1; game <= 3; ++game) {
        for (std::uint32_t seed : seeds) {
            BoardHarness h({.seed = seed, .cards = cards});
            h.player().SetPolicy(&ScriptedPlayer::FirstAccepted);
            h.Start([&games, game](BoardCommands& commands) { return games.Find(game)(commands); });
            std::uint64_t last = 0;
            int frame = 0;
            const bool ended = h.RunUntil([&] {
                const std::uint64_t hash = Fnv(h.WindowPicture(all)) ^ (Fnv(h.SurfacePicture(all)) << 1);
                if (hash != last) {
                    std::printf("%d %u %d %016llx\n", game, seed, frame++, static_cast<unsigned long long>(hash));
                    last = hash;
                }
                return h.ThreadEnded();
            });
            std::printf("%d %u end %d %d\n", game, seed, frame, ended ? 1 : 0);
        }
    }
}

class IdleScript : public GameScript {
public:
    using GameScript::GameScript;
    void Run() override {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Commands().AbortCheck();
        }
    }
};

void Pump() {
    for (int i = 0; i < 50 && PumpEvents(0); ++i) {
    }
}

void DumpWindows(const std::string& dir) {
    VirtualClock clock;
    SetCurrentClock(&clock);
    RegisterEmbeddedResources();
    if (!InitPlatform({PlatformBackend::Headless, 1})) return;
    {
        GameClientConfig config;
        config.settings = dir;
        config.soundDevice = false;
        config.board = [] {
            BoardConfig b;
            b.sounds = std::make_unique<testing::RecordingSounds>();
            b.script = [](BoardCommands& board) { return std::make_unique<IdleScript>(board); };
            return b;
        };
        CGameClientDlg dlg(std::move(config));
        if (!dlg.Create()) return;
        dlg.PostTask([&] {
            Pump();
            std::printf("main caption active %016llx\n", static_cast<unsigned long long>(WindowHash(dlg, kMainWidth, 24)));
            headless::Activate(dlg, false);
            Pump();
            std::printf("main caption inactive %016llx\n", static_cast<unsigned long long>(WindowHash(dlg, kMainWidth, 24)));
            headless::Activate(dlg, true);
            Pump();
            GuideWindow& guide = dlg.Guide();
            for (int chapter : {10, 11, 20, 30, 40}) {
                guide.Navigate(chapter, 0);
                Pump();
                const int pages = guide.PageCount();
                for (int page = 0; page < pages; ++page) {
                    guide.Navigate(chapter, page);
                    Pump();
                    std::printf("guide %d page %d %016llx\n", chapter, page,
                                static_cast<unsigned long long>(WindowHash(guide, kGuideWidth, kGuideHeight)));
                }
            }
            headless::Activate(guide, false);
            Pump();
            std::printf("guide inactive %016llx\n",
                        static_cast<unsigned long long>(WindowHash(guide, kGuideWidth, kGuideHeight)));
            dlg.Post(WM_CLOSE);
        });
        dlg.DoModal();
    }
    ShutdownPlatform();
    SetCurrentClock(nullptr);
}

}  // namespace
}  // namespace tsukimado

int main(int argc, char** argv) {
    using namespace tsukimado;
    if (argc > 1 && std::string_view(argv[1]) == "--matches") {
        std::vector<std::uint32_t> seeds;
        for (int i = 2; i < argc; ++i) seeds.push_back(static_cast<std::uint32_t>(std::strtoul(argv[i], nullptr, 10)));
        if (seeds.empty()) seeds = {1, 2, 3};
        DumpFirstButtonMatches(seeds);
        return 0;
    }
    char pattern[] = "/tmp/framedump-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string dir = pattern;
    for (int game = 1; game <= 3; ++game) DumpMatch(game, 20260615u + game, dir);
    DumpWindows(dir);
    std::filesystem::remove_all(dir);
    return 0;
}
