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
#include <optional>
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
// The program's date comes from here (with_x.sh sets a day outside the
// New Year week).
const char* const kTodayVariable = "TSUKIMADO_TODAY";

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Looks until done() holds, for at most timeout_ms (a generous deadline: a
// loaded machine may take its time, a right program gets there).
bool WaitUntil(const std::function<bool()>& done, int timeout_ms = 15000) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
    do {
        if (done()) return true;
        SleepMs(50);
    } while (Clock::now() < end);
    return false;
}

pid_t Spawn(std::vector<std::string> args, int out_fd = -1, int err_fd = -1) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out_fd >= 0) posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    if (err_fd >= 0) posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
    // The quit signals as a session would deliver them, whatever this runner ignores.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t quits;
    sigemptyset(&quits);
    for (int signal : {SIGHUP, SIGINT, SIGTERM}) sigaddset(&quits, signal);
    posix_spawnattr_setsigdefault(&attributes, &quits);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ) != 0) pid = -1;
    posix_spawnattr_destroy(&attributes);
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

// Pixels of one colour ("#RRGGBB") in an image.
long CountColour(const std::string& file, const char* colour) {
    std::string out;
    RunProgram({"convert", file, "-fill", "black", "+opaque", colour, "-fill", "white", "-opaque", colour, "-format",
                "%[fx:int(mean*w*h+0.5)]", "info:"},
               &out);
    return std::atol(out.c_str());
}

long DistinctColours(const std::string& file) {
    std::string out;
    RunProgram({"identify", "-format", "%k", file}, &out);
    return std::atol(out.c_str());
}

// No --sync: xdotool waits for a motion that never comes when the pointer
// is already there. One xdotool run: the server takes the move before the
// click.
void Click(int x, int y) { Xdo({"mousemove", std::to_string(x), std::to_string(y), "click", "1"}); }

void MovePointer(int x, int y) { Xdo({"mousemove", std::to_string(x), std::to_string(y)}); }

// The caption tooltip's pale yellow in the area below the pointer at (x, y).
bool TooltipBelow(int x, int y) {
    Shot("tooltip-look.png", x - 40, y + 18, 80, 24);
    return CountColour("tooltip-look.png", "#FFFFE8") > 40;
}

// A window's property as xprop prints it ("" when it has none).
std::string Property(const std::string& id, const char* name, const char* format = nullptr) {
    std::vector<std::string> args{"xprop", "-id", id};
    if (format) args.insert(args.end(), {"-notype", format});
    args.push_back(name);
    std::string out;
    RunProgram(args, &out, false, true);
    return out.find("not found") == std::string::npos ? out : "";
}

// The sizes in a window's _NET_WM_ICON and, for each, the alpha of its
// corner and centre pixels.
struct IconSize {
    long size, corner_alpha, centre_alpha;
    bool operator==(const IconSize&) const = default;
};
std::vector<IconSize> IconSizes(const std::string& id) {
    std::string out = Property(id, "_NET_WM_ICON", "32c");
    std::replace(out.begin(), out.end(), ',', ' ');
    std::istringstream in(out.substr(std::min(out.size(), out.find('=') + 1)));
    std::vector<unsigned long> v;
    for (unsigned long n; in >> n;) v.push_back(n);
    std::vector<IconSize> sizes;
    for (std::size_t at = 0; at + 2 <= v.size();) {
        const unsigned long w = v[at], h = v[at + 1];
        if (w == 0 || at + 2 + w * h > v.size()) break;
        const auto alpha = [&](unsigned long x, unsigned long y) { return static_cast<long>(v[at + 2 + y * w + x] >> 24); };
        if (w == h) sizes.push_back({static_cast<long>(w), alpha(0, 0), alpha(w / 2, h / 2)});
        at += 2 + w * h;
    }
    return sizes;
}

