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
//
// --tiles [SEED...] plays the same matches and prints, at each sleep whose
// window picture differs from the one before, the hashes of its 16x16
// tiles; --compare BEFORE AFTER reads two such dumps (of two builds) and
// says where their pictures differ, sleep by sleep: a change meant to touch
// a few places shows that it touched nothing else.
//
//     build/tools/framedump/framedump --tiles > before.txt   (and later after.txt)
//     build/tools/framedump/framedump --compare before.txt after.txt
//
// A first argument --lang en dumps the English edition's frames instead.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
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
#include "po/EnglishCatalogue.h"
#include "res/EmbeddedResources.h"
#include "games/RankingScreen.h"
#include "util/Clock.h"
#include "util/Language.h"

namespace tsukimado {
namespace {

using testing::BoardHarness;
using testing::PlayerAction;
using testing::ScriptedPlayer;
using testing::WaitInfo;

// Each step takes in a whole COLORREF instead of a single byte, so the values differ from the
// usual byte-wise FNV-1a and compare only with others from this function.
std::uint64_t Fnv(const std::vector<COLORREF>& pixels) {
    std::uint64_t h = 1469598103934665603ull;
    for (COLORREF c : pixels) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Reads what the window has already drawn, so callers run Pump first.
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
        for (; texts < h.Texts().size(); ++texts) invitations += h.Texts()[texts].text == Tr(title_text::kInvitation1);
        return invitations == 2;
    });
    std::printf("game %d %s after %d frames\n", game, ended ? "back at the title" : "DID NOT END", frame);
}

// A match of each game from its first deal for every seed, the human
// clicking the first button each wait accepts: atSleep at every sleep of
// GameThread, atEnd when the match is over (or did not end).
void PlayFirstButtonMatches(const std::vector<std::uint32_t>& seeds,
                            const std::function<void(int game, std::uint32_t seed, BoardHarness& h)>& atSleep,
                            const std::function<void(int game, std::uint32_t seed, bool ended)>& atEnd) {
    const GameRegistry games = CardGames();
    // One set of cards for every match, as a run of matches keeps it.
    auto cards = std::make_shared<CardSet>();
    for (int game = 1; game <= 3; ++game) {
        for (std::uint32_t seed : seeds) {
            BoardHarness h({.seed = seed, .cards = cards});
            h.player().SetPolicy(&ScriptedPlayer::FirstAccepted);
            h.Start([&games, game](BoardCommands& commands) { return games.Find(game)(commands); });
            const bool ended = h.RunUntil([&] {
                atSleep(game, seed, h);
                return h.ThreadEnded();
            });
            atEnd(game, seed, ended);
        }
    }
}

void DumpFirstButtonMatches(const std::vector<std::uint32_t>& seeds) {
    const Rect all{0, 0, kBoardWidth, kBoardHeight};
    std::uint64_t last = 0;
    int frame = 0;
    PlayFirstButtonMatches(
        seeds,
        [&](int game, std::uint32_t seed, BoardHarness& h) {
            const std::uint64_t hash = Fnv(h.WindowPicture(all)) ^ (Fnv(h.SurfacePicture(all)) << 1);
            if (hash != last) {
                std::printf("%d %u %d %016llx\n", game, seed, frame++, static_cast<unsigned long long>(hash));
                last = hash;
            }
        },
        [&](int game, std::uint32_t seed, bool ended) {
            std::printf("%d %u end %d %d\n", game, seed, frame, ended ? 1 : 0);
            last = 0;
            frame = 0;
        });
}

constexpr int kTile = 16;
constexpr int kTilesAcross = kBoardWidth / kTile, kTilesDown = kBoardHeight / kTile;

std::string TileHashes(const std::vector<COLORREF>& picture) {
    std::string line;
    line.reserve(kTilesAcross * kTilesDown * 8);
    for (int ty = 0; ty < kTilesDown; ++ty)
        for (int tx = 0; tx < kTilesAcross; ++tx) {
            std::uint32_t h = 2166136261u;
            for (int y = ty * kTile; y < (ty + 1) * kTile; ++y)
                for (int x = tx * kTile; x < (tx + 1) * kTile; ++x) {
                    h ^= picture[static_cast<std::size_t>(y) * kBoardWidth + x];
                    h *= 16777619u;
                }
            char hex[9];
            std::snprintf(hex, sizeof hex, "%08x", h);
            line += hex;
        }
    return line;
}

void DumpTiledMatches(const std::vector<std::uint32_t>& seeds) {
    const Rect all{0, 0, kBoardWidth, kBoardHeight};
    std::string last;
    int step = 0;
    PlayFirstButtonMatches(
        seeds,
        [&](int game, std::uint32_t seed, BoardHarness& h) {
            std::string tiles = TileHashes(h.WindowPicture(all));
            if (tiles != last) {
                std::printf("%d %u %d %s\n", game, seed, step, tiles.c_str());
                last = std::move(tiles);
            }
            ++step;
        },
        [&](int game, std::uint32_t seed, bool ended) {
            std::printf("%d %u end %d %d\n", game, seed, step, ended ? 1 : 0);
            last.clear();
            step = 0;
        });
}

// One dump of --tiles: for each match (game and seed), its pictures by the
// sleep they start at, and how many sleeps it ran.
struct TiledDump {
    std::map<std::string, std::map<int, std::string>> pictures;
    std::map<std::string, int> steps;
};

