#include "app/App.h"


#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/AppInfo.h"
#include "app/CommandLine.h"
#include "app/GameClientDlg.h"
#include "games/CardGames.h"
#include "app/WindowScale.h"
#include "gfx/FontEngine.h"
#include "platform/Platform.h"
#include "platform/VideoDrivers.h"
#include "po/EnglishCatalogue.h"
#include "res/EmbeddedResources.h"
#include "sound/SoundDevice.h"
#include "util/Catalogue.h"
#include "util/Clock.h"
#include "util/FileLocations.h"
#include "util/FileUtil.h"

namespace tsukimado {

namespace {

constexpr const char* kNoJapaneseFontLine =
    "tsukimado: no Japanese font found; install fonts-ipafont-gothic and fonts-ipafont-mincho\n";

std::string ProgramName(const std::string& program) {
    // An empty file name, when the path yields none, would leave the usage and error lines without
    // a program name.
    std::string name = FileNamePart(program);
    return name.empty() ? "tsukimado" : name;
}

// An X server that is resetting, after its last client left, drops the
// connections that arrive meanwhile: one more try a moment later.
bool OpenDisplay(int scale) {
    constexpr int kRetryMs = 300;
    // The pause is spent after a failed first try; the result of the second is final.
    if (InitPlatform({PlatformBackend::Sdl, scale})) return true;
    SystemClock().SleepMs(kRetryMs);
    return InitPlatform({PlatformBackend::Sdl, scale});
}

// The English edition's catalogue: a translator's catalogue installed for
// the user's locale, with the built-in English for what it lacks; the
// built-in English alone when none is installed or English was asked for.
const Catalogue* EditionCatalogue(bool englishAsked) {
    if (englishAsked) return &EnglishCatalogue();
    static const std::optional<Catalogue> installed = [] {
        std::optional<Catalogue> found = FindInstalledCatalogue(
            CurrentLayout().localeDirectory, "tsukimado",
            CatalogueNamesForLocale(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                    std::getenv("LANG")));
        if (found) found->AddMissing(EnglishCatalogue());
        return found;
    }();
    return installed ? &*installed : &EnglishCatalogue();
}

int RunGame(const CommandLine& options) {
    const Language language = options.language.value_or(LanguageFromEnvironment());
    SetEdition(language, language == Language::English ? EditionCatalogue(options.language.has_value()) : nullptr);
    RegisterEmbeddedResources();
    // A broken display connection ends the process (status 1), GameThread
    // and the sound stopped first.
    static CGameClientDlg* running = nullptr;
    SetDisplayLostHandler([] {
        if (running) running->GetBoard().StopForLostDisplay();
        ReleaseSoundDevice();
    });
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
        config.seed = options.daily ? DailySeed(CurrentClock().Today()) : options.seed;
        config.demo = options.demo;
        config.speech = options.speech;
        config.scores = std::move(saves.scores);
        config.soundDirectory = CurrentLayout().soundDirectory;
        config.games = CardGames();
        CGameClientDlg dialog(std::move(config));
        running = &dialog;
        if (dialog.Create()) dialog.DoModal();
        running = nullptr;
        ReleaseSoundDevice();
        dialog.Destroy();
    }
    ShutdownPlatform();
    SetDisplayLostHandler(nullptr);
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
            // Error line and usage both go to stderr, so a program reading stdout gets neither.
            std::fprintf(stderr, "%s: %s\n", ProgramName(program).c_str(), options.error.c_str());
            std::fputs(UsageText(ProgramName(program)).c_str(), stderr);
            return 2;
        case CommandLine::Action::Run:
            break;
    }
    return RunGame(options);
}

}  // namespace tsukimado