// The window a window is transient for (0 when none).
unsigned long TransientFor(const std::string& id) {
    const std::string out = Property(id, "WM_TRANSIENT_FOR");
    const auto hash = out.find("# ");
    return hash == std::string::npos ? 0 : std::strtoul(out.c_str() + hash + 2, nullptr, 16);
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
    // Starts the program and waits for its main window and, unless the
    // welcome dialog is to come over it, for its title screen.
    void Start(std::vector<std::string> extra = {}, bool awaitTitle = true) {
        std::vector<std::string> args{TSUKIMADO_EXE, "--data-dir", dir};
        args.insert(args.end(), extra.begin(), extra.end());
        started = Clock::now();
        pid = Spawn(args);
        ASSERT_GT(pid, 0);
        // Looked up again until it answers: the first id seen can be gone by
        // the time its geometry is asked for.
        for (int tries = 0; tries < 20 && main.width == 0; ++tries) {
            main_id = WaitForWindow(pid, kMainTitle, 15000);
            ASSERT_FALSE(main_id.empty()) << "no main window";
            main = GeometryOf(main_id);
        }
        ASSERT_GT(main.width, 0);
        if (!awaitTitle) return;
        // The title screen is drawn: the logo's colours fill the play area.
        ASSERT_TRUE(WaitUntil([&] {
            Shot("start.png", X(2), Y(24), 640 * Scale(), 400 * Scale());
            return DistinctColours("start.png") > 200;
        })) << "no title screen";
    }
    int Scale() const { return main.width / 644; }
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
    void ExpectEndsWithin6s() {
        int status = -1;
        const double seconds = WaitExit(8000, &status);
        EXPECT_GE(seconds, 0.0) << "still running";
        EXPECT_LE(seconds, 6.0);
        EXPECT_EQ(status, 0);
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
    // The system menu opens at the icon as a window of its own.
    void OpenSystemMenuAndType(const char* key) {
        const std::size_t before = VisibleWindows().size();
        Click(X(13), Y(12));
        ASSERT_TRUE(WaitUntil([&] { return VisibleWindows().size() > before; })) << "no system menu";
        Xdo({"key", key});
    }
    std::vector<std::string> VisibleWindows() {
        std::string out;
        RunProgram({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)}, &out);
        std::vector<std::string> ids;
        std::istringstream lines(out);
        for (std::string id; std::getline(lines, id);) ids.push_back(id);
        return ids;
    }

public:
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

// The day the program starts on: inside the New Year week the picture
// shows for 5 s first and the welcome dialog follows it.
struct StartDay {
    const char* date;
    bool newYear;
};

class Welcome : public Game, public ::testing::WithParamInterface<StartDay> {
protected:
    void SetUp() override {
        Game::SetUp();
        const char* saved = std::getenv(kTodayVariable);
        saved_today = saved ? std::optional<std::string>(saved) : std::nullopt;
        ::setenv(kTodayVariable, GetParam().date, 1);
    }
    void TearDown() override {
        Game::TearDown();
        if (saved_today)
            ::setenv(kTodayVariable, saved_today->c_str(), 1);
        else
            ::unsetenv(kTodayVariable);
    }
    std::optional<std::string> saved_today;
};

TEST_P(Welcome, OpensAfterASecondOrAfterTheNewYearPictureAndItsBoxWritesAndDeletesTheFile) {
    Start({}, false);
    const auto shown = Clock::now();
    const std::string welcome = WaitForWindow(pid, kWelcomeTitle, 20000);
    ASSERT_FALSE(welcome.empty());
    const double after = std::chrono::duration<double>(Clock::now() - started).count();
    const double afterMain = std::chrono::duration<double>(Clock::now() - shown).count();
    // The lower bounds are the specified waits; the upper ones leave a
    // loaded machine time to draw.
    EXPECT_GE(after, GetParam().newYear ? 5.0 : 0.9);
    EXPECT_LE(afterMain, GetParam().newYear ? 9.0 : 4.0);
    // The check box: content (58, 358) inside the 1-pixel border and 22-pixel title.
    Geometry g;
    auto box = [&] { return Pixel(g.x + 1 + 58 + 6, g.y + 22 + 358 + 10); };
    ASSERT_TRUE(WaitUntil([&] {
        g = GeometryOf(welcome);
        return g.width > 0 && box() == "#FFFFFF";
    })) << "no check box, or ticked";
    Shot("welcome.png", std::max(0, g.x - 80), std::max(0, g.y - 30), g.width + 160, g.height + 60);
    const int bx = g.x + 1 + 58, by = g.y + 22 + 358;
    Click(bx + 5, by + 10);
    EXPECT_TRUE(WaitUntil([&] { return IniExists() && box() == "#000000"; })) << "ticked, the file written";
    EXPECT_EQ(ReadIni(), "NoWelcome");
    Click(bx + 5, by + 10);
    EXPECT_TRUE(WaitUntil([&] { return !IniExists() && box() == "#FFFFFF"; })) << "cleared, the file deleted";
    Click(bx + 5, by + 10);
    EXPECT_TRUE(WaitUntil([&] { return IniExists() && box() == "#000000"; }));
    // The close button; the setting stays.
    Click(g.x + 1 + 406 + 40, g.y + 22 + 356 + 13);
    EXPECT_TRUE(WaitForNoWindow(pid, kWelcomeTitle, 15000));
    EXPECT_TRUE(IniExists());
    // Alt+F4 closes the main window.
    MovePointer(X(300), Y(200));
    Xdo({"key", "alt+F4"});
    ExpectEndsWithin1To6s();
}

INSTANTIATE_TEST_SUITE_P(Days, Welcome,
                         ::testing::Values(StartDay{"2027-01-02", true}, StartDay{"2027-01-08", false}),
                         [](const ::testing::TestParamInfo<StartDay>& day) {
                             return day.param.newYear ? std::string("InTheNewYearWeek")
                                                      : std::string("AfterIt");
                         });

TEST_F(Game, NoWelcomeAmongOtherWordsAndTheSystemMenuItems) {
    WriteIni("[Start]\nflags=quiet NoWelcome fast\n");
    Start();
    // Its moment comes and goes: the welcome would be there within 4 s.
    EXPECT_FALSE(WaitUntil([&] { return !FindWindow(pid, kWelcomeTitle).empty(); }, 4000));

    OpenSystemMenuAndType("w");
    const std::string welcome = WaitForWindow(pid, kWelcomeTitle, 15000);
    ASSERT_FALSE(welcome.empty());
    EXPECT_TRUE(WaitUntil([&] {
        const Geometry g = GeometryOf(welcome);
        return g.width > 0 && Pixel(g.x + 1 + 58 + 6, g.y + 22 + 358 + 10) == "#000000";
    })) << "ticked, as the file says";
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForNoWindow(pid, kWelcomeTitle, 15000));

    OpenSystemMenuAndType("a");
    const std::string about = WaitForWindow(pid, kAboutTitle, 15000);
    ASSERT_FALSE(about.empty());
    Geometry a;
    // Drawn: the OK button's face is more than the dialog's one colour.
    ASSERT_TRUE(WaitUntil([&] {
        a = GeometryOf(about);
        if (a.width <= 0) return false;
        Shot("about-look.png", a.x, a.y, a.width, a.height);
        return DistinctColours("about-look.png") > 8;
    }));
    Shot("about.png", std::max(0, a.x - 40), std::max(0, a.y - 30), a.width + 80, a.height + 60);
    Xdo({"key", "Return"});
    ASSERT_TRUE(WaitForNoWindow(pid, kAboutTitle, 15000));

    OpenSystemMenuAndType("c");  // 閉じる(&C)
    ExpectEndsWithin1To6s();
}

