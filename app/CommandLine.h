#pragma once
// The program's command line: --scale N, --data-dir DIR, --lang ja|en,
// --seed N, --daily, --demo, --speech, --help, --version.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "util/Clock.h"
#include "util/Language.h"

namespace tsukimado {

constexpr int kMaxScale = 8;

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    int scale = 1;
    bool scaleGiven = false;    // without --scale the window fits the screen
    std::optional<std::uint32_t> seed;  // none: seeded from the time
    bool daily = false;         // the seed of the local date (see DailySeed)
    bool demo = false;          // the computer plays the human's seat
    bool speech = false;        // speak through the desktop's speech service
    std::string dataDirectory;  // empty: beside the executable
    std::optional<Language> language;  // empty: from the locale
    std::string error;          // for Action::Error
};

// args without the program name. "--opt=value" and "--opt value" both work.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
// The seed of a day, the same for everyone on that date: YYYYMMDD.
std::uint32_t DailySeed(const LocalDate& date);
std::string UsageText(const std::string& program);

}  // namespace tsukimado
