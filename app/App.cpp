#include "app/App.h"

#include <SDL_hints.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "app/AppInfo.h"
#include "app/CommandLine.h"
#include "app/GameClientDlg.h"
#include "games/CardGames.h"
#include "app/WindowScale.h"
#include "gfx/FontEngine.h"
#include "platform/Platform.h"
#include "po/EnglishCatalogue.h"
#include "res/EmbeddedResources.h"
#include "sound/SoundDevice.h"
#include "util/Clock.h"
#include "util/FileLocations.h"
#include "util/FileUtil.h"

namespace tsukimado {

namespace {

constexpr const char* kNoJapaneseFontLine =
    "tsukimado: no Japanese font found; install fonts-ipafont-gothic and fonts-ipafont-mincho\n";

std::string ProgramName(const std::string& program) {
    std::string name = FileNamePart(program);
    return name.empty() ? "tsukimado" : name;
}

// The Wayland library prints to standard error when it cannot connect, so
// only a socket that is there is tried: WAYLAND_DISPLAY is its path, or its
// name in XDG_RUNTIME_DIR.
bool WaylandSocketExists(const char* display) {
    std::string path = display;
    if (path.front() != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!runtime || *runtime != '/') return false;
        path = std::string(runtime) + "/" + path;
    }
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// Left to itself SDL falls back to an invisible off-screen display when
// there is no real one, and its Wayland probe prints to stderr. Unless the
// user chose a video driver, only the displays that the environment names
// are tried.
bool ChooseVideoDrivers() {
    if (std::getenv("SDL_VIDEODRIVER")) return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string drivers;
    if (x11 && *x11) drivers = "x11";
    if (wayland && *wayland && WaylandSocketExists(wayland)) drivers += drivers.empty() ? "wayland" : ",wayland";
    if (drivers.empty()) return false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    return true;
}

// An X server that is resetting, after its last client left, drops the
// connections that arrive meanwhile: one more try a moment later.
bool OpenDisplay(int scale) {
    constexpr int kRetryMs = 300;
    if (InitPlatform({PlatformBackend::Sdl, scale})) return true;
    SystemClock().SleepMs(kRetryMs);
    return InitPlatform({PlatformBackend::Sdl, scale});
}

int RunGame(const CommandLine& options) {
    const Language language = options.language.value_or(LanguageFromEnvironment());
    SetEdition(language, language == Language::English ? &EnglishCatalogue() : nullptr);
    RegisterEmbeddedResources();
    if (!ChooseVideoDrivers()) {
        std::fputs("tsukimado: cannot open the display (is DISPLAY set?)\n", stderr);
        return 1;
    }
    if (!OpenDisplay(options.scale)) {
        std::fprintf(stderr, "tsukimado: cannot open the display (is DISPLAY set?): %s\n", PlatformError().c_str());
        return 1;
    }
    const ScaleChoice scale = ChooseWindowScale({kMainWidth, kMainHeight}, UsableDisplayArea(),
                                                options.scaleGiven ? options.scale : 0);
    if (scale.reduced)
        std::fprintf(stderr, "tsukimado: --scale %d does not fit the screen; using %d\n", options.scale, scale.scale);
    SetPlatformScale(scale.scale);
    // Without a Japanese face every label is blank; the game still runs.
    if (FontInstance::ResolveFaceFile("ＭＳ ゴシック").empty())
        std::fputs(kNoJapaneseFontLine, stderr);
    {
        GameClientConfig config;
        SaveLocations saves = CurrentSaveLocations(options.dataDirectory);
        config.settings = std::move(saves.settings);
        config.seed = options.seed;
        config.demo = options.demo;
        config.scores = std::move(saves.scores);
        config.games = CardGames();
        CGameClientDlg dialog(std::move(config));
        if (dialog.Create()) dialog.DoModal();
        ReleaseSoundDevice();
        dialog.Destroy();
    }
    ShutdownPlatform();
    return 0;
}

}  // namespace

int RunApplication(const std::string& program, const std::vector<std::string>& args) {
    const CommandLine options = ParseCommandLine(args);
    switch (options.action) {
        case CommandLine::Action::Help:
            std::fputs(UsageText(ProgramName(program)).c_str(), stdout);
            return 0;
        case CommandLine::Action::Version:
            std::printf("%s\n", CaptionTextFor(ReadProgramVersion()).c_str());
            return 0;
        case CommandLine::Action::Error:
            std::fprintf(stderr, "%s: %s\n", ProgramName(program).c_str(), options.error.c_str());
            std::fputs(UsageText(ProgramName(program)).c_str(), stderr);
            return 2;
        case CommandLine::Action::Run:
            break;
    }
    return RunGame(options);
}

}  // namespace tsukimado