// A quit request (SIGTERM: a logout, kill) in any state runs the close
// sequence and ends the program: over the welcome dialog, over the About
// box, on the title screen.
TEST_F(Game, TermOverTheWelcomeDialogEndsTheProgram) {
    Start({}, false);
    ASSERT_FALSE(WaitForWindow(pid, kWelcomeTitle, 15000).empty());
    kill(pid, SIGTERM);
    ExpectEndsWithin6s();
}

TEST_F(Game, TermOverTheAboutBoxEndsTheProgram) {
    WriteIni("NoWelcome");
    Start();
    OpenSystemMenuAndType("a");
    ASSERT_FALSE(WaitForWindow(pid, kAboutTitle, 15000).empty());
    kill(pid, SIGTERM);
    ExpectEndsWithin6s();
}

// The statistics window from its menu item, its reset's question over it:
// a quit request ends both and the program.
TEST_F(Game, TermOverTheStatisticsResetQuestionEndsTheProgram) {
    WriteIni("NoWelcome");
    Start();
    OpenSystemMenuAndType("s");
    const std::string statistics = WaitForWindow(pid, "成績", 15000);
    ASSERT_FALSE(statistics.empty()) << "no statistics window";
    const std::size_t before = VisibleWindows().size();
    // The reset button, left of 閉じる at the window's foot.
    const Geometry g = GeometryOf(statistics);
    Click(g.x + g.width - 150, g.y + g.height - 25);
    ASSERT_TRUE(WaitUntil([&] { return VisibleWindows().size() > before; })) << "no question";
    kill(pid, SIGTERM);
    ExpectEndsWithin6s();
}

