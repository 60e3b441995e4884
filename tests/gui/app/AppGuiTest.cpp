// The program under Xvfb (tests/gui/with_x.sh), started as a player starts
// it with a data folder of its own: the window and its title screen, the
// welcome dialog a second after start (and not when startup.ini says so),
// its check box writing and deleting the file at once, the system menu's
// items, the caption's buttons, Alt+F4, the title screen's game path, the
// window at scale 2, and with openbox dragging by the bar. Screenshots of the
// title, the welcome dialog and the About box are left in the test's folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const char* const kMainTitle = "月窓（雅楽堂選集）version 10.0";
const char* const kWelcomeTitle = "ようこそ月窓（雅楽堂選集）へ";
const char* const kAboutTitle = "月窓（雅楽堂選集）のﾊﾞｰｼﾞｮﾝ情報";

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

pid_t Spawn(std::vector<std::string> args, int out_fd = -1, int err_fd = -1) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out_fd >= 0) posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    if (err_fd >= 0) posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Runs a program to its end; its standard output (and error) into *out.
// quiet sends its standard error nowhere (xdotool's complaints about a
// window that has just gone).
int RunProgram(std::vector<std::string> args, std::string* out = nullptr, bool with_stderr = false,
               bool quiet = false) {
    int fds[2] = {-1, -1};
    if (out && pipe(fds) != 0) return -1;
    const int null_fd = quiet ? open("/dev/null", O_WRONLY) : -1;
    pid_t pid = Spawn(std::move(args), out ? fds[1] : -1, out && with_stderr ? fds[1] : null_fd);
    if (null_fd >= 0) close(null_fd);
    if (out) {
        close(fds[1]);
        char buffer[4096];
        ssize_t n;
        while (pid > 0 && (n = read(fds[0], buffer, sizeof buffer)) > 0) out->append(buffer, static_cast<std::size_t>(n));
        close(fds[0]);
    }
    if (pid <= 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Xdo(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    return RunProgram(std::move(args)) == 0;
}

// The visible window of process pid with exactly this name, or "".
// (xdotool's own name search does not match non-ASCII text.)
std::string FindWindow(pid_t pid, const std::string& name) {
    std::string out;
    RunProgram({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)}, &out);
    std::istringstream lines(out);
    for (std::string id; std::getline(lines, id);) {
        std::string title;
        RunProgram({"xdotool", "getwindowname", id}, &title, false, true);
        if (!title.empty() && title.back() == '\n') title.pop_back();
        if (title == name) return id;
    }
    return "";
}

std::string WaitForWindow(pid_t pid, const std::string& name, int timeout_ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
    do {
        std::string id = FindWindow(pid, name);
        if (!id.empty()) return id;
        SleepMs(50);
    } while (Clock::now() < end);
    return "";
}

bool WaitForNoWindow(pid_t pid, const std::string& name, int timeout_ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
    do {
        if (FindWindow(pid, name).empty()) return true;
        SleepMs(50);
    } while (Clock::now() < end);
    return false;
}

struct Geometry {
    int x = -1, y = -1, width = 0, height = 0;
};

Geometry GeometryOf(const std::string& id) {
    std::string out;
    if (RunProgram({"xdotool", "getwindowgeometry", "--shell", id}, &out, false, true) != 0) return {};
    std::map<std::string, int> v;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        auto eq = line.find('=');
        if (eq != std::string::npos) v[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
    }
    return {v["X"], v["Y"], v["WIDTH"], v["HEIGHT"]};
}

// "#RRGGBB" of a screen pixel.
std::string Pixel(int x, int y) {
    std::string out;
    RunProgram({"import", "-window", "root", "-crop", "1x1+" + std::to_string(x) + "+" + std::to_string(y), "-depth", "8",
         "txt:-"},
        &out);
    auto line = out.find('\n');
    auto hash = line == std::string::npos ? line : out.find('#', line);
    return hash == std::string::npos ? out : out.substr(hash, 7);
}

void Shot(const std::string& file, int x, int y, int w, int h) {
    RunProgram({"import", "-window", "root", "-crop",
         std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x) + "+" + std::to_string(y), file});
}