bool ReadTiledDump(const char* path, TiledDump& dump) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string game, seed, step, tiles;
        fields >> game >> seed >> step >> tiles;
        const std::string match = game + " " + seed;
        if (step == "end")
            dump.steps[match] = std::stoi(tiles);
        else
            dump.pictures[match][std::stoi(step)] = tiles;
    }
    return true;
}

// The changed tiles of two pictures, as the bounding boxes of groups of
// touching tiles, in pixels.
std::vector<Rect> ChangedAreas(const std::string& a, const std::string& b) {
    std::vector<int> changed(kTilesAcross * kTilesDown, 0);
    for (int t = 0; t < kTilesAcross * kTilesDown; ++t)
        changed[t] = a.compare(static_cast<std::size_t>(t) * 8, 8, b, static_cast<std::size_t>(t) * 8, 8) != 0;
    std::vector<Rect> areas;
    for (int t = 0; t < kTilesAcross * kTilesDown; ++t) {
        if (changed[t] != 1) continue;
        Rect box;
        std::vector<int> todo{t};
        changed[t] = 2;
        while (!todo.empty()) {
            const int c = todo.back();
            todo.pop_back();
            const int cx = c % kTilesAcross, cy = c / kTilesAcross;
            box = box.Union({cx * kTile, cy * kTile, (cx + 1) * kTile, (cy + 1) * kTile});
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = cx + dx, ny = cy + dy;
                    if (nx < 0 || ny < 0 || nx >= kTilesAcross || ny >= kTilesDown) continue;
                    const int n = ny * kTilesAcross + nx;
                    if (changed[n] == 1) {
                        changed[n] = 2;
                        todo.push_back(n);
                    }
                }
        }
        areas.push_back(box);
    }
    return areas;
}

std::string AreaText(const Rect& r) {
    char text[64];
    std::snprintf(text, sizeof text, "(%d,%d)-(%d,%d)", r.left, r.top, r.right, r.bottom);
    return text;
}

// Prints, for each match, the sleeps whose pictures differ and the areas
// that differ, each distinct set of areas once with its sleeps.
int CompareTiledDumps(const char* beforePath, const char* afterPath) {
    TiledDump before, after;
    if (!ReadTiledDump(beforePath, before) || !ReadTiledDump(afterPath, after)) {
        std::fprintf(stderr, "framedump: cannot read %s or %s\n", beforePath, afterPath);
        return 2;
    }
    int differing = 0;
    for (const auto& [match, pictures] : before.pictures) {
        const auto other = after.pictures.find(match);
        if (other == after.pictures.end()) {
            std::printf("match %s: only in the first dump\n", match.c_str());
            ++differing;
            continue;
        }
        const int steps = before.steps[match];
        if (steps != after.steps[match])
            std::printf("match %s: %d sleeps, then %d\n", match.c_str(), steps, after.steps[match]);
        std::map<std::string, std::vector<int>> bySet;  // areas -> sleeps
        int changedSleeps = 0;
        std::string a, b;
        auto ai = pictures.begin();
        auto bi = other->second.begin();
        for (int step = 0; step < std::max(steps, after.steps[match]); ++step) {
            bool moved = false;
            if (ai != pictures.end() && ai->first == step) a = (ai++)->second, moved = true;
            if (bi != other->second.end() && bi->first == step) b = (bi++)->second, moved = true;
            if (!moved || a == b) continue;
            ++changedSleeps;
            std::string set;
            for (const Rect& r : ChangedAreas(a, b)) set += (set.empty() ? "" : " ") + AreaText(r);
            bySet[set].push_back(step);
        }
        std::printf("match %s: %d sleeps, %d new pictures differ\n", match.c_str(), steps, changedSleeps);
        for (const auto& [set, sleeps] : bySet) {
            std::printf("  %s at %zu sleeps:", set.c_str(), sleeps.size());
            for (std::size_t i = 0; i < sleeps.size() && i < 12; ++i) std::printf(" %d", sleeps[i]);
            std::printf(sleeps.size() > 12 ? " ...\n" : "\n");
        }
        differing += changedSleeps > 0;
    }
    return differing > 0 ? 1 : 0;
}

class IdleScript : public GameScript {
public:
    using GameScript::GameScript;
    void Run() override {
        // The loop has no exit of its own: the script ends only when AbortCheck does not return.
        // The sleep uses real time, not the virtual clock, and keeps the thread from spinning.
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Commands().AbortCheck();
        }
    }
};

void Pump() {
    // Stops early once PumpEvents returns false; the limit keeps events that cause further events
    // from holding the tool here for ever.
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
            for (int chapter : {10, 11, 12, 20, 30, 40}) {
                if (!FindGuideChapter(chapter)) continue;  // the glossary is the English edition's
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
    if (argc > 2 && std::string_view(argv[1]) == "--lang") {
        const std::optional<Language> language = ParseLanguageName(argv[2]);
        if (!language) return 2;
        SetEdition(*language, *language == Language::English ? &EnglishCatalogue() : nullptr);
        argc -= 2;
        argv += 2;
    }
    if (argc == 4 && std::string_view(argv[1]) == "--compare") return CompareTiledDumps(argv[2], argv[3]);
    if (argc > 1 && (std::string_view(argv[1]) == "--matches" || std::string_view(argv[1]) == "--tiles")) {
        std::vector<std::uint32_t> seeds;
        for (int i = 2; i < argc; ++i) seeds.push_back(static_cast<std::uint32_t>(std::strtoul(argv[i], nullptr, 10)));
        if (seeds.empty()) seeds = {1, 2, 3};
        if (std::string_view(argv[1]) == "--tiles")
            DumpTiledMatches(seeds);
        else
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