TEST_F(Game, TermOnTheTitleScreenEndsTheProgram) {
    WriteIni("NoWelcome");
    Start();
    kill(pid, SIGTERM);
    ExpectEndsWithin6s();
}

// A hang-up (the terminal closed, the session gone) closes the same way,
// through the close sequence and its pause.
TEST_F(Game, HangUpOnTheTitleScreenClosesLikeTerm) {
    WriteIni("NoWelcome");
    Start();
    kill(pid, SIGHUP);
    ExpectEndsWithin1To6s();
}

// The caption's "ヘルプ" tooltip shows on the help button; a click there
// opens the guide, and the tooltip stays away over the guide.
TEST_F(Game, TheHelpTooltipDoesNotComeBackOverTheGuide) {
    WriteIni("NoWelcome");
    Start();
    const int hx = X(577), hy = Y(12);
    MovePointer(hx, hy);
    ASSERT_TRUE(WaitUntil([&] { return TooltipBelow(hx, hy); })) << "no tooltip on the help button";
    MovePointer(X(300), Y(200));
    ASSERT_TRUE(WaitUntil([&] { return !TooltipBelow(hx, hy); }));
    MovePointer(hx, hy);
    Click(hx, hy);
    ASSERT_FALSE(WaitForWindow(pid, "月窓 虎の巻", 15000).empty()) << "no guide";
    // The delay is 1.2 s: watch for three.
    EXPECT_FALSE(WaitUntil([&] { return TooltipBelow(hx, hy); }, 3000)) << "the tooltip came over the guide";
    Shot("guide-without-tooltip.png", main.x, main.y, 644, 426);
    kill(pid, SIGTERM);
    ExpectEndsWithin6s();
}