// Pixels that differ between two images.
long Differences(const std::string& a, const std::string& b) {
    std::string out;
    RunProgram({"compare", "-metric", "AE", a, b, "null:"}, &out, true);
    return std::atol(out.c_str());
}

long DistinctColours(const std::string& file) {
    std::string out;
    RunProgram({"identify", "-format", "%k", file}, &out);
    return std::atol(out.c_str());
}

// No --sync: xdotool waits for a motion that never comes when the pointer
// is already there.
void Click(int x, int y) {
    Xdo({"mousemove", std::to_string(x), std::to_string(y)});
    SleepMs(120);
    Xdo({"click", "1"});
}

class Game : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tsukimado-gui-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ini = dir + "/startup.ini";
    }
    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        std::remove(ini.c_str());
        rmdir(dir.c_str());
    }
    void WriteIni(const std::string& text) { std::ofstream(ini) << text; }
    bool IniExists() {
        struct stat st {};
        return stat(ini.c_str(), &st) == 0;
    }
    std::string ReadIni() {
        std::ifstream in(ini);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Starts the program and waits for its main window.
    void Start(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{TSUKIMADO_EXE, "--data-dir", dir};
        args.insert(args.end(), extra.begin(), extra.end());
        started = Clock::now();
        pid = Spawn(args);
        ASSERT_GT(pid, 0);
        // Looked up again until it answers: the first id seen can be gone by
        // the time its geometry is asked for.
        for (int tries = 0; tries < 20 && main.width == 0; ++tries) {
            main_id = WaitForWindow(pid, kMainTitle, 10000);
            ASSERT_FALSE(main_id.empty()) << "no main window";
            SleepMs(400);  // the title screen is drawn
            main = GeometryOf(main_id);
        }
        ASSERT_GT(main.width, 0);
    }
    // Seconds until the process ends (-1 when it has not within limit_ms);
    // *status gets its exit status.
    double WaitExit(int limit_ms, int* status) {
        const auto from = Clock::now();
        const auto end = from + std::chrono::milliseconds(limit_ms);
        while (Clock::now() < end) {
            int st = 0;
            if (waitpid(pid, &st, WNOHANG) == pid) {
                pid = -1;
                *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
                return std::chrono::duration<double>(Clock::now() - from).count();
            }
            SleepMs(20);
        }
        return -1;
    }
    void ExpectEndsWithin1To6s() {
        int status = -1;
        const double seconds = WaitExit(8000, &status);
        EXPECT_GE(seconds, 0.9);
        EXPECT_LE(seconds, 6.0);
        EXPECT_EQ(status, 0);
    }
    int X(int x) const { return main.x + x; }
    int Y(int y) const { return main.y + y; }
    void OpenSystemMenuAndType(const char* key) {
        Click(X(13), Y(12));
        SleepMs(400);
        Xdo({"key", key});
        SleepMs(200);
    }

    std::string dir, ini, main_id;
    Geometry main;
    pid_t pid = -1;
    Clock::time_point started;
};

