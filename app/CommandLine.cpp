#include "app/CommandLine.h"

#include <charconv>

namespace tsukimado {

namespace {

// The number must use up the whole text: "2x" stops at the x and fails, and so does "". "0" and
// "9" parse but lie outside 1 to kMaxScale. *scale is written on success alone.
bool ParseScale(const std::string& text, int* scale) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < 1 || value > kMaxScale) return false;
    *scale = value;
    return true;
}

// Reading into an unsigned 32-bit value makes from_chars refuse "-1" and report "4294967296" as
// out of range. *seed is written on success alone.
bool ParseSeed(const std::string& text, std::uint32_t* seed) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return false;
    *seed = value;
    return true;
}

// Starts from a fresh record, so the options read before the error are dropped.
CommandLine Error(std::string message) {
    CommandLine c;
    c.action = CommandLine::Action::Error;
    c.error = std::move(message);
    return c;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine c;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool hasValue = false;
        if (arg.rfind("--", 0) == 0) {
            const auto eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg.resize(eq);
                hasValue = true;
            }
        }
        if (arg == "--help" || arg == "-h") {
            if (hasValue) return Error("--help takes no value");
            c.action = CommandLine::Action::Help;
            return c;
        }
        if (arg == "--version") {
            if (hasValue) return Error("--version takes no value");
            c.action = CommandLine::Action::Version;
            return c;
        }
        if (arg == "--daily") {
            if (hasValue) return Error("--daily takes no value");
            c.daily = true;
            continue;
        }
        if (arg == "--demo") {
            if (hasValue) return Error("--demo takes no value");
            c.demo = true;
            continue;
        }
        if (arg == "--speech") {
            if (hasValue) return Error("--speech takes no value");
            c.speech = true;
            continue;
        }
        if (arg == "--scale" || arg == "--data-dir" || arg == "--seed" ||
            arg == "--lang") {
            if (!hasValue) {
                if (i + 1 >= args.size()) return Error(arg + " needs a value");
                value = args[++i];
            }
            if (arg == "--scale") {
                if (!ParseScale(value, &c.scale))
                    return Error("--scale takes a whole number from 1 to " + std::to_string(kMaxScale));
                c.scaleGiven = true;
            } else if (arg == "--seed") {
                std::uint32_t seed = 0;
                if (!ParseSeed(value, &seed)) return Error("--seed takes a whole number from 0 to 4294967295");
                c.seed = seed;
            } else if (arg == "--lang") {
                c.language = ParseLanguageName(value);
                if (!c.language) return Error("--lang takes ja or en");
            } else {
                if (value.empty()) return Error("--data-dir needs a directory");
                c.dataDirectory = value;
            }
            continue;
        }
        return Error("unknown option: " + args[i]);
    }
    if (c.daily && c.seed) return Error("--daily and --seed choose the seed both");
    return c;
}

std::uint32_t DailySeed(const LocalDate& date) {
    return static_cast<std::uint32_t>(date.year * 10000 + date.month * 100 + date.day);
}

std::string UsageText(const std::string& program) {
    return "Usage: " + program + " [options]\n"
           "月窓（雅楽堂選集）: おいちょかぶ, きんご and 指込 on the 40-card deck.\n"
           "\n"
           "  --scale N       show the window N times larger (1 to " + std::to_string(kMaxScale) + ";\n"
           "                  default: the largest that fits the screen)\n"
           "  --data-dir DIR  keep Score.dat and startup.ini in DIR\n"
           "                  (default: beside a portable copy, else the XDG folders)\n"
           "  --lang ja|en    play the Japanese or the English edition\n"
           "                  (default: Japanese when the locale is ja*, else English)\n"
           "  --seed N        deal from seed N (0 to 4294967295) instead of the time,\n"
           "                  so the same answers replay the same match\n"
           "  --daily         deal from the seed of today's date (as --seed)\n"
           "  --demo          the computer plays your seat, match after match;\n"
           "                  no ranking is written\n"
           "  --speech        speak every prompt, card and result through the\n"
           "                  desktop's speech service (speech-dispatcher)\n"

           "  --help          show this help and exit\n"
           "  --version       show the version and exit\n";
}

}  // namespace tsukimado
