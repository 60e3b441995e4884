// The command line: options, values, and what is refused.
#include <gtest/gtest.h>

#include <optional>

#include "app/CommandLine.h"

namespace tsukimado {
namespace {

using Action = CommandLine::Action;

// Labels a table row by its arguments, so a failure inside the loop tells which command line
// caused it.
std::string Joined(const std::vector<std::string>& args) {
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    return joined;
}

// A value may follow its option as the next argument or after "=", and an empty one is refused
// either way. The scale runs from 1 to 8, with 0 and 9 as the nearest refused values, and trailing
// characters as in "2x" are an error. Options read before --version keep their effect: its row
// still expects scale 2. A bare word such as "game" is refused too.
TEST(CommandLine, Options) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        int scale;
        std::string dir;
    } cases[] = {
        {{}, Action::Run, 1, ""},
        {{"--scale", "2"}, Action::Run, 2, ""},
        {{"--scale=3", "--data-dir", "/tmp/x"}, Action::Run, 3, "/tmp/x"},
        {{"--data-dir=rel/dir"}, Action::Run, 1, "rel/dir"},
        {{"--scale", "8"}, Action::Run, 8, ""},
        {{"--help"}, Action::Help, 1, ""},
        {{"-h"}, Action::Help, 1, ""},
        {{"--scale", "2", "--version"}, Action::Version, 2, ""},
        {{"--bogus"}, Action::Error, 1, ""},
        {{"game"}, Action::Error, 1, ""},
        {{"--scale"}, Action::Error, 1, ""},
        {{"--scale", "0"}, Action::Error, 1, ""},
        {{"--scale", "9"}, Action::Error, 1, ""},
        {{"--scale", "2x"}, Action::Error, 1, ""},
        {{"--scale", "-1"}, Action::Error, 1, ""},
        {{"--scale="}, Action::Error, 1, ""},
        {{"--data-dir"}, Action::Error, 1, ""},
        {{"--data-dir="}, Action::Error, 1, ""},
        {{"--help=yes"}, Action::Error, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        const CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.action, c.action);
        // A refused line only has to carry a message; the scale and directory in those rows are
        // placeholders that are not compared.
        if (c.action == Action::Error) {
            EXPECT_FALSE(line.error.empty());
            continue;
        }
        EXPECT_EQ(line.scale, c.scale);
        EXPECT_EQ(line.dataDirectory, c.dir);
    }
}

// Without the option the language stays unset, which differs from choosing either one. When it is
// given twice the last one wins, and the codes are case-sensitive, so "EN" is refused.
TEST(CommandLine, LanguageOption) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        std::optional<Language> language;
    } cases[] = {
        {{}, Action::Run, std::nullopt},
        {{"--lang", "en"}, Action::Run, Language::English},
        {{"--lang=ja"}, Action::Run, Language::Japanese},
        {{"--lang", "ja", "--lang", "en"}, Action::Run, Language::English},
        {{"--lang", "fr"}, Action::Error, std::nullopt},
        {{"--lang", "EN"}, Action::Error, std::nullopt},
        {{"--lang="}, Action::Error, std::nullopt},
        {{"--lang"}, Action::Error, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        const CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.action, c.action);
        if (c.action != Action::Error) {
            EXPECT_EQ(line.language, c.language);
        }
    }
    // The usage text has to list the same two codes that the parser accepts.
    EXPECT_NE(UsageText("tsukimado").find("--lang ja|en"), std::string::npos);
}

TEST(CommandLine, SeedDemoAndWhetherAScaleWasAskedFor) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        std::optional<std::uint32_t> seed;
        bool demo;
        bool scaleGiven;
    } cases[] = {
        {{}, Action::Run, std::nullopt, false, false},
        {{"--scale", "1"}, Action::Run, std::nullopt, false, true},
        {{"--seed", "0"}, Action::Run, 0u, false, false},
        {{"--seed=4294967295", "--demo"}, Action::Run, 4294967295u, true, false},
        {{"--demo", "--scale=2", "--seed", "17"}, Action::Run, 17u, true, true},
        {{"--seed"}, Action::Error, std::nullopt, false, false},
        {{"--seed="}, Action::Error, std::nullopt, false, false},
        {{"--seed", "4294967296"}, Action::Error, std::nullopt, false, false},
        {{"--seed", "-1"}, Action::Error, std::nullopt, false, false},
        {{"--seed", "12a"}, Action::Error, std::nullopt, false, false},
        {{"--demo=yes"}, Action::Error, std::nullopt, false, false},
        {{"--daily", "--demo"}, Action::Run, std::nullopt, true, false},
        {{"--daily=1"}, Action::Error, std::nullopt, false, false},
        {{"--daily", "--seed", "3"}, Action::Error, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        const CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.action, c.action);
        if (c.action == Action::Error) continue;
        EXPECT_EQ(line.daily, Joined(c.args).find("--daily") != std::string::npos);
        EXPECT_EQ(line.seed, c.seed);
        EXPECT_EQ(line.demo, c.demo);
        EXPECT_EQ(line.scaleGiven, c.scaleGiven);
    }
}

TEST(CommandLine, Speech) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        bool speech;
    } cases[] = {
        {{}, Action::Run, false},
        {{"--speech"}, Action::Run, true},
        {{"--demo", "--speech", "--lang", "en"}, Action::Run, true},
        {{"--speech=on"}, Action::Error, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        const CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.action, c.action);
        if (c.action == Action::Error) continue;
        EXPECT_EQ(line.speech, c.speech);
    }
}

TEST(CommandLine, TheDailySeedIsTheDateItself) {
    EXPECT_EQ(DailySeed({2027, 1, 2}), 20270102u);
    EXPECT_EQ(DailySeed({2026, 12, 31}), 20261231u);
    EXPECT_NE(DailySeed({2027, 1, 2}), DailySeed({2027, 1, 3}));
}

TEST(CommandLine, UsageNamesEveryOption) {
    const std::string usage = UsageText("tsukimado");
    for (const char* option :
         {"--scale N", "--data-dir DIR", "--seed N", "--daily", "--demo", "--speech", "--help", "--version", "Score.dat", "startup.ini"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace tsukimado