TEST(CommandLine, HelpVersionAndBadOptions) {
    std::string out;
    EXPECT_EQ(RunProgram({TSUKIMADO_EXE, "--version"}, &out), 0);
    EXPECT_EQ(out, std::string(kMainTitle) + "\n");
    out.clear();
    EXPECT_EQ(RunProgram({TSUKIMADO_EXE, "--help"}, &out), 0);
    EXPECT_NE(out.find("--scale N"), std::string::npos);
    EXPECT_NE(out.find("--data-dir DIR"), std::string::npos);
    out.clear();
    EXPECT_EQ(RunProgram({TSUKIMADO_EXE, "--frobnicate"}, &out, true), 2);
    EXPECT_NE(out.find("Usage:"), std::string::npos);
    std::string ignored;
    EXPECT_EQ(RunProgram({TSUKIMADO_EXE, "--scale", "0"}, &ignored, true), 2);
    out.clear();
    EXPECT_EQ(RunProgram({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", TSUKIMADO_EXE}, &out, true), 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

TEST_F(Game, WindowTitleScreenCaptionAndCloseButton) {
    WriteIni("NoWelcome");
    Start();
    EXPECT_EQ(main.width, 644);
    EXPECT_EQ(main.height, 426);
    Shot("title.png", main.x, main.y, 644, 426);
    // The frame 2 pixels wide around the play area, the black bar above it.
    EXPECT_EQ(Pixel(X(0), Y(200)), "#808080");
    EXPECT_EQ(Pixel(X(1), Y(200)), "#808080");
    EXPECT_NE(Pixel(X(2), Y(200)), "#808080");
    EXPECT_EQ(Pixel(X(643), Y(300)), "#808080");
    EXPECT_EQ(Pixel(X(320), Y(425)), "#808080");
    EXPECT_EQ(Pixel(X(450), Y(12)), "#000000");
    // The title screen fills the play area.
    Shot("play.png", X(2), Y(24), 640, 400);
    EXPECT_GT(DistinctColours("play.png"), 200);
    // The caption text in white, the buttons' faces at the right.
    Shot("caption.png", X(28), Y(0), 250, 24);
    EXPECT_GT(DistinctColours("caption.png"), 2);
    EXPECT_EQ(FindWindow(pid, kWelcomeTitle), "") << "startup.ini says NoWelcome";
    Click(X(630), Y(12));
    ExpectEndsWithin1To6s();
}

TEST_F(Game, WelcomeOpensAfterASecondAndItsBoxWritesAndDeletesTheFile) {
    Start();
    const std::string welcome = WaitForWindow(pid, kWelcomeTitle, 5000);
    ASSERT_FALSE(welcome.empty());
    const double after = std::chrono::duration<double>(Clock::now() - started).count();
    EXPECT_GE(after, 0.9);
    EXPECT_LE(after, 4.0);
    SleepMs(300);
    const Geometry g = GeometryOf(welcome);
    Shot("welcome.png", std::max(0, g.x - 80), std::max(0, g.y - 30), g.width + 160, g.height + 60);
    // The check box: content (58, 358) inside the 1-pixel border and 22-pixel title.
    const int bx = g.x + 1 + 58, by = g.y + 22 + 358;
    EXPECT_EQ(Pixel(bx + 6, by + 10), "#FFFFFF") << "not ticked";
    Click(bx + 5, by + 10);
    SleepMs(300);
    EXPECT_TRUE(IniExists());
    EXPECT_EQ(ReadIni(), "NoWelcome");
    EXPECT_EQ(Pixel(bx + 6, by + 10), "#000000") << "ticked";
    Click(bx + 5, by + 10);
    SleepMs(300);
    EXPECT_FALSE(IniExists());
    Click(bx + 5, by + 10);
    SleepMs(300);
    EXPECT_TRUE(IniExists());
    // The close button; the setting stays.
    Click(g.x + 1 + 406 + 40, g.y + 22 + 356 + 13);
    EXPECT_TRUE(WaitForNoWindow(pid, kWelcomeTitle, 3000));
    EXPECT_TRUE(IniExists());
    // Alt+F4 closes the main window.
    Xdo({"mousemove", std::to_string(X(300)), std::to_string(Y(200))});
    SleepMs(200);
    Xdo({"key", "alt+F4"});
    ExpectEndsWithin1To6s();
}

TEST_F(Game, NoWelcomeAmongOtherWordsAndTheSystemMenuItems) {
    WriteIni("[Start]\nflags=quiet NoWelcome fast\n");
    Start();
    SleepMs(2500);
    EXPECT_EQ(FindWindow(pid, kWelcomeTitle), "");

    OpenSystemMenuAndType("w");
    const std::string welcome = WaitForWindow(pid, kWelcomeTitle, 3000);
    ASSERT_FALSE(welcome.empty());
    SleepMs(300);
    const Geometry g = GeometryOf(welcome);
    EXPECT_EQ(Pixel(g.x + 1 + 58 + 6, g.y + 22 + 358 + 10), "#000000") << "ticked, as the file says";
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForNoWindow(pid, kWelcomeTitle, 3000));
    SleepMs(300);

    OpenSystemMenuAndType("a");
    const std::string about = WaitForWindow(pid, kAboutTitle, 3000);
    ASSERT_FALSE(about.empty());
    SleepMs(300);
    const Geometry a = GeometryOf(about);
    Shot("about.png", std::max(0, a.x - 40), std::max(0, a.y - 30), a.width + 80, a.height + 60);
    Xdo({"key", "Return"});
    ASSERT_TRUE(WaitForNoWindow(pid, kAboutTitle, 3000));
    SleepMs(300);

    OpenSystemMenuAndType("c");  // 閉じる(&C)
    ExpectEndsWithin1To6s();
}

// The title screen's game path: おいちょかぶ, the confirmation, B back to the
// invitation. scale multiplies every window pixel.
void GamePath(Game& game, int scale, const std::function<int(int)>& x, const std::function<int(int)>& y) {
    (void)game;
    // The prompt lines of the play area (198, 200)-(450, 258), in window pixels.
    auto shot = [&](const char* file) {
        Shot(file, x(2 + 198) , y(24 + 200), 252 * scale, 58 * scale);
    };
    shot("invitation.png");
    Click(x(2 + 273 + 45), y(24 + 160 + 9));  // おいちょかぶ
    SleepMs(1200);
    shot("confirmation.png");
    EXPECT_GT(Differences("invitation.png", "confirmation.png"), 200 * scale * scale);
    Click(x(2 + 350 + 16), y(24 + 264 + 16));  // B
    SleepMs(1200);
    shot("again.png");
    EXPECT_LT(Differences("invitation.png", "again.png"), 10);
}

TEST_F(Game, TitleGamePathConfirmationAndBack) {
    WriteIni("NoWelcome");
    Start();
    GamePath(*this, 1, [&](int v) { return X(v); }, [&](int v) { return Y(v); });
    Click(X(630), Y(12));
    ExpectEndsWithin1To6s();
}

TEST_F(Game, ScaleTwoDoublesTheWindowAndClicksStillHit) {
    WriteIni("NoWelcome");
    Start({"--scale", "2"});
    EXPECT_EQ(main.width, 1288);
    EXPECT_EQ(main.height, 852);
    EXPECT_EQ(Pixel(X(1), Y(400)), "#808080");  // the frame, 4 pixels wide now
    EXPECT_EQ(Pixel(X(3), Y(400)), "#808080");
    EXPECT_NE(Pixel(X(4), Y(400)), "#808080");
    GamePath(*this, 2, [&](int v) { return X(2 * v + 1); }, [&](int v) { return Y(2 * v + 1); });
    // The close button lies beyond the right edge of this screen.
    Xdo({"key", "alt+F4"});
    ExpectEndsWithin1To6s();
}

using WindowManager = Game;

TEST_F(WindowManager, DraggingTheBarMovesTheWindowAndDraggingAButtonDoesNot) {
    WriteIni("NoWelcome");
    Start();
    SleepMs(500);
    // The window manager may still be finishing a move: wait until two
    // readings agree.
    auto settled = [&] {
        Geometry g = GeometryOf(main_id);
        for (int i = 0; i < 20; ++i) {
            SleepMs(200);
            const Geometry again = GeometryOf(main_id);
            if (again.x == g.x && again.y == g.y) break;
            g = again;
        }
        return g;
    };
    auto drag = [&](int fx, int fy, int dx, int dy) {
        const Geometry before = settled();
        const int x = before.x + fx, y = before.y + fy;
        Xdo({"mousemove", std::to_string(x), std::to_string(y)});
        SleepMs(150);
        Xdo({"mousedown", "1"});
        SleepMs(200);
        for (int i = 1; i <= 5; ++i) {
            Xdo({"mousemove", std::to_string(x + dx * i / 5), std::to_string(y + dy * i / 5)});
            SleepMs(60);
        }
        Xdo({"mouseup", "1"});
        SleepMs(300);
        return settled();
    };
    // The button first, on a window that no drag has touched yet.
    const Geometry start = settled();
    const Geometry still = drag(577, 12, -100, 80);  // the help button
    EXPECT_EQ(still.x, start.x);
    EXPECT_EQ(still.y, start.y);
    const Geometry moved = drag(300, 10, 120, 60);
    EXPECT_EQ(moved.x - still.x, 120);
    EXPECT_EQ(moved.y - still.y, 60);
    // Closed by the window manager (openbox takes Alt+F4 itself).
    SleepMs(300);
    Xdo({"key", "alt+F4"});
    ExpectEndsWithin1To6s();
}

}  // namespace