// The title screen's game path: おいちょかぶ, the confirmation, B back to the
// invitation. scale multiplies every window pixel.
void GamePath(Game& game, int scale, const std::function<int(int)>& x, const std::function<int(int)>& y) {
    (void)game;
    // The prompt lines of the play area (198, 200)-(450, 258), in window pixels.
    auto shot = [&](const char* file) {
        Shot(file, x(2 + 198) , y(24 + 200), 252 * scale, 58 * scale);
    };
    // The invitation is written in its yellow (the title screen may show
    // before it): the names are buttons now, or will be the moment after.
    ASSERT_TRUE(WaitUntil([&] {
        shot("invitation.png");
        return CountColour("invitation.png", "#F0E000") > 40 * scale * scale;
    })) << "no invitation";
    // A click in the moment before the menu's choice opens is dropped by
    // design: click again if no confirmation follows.
    bool confirmed = false;
    for (int clicks = 0; clicks < 3 && !confirmed; ++clicks) {
        Click(x(2 + 273 + 45), y(24 + 160 + 9));  // おいちょかぶ
        confirmed = WaitUntil([&] {
            shot("confirmation.png");
            return Differences("invitation.png", "confirmation.png") > 200 * scale * scale;
        });
    }
    ASSERT_TRUE(confirmed) << "no confirmation";
    // A blinks only while the choice is open: once it has gone dark, B counts.
    Shot("a-lit.png", x(2 + 270), y(24 + 264), 32 * scale, 32 * scale);
    ASSERT_TRUE(WaitUntil([&] {
        Shot("a-now.png", x(2 + 270), y(24 + 264), 32 * scale, 32 * scale);
        return Differences("a-lit.png", "a-now.png") > 50 * scale * scale;
    })) << "A does not blink";
    Click(x(2 + 350 + 16), y(24 + 264 + 16));  // B
    EXPECT_TRUE(WaitUntil([&] {
        shot("again.png");
        return Differences("invitation.png", "again.png") < 10;
    })) << "B did not lead back to the invitation";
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
void Drag(WindowManager& t, int fx, int fy, int dx, int dy, bool moves);

// Drags with the left button from window point (fx, fy) by (dx, dy). The
// window manager takes over a drag on the bar a moment after the press; the
// pointer is moved again at the end until the window has followed (or, for
// a drag that must not move it, a few times).
void Drag(WindowManager& t, int fx, int fy, int dx, int dy, bool moves) {
    const Geometry before = GeometryOf(t.main_id);
    const int x = before.x + fx, y = before.y + fy;
    MovePointer(x, y);
    Xdo({"mousedown", "1"});
    for (int i = 1; i <= 5; ++i) MovePointer(x + dx * i / 5, y + dy * i / 5);
    auto followed = [&] {
        const Geometry g = GeometryOf(t.main_id);
        return g.x == before.x + dx && g.y == before.y + dy;
    };
    for (int nudges = 0; nudges < (moves ? 100 : 5) && !(moves && followed()); ++nudges) {
        MovePointer(x + dx + 1, y + dy);
        MovePointer(x + dx, y + dy);
        SleepMs(50);
    }
    Xdo({"mouseup", "1"});
}

TEST_F(WindowManager, DraggingTheBarMovesTheWindowAndDraggingAButtonDoesNot) {
    WriteIni("NoWelcome");
    Start();
    // The button first, on a window that no drag has touched yet: after it,
    // the bar's drag lands exactly its own distance from the start.
    const Geometry start = GeometryOf(main_id);
    Drag(*this, 577, 12, -100, 80, false);  // the help button
    Drag(*this, 300, 10, 120, 60, true);
    EXPECT_TRUE(WaitUntil([&] {
        const Geometry g = GeometryOf(main_id);
        return g.x == start.x + 120 && g.y == start.y + 60;
    })) << "moved to " << GeometryOf(main_id).x << "," << GeometryOf(main_id).y;
    // Until openbox has taken the release it holds the pointer and the
    // keys; the window sees the pointer again when the help button's
    // tooltip shows.
    const Geometry moved = GeometryOf(main_id);
    MovePointer(moved.x + 577, moved.y + 12);
    ASSERT_TRUE(WaitUntil([&] { return TooltipBelow(moved.x + 577, moved.y + 12); })) << "no tooltip after the drag";
    // Closed by the window manager (openbox takes Alt+F4 itself).
    Xdo({"key", "alt+F4"});
    ExpectEndsWithin1To6s();
}

// What the window manager and the task bar read (under openbox): the title typed UTF-8, the
// icon at four sizes with a clear corner, and the welcome dialog, the About
// box and the guide transient for the main window with the same icon.
TEST_F(WindowManager, SeesTheTitleTheIconsAndTheDialogsOwner) {
    WriteIni("NoWelcome");
    Start();
    EXPECT_EQ(Property(main_id, "WM_NAME"), std::string("WM_NAME(UTF8_STRING) = \"") + kMainTitle + "\"\n");
    EXPECT_EQ(Property(main_id, "_NET_WM_NAME"), std::string("_NET_WM_NAME(UTF8_STRING) = \"") + kMainTitle + "\"\n");
    const std::vector<IconSize> icons = IconSizes(main_id);
    EXPECT_EQ(icons, (std::vector<IconSize>{{16, 0, 255}, {32, 0, 255}, {48, 0, 255}, {64, 0, 255}}));
    EXPECT_EQ(TransientFor(main_id), 0u);
    const unsigned long main_window = std::stoul(main_id);

    struct Owned {
        const char* title;
        std::function<void()> open, close;
    };
    const Owned owned[] = {
        {kWelcomeTitle, [&] { OpenSystemMenuAndType("w"); }, [&] { Xdo({"key", "Escape"}); }},
        {kAboutTitle, [&] { OpenSystemMenuAndType("a"); }, [&] { Xdo({"key", "Return"}); }},
        {"月窓 虎の巻", [&] { Click(X(577), Y(12)); }, [&] { Xdo({"key", "Escape"}); }},
    };
    for (const Owned& window : owned) {
        SCOPED_TRACE(window.title);
        window.open();
        const std::string id = WaitForWindow(pid, window.title, 15000);
        ASSERT_FALSE(id.empty());
        EXPECT_EQ(TransientFor(id), main_window);
        EXPECT_EQ(IconSizes(id), icons);
        std::string name = Property(id, "WM_NAME");
        EXPECT_EQ(name, std::string("WM_NAME(UTF8_STRING) = \"") + window.title + "\"\n");
        // The keys go to the window under the pointer.
        const Geometry g = GeometryOf(id);
        MovePointer(g.x + g.width / 2, g.y + 10);
        window.close();
        ASSERT_TRUE(WaitForNoWindow(pid, window.title, 15000));
    }
    Click(X(630), Y(12));
    ExpectEndsWithin1To6s();
}

}  // namespace
