// The real main window with a script that goes straight to the ranking
// screen, for the tests that close the program there: the program's own
// window, close paths and ranking, without a match to play first.
//
// Usage: ranking_close_app DATA_DIR [SPEED]. SPEED > 1 runs every wait and
// timer that many times faster. Standard output gets "ranking" when the
// screen starts and "ranking done" when it has ended by itself; the script
// then idles like the title screen, so a close that was lost shows as a
// process that does not end.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameClientDlg.h"
#include "board/Board.h"
#include "script/GameScript.h"
#include "platform/Platform.h"
#include "res/EmbeddedResources.h"
#include "games/RankingScreen.h"
#include "sound/SoundDevice.h"
#include "util/Clock.h"
#include "util/FileLocations.h"

using namespace tsukimado;

namespace {

// The system clock, faster.
class FastClock : public Clock {
public:
    explicit FastClock(int speed) : speed_(speed), origin_(SystemClock().NowMs()) {}
    void SleepMs(int ms) override { SystemClock().SleepMs((ms + speed_ - 1) / speed_); }
    std::int64_t NowMs() override { return origin_ + (SystemClock().NowMs() - origin_) * speed_; }
    std::time_t WallTime() override { return SystemClock().WallTime(); }
    LocalDate Today() override { return SystemClock().Today(); }

private:
    int speed_;
    std::int64_t origin_;
};

class RankingOnly : public GameScript {
public:
    using GameScript::GameScript;
    void Run() override {
        std::puts("ranking");
        std::fflush(stdout);
        Commands().ShowRanking(1, 300, 0, 1);
        std::puts("ranking done");
        std::fflush(stdout);
        for (;;) Commands().Wait(100);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: ranking_close_app DATA_DIR [SPEED]\n", stderr);
        return 2;
    }
    const int speed = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    FastClock fast(speed);
    if (speed > 1) SetCurrentClock(&fast);
    RegisterEmbeddedResources();
    if (!InitPlatform({PlatformBackend::Sdl, 1})) {
        std::fprintf(stderr, "ranking_close_app: no display: %s\n", PlatformError().c_str());
        return 1;
    }
    {
        GameClientConfig config;
        config.settings = SaveFolder(argv[1]);
        const std::string folder = argv[1];
        config.board = [folder] {
            BoardConfig board;
            board.soundDirectory = CurrentLayout().soundDirectory;
            board.script = [](BoardCommands& b) { return std::make_unique<RankingOnly>(b); };
            board.ranking = ScoreRanking(SaveFolder(folder));
            return board;
        };
        CGameClientDlg dialog(std::move(config));
        if (dialog.Create()) dialog.DoModal();
        ReleaseSoundDevice();
        dialog.Destroy();
    }
    ShutdownPlatform();
    SetCurrentClock(nullptr);
    return 0;
}
