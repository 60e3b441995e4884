// OpenUrl starts xdg-open with the address as one argument, without a shell,
// and leaves no zombie.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/OpenUrl.h"

namespace tsukimado {
namespace {

class OpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tsukimado-openurl-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        dir_ = pattern;
        // A stand-in xdg-open that writes down each argument on a line.
        std::ofstream script(dir_ + "/xdg-open");
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << dir_ << "/args.tmp\"\n"
               << "mv \"" << dir_ << "/args.tmp\" \"" << dir_ << "/args\"\n";
        script.close();
        chmod((dir_ + "/xdg-open").c_str(), 0755);
        const char* path = std::getenv("PATH");
        old_path_ = path ? path : "";
        setenv("PATH", (dir_ + ":" + old_path_).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", old_path_.c_str(), 1);
        std::string cmd = "rm -rf '" + dir_ + "'";
        std::system(cmd.c_str());
    }
    // The stand-in's record, once it has written it (real time: a process runs).
    std::string WaitForArgs() {
        for (int i = 0; i < 500; ++i) {
            std::ifstream in(dir_ + "/args");
            if (in) {
                std::stringstream s;
                s << in.rdbuf();
                return s.str();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "(nothing)";
    }
    // True once no child of this process is left, reaped or not.
    static bool NoChildLeft() {
        for (int i = 0; i < 500; ++i) {
            siginfo_t info{};
            if (waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) < 0 && errno == ECHILD) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    std::string dir_, old_path_;
};

TEST_F(OpenUrlTest, TheAddressIsOneArgumentAndNoShellReadsIt) {
    const std::string address = "https://example.org/a b?x=1&y=$(touch pwned);`id`|cat";
    ASSERT_TRUE(OpenUrl(address));
    EXPECT_EQ(WaitForArgs(), address + "\n");
    EXPECT_NE(access((dir_ + "/pwned").c_str(), F_OK), 0);
    EXPECT_TRUE(NoChildLeft());
}

TEST_F(OpenUrlTest, OnlyWebAddressesAreOpened) {
    for (const char* bad : {"file:///etc/passwd", "--help", "javascript:alert(1)", "", "https://x/\nrm"}) {
        EXPECT_FALSE(OpenUrl(bad)) << bad;
    }
    EXPECT_TRUE(OpenUrl("http://example.org/"));
    EXPECT_EQ(WaitForArgs(), "http://example.org/\n");
    EXPECT_TRUE(NoChildLeft());
}

// We ignore SIGPIPE; what we start gets the usual one.
TEST_F(OpenUrlTest, TheStartedProgramGetsTheUsualBrokenPipeSignal) {
    struct sigaction ignore{}, old{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &old);
    const std::string script = dir_ + "/ignored.sh";
    std::ofstream(script) << "#!/bin/sh\nsed -n 's/^SigIgn:[[:space:]]*//p' /proc/self/status > \"" << dir_
                          << "/args.tmp\"\nmv \"" << dir_ << "/args.tmp\" \"" << dir_ << "/args\"\n";
    chmod(script.c_str(), 0755);
    const char* argv[] = {script.c_str(), nullptr};
    ASSERT_TRUE(SpawnDetached(argv));
    const unsigned long ignored = std::stoul(WaitForArgs(), nullptr, 16);
    EXPECT_EQ(ignored & (1ul << (SIGPIPE - 1)), 0ul);
    sigaction(SIGPIPE, &old, nullptr);
    EXPECT_TRUE(NoChildLeft());
}

TEST_F(OpenUrlTest, AMissingProgramIsAFailure) {
    const char* argv[] = {"tsukimado-no-such-program", nullptr};
    EXPECT_FALSE(SpawnDetached(argv));
    EXPECT_FALSE(SpawnDetached(nullptr));
}

}  // namespace
}  // namespace tsukimado
