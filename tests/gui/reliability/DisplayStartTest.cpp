// Starting the program against displays that are not simply there: an X
// server that drops the first connection (as one does while it resets after
// its last client left) gets a second try, and a display that cannot be
// opened, X11 or Wayland, prints exactly one line: ours, with SDL's reason.
// Runs under with_x.sh, which gives the real server behind the stand-in.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// Starts the program as a child process with an altered display environment and judges it from
// outside, by its connections, exit status and printed text. ResettingServer stands between
// program and real server, with one thread accepting and one relaying for each connection passed
// on; the test polls its atomic counters meanwhile. Spawn leaves reaping to its caller: RunToEnd
// drains the output and then waits, while the reconnect test polls for an early end and otherwise
// stops the program itself.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Runs argv with extra environment entries ("NAME=value", or "-NAME" to
// remove one); standard error (and output) into *out; returns its pid.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, int outFd) {
    // Owns the strings that envp points into, so it must stay unchanged from the filling of envp
    // until the spawn has returned.
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        // Inherited entries that env replaces or removes are left out, so no name appears twice.
        // The '=' makes the whole name count: "DISPLAY=:700" drops an inherited DISPLAY but keeps
        // WAYLAND_DISPLAY.
        const bool changed = std::any_of(env.begin(), env.end(), [&](const std::string& x) {
            return x == "-" + name || x.rfind(name + "=", 0) == 0;
        });
        if (!changed) entries.push_back(entry);
    }
    for (const std::string& x : env) {
        if (x[0] != '-') entries.push_back(x);
    }
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (std::string& e : entries) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A negative outFd leaves the child with this process's own output. Otherwise both streams
    // share one descriptor, so text on either is captured.
    if (outFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
        posix_spawn_file_actions_adddup2(&actions, outFd, 2);
    }
    pid_t pid = -1;
    // posix_spawn does not search PATH, so argv[0] has to be a path to the program.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The program's exit status and everything it printed.
int RunToEnd(const std::vector<std::string>& env, std::string* printed) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = Spawn({TSUKIMADO_EXE}, env, fds[1]);
    ::close(fds[1]);
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) printed->append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    // After a failed spawn no writer is left, so the loop above ends at once and this returns -1
    // without waiting for a child that does not exist.
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The Unix socket an X server listens on for a display number: 700 gives /tmp/.X11-unix/X700.
std::string SocketPath(int display) { return "/tmp/.X11-unix/X" + std::to_string(display); }

// A stand-in X server on a display number of its own: it drops the first
// connection at once (unless told otherwise) and passes every later one
// through to the real server, until Cut breaks them all.
class ResettingServer {
public:
    explicit ResettingServer(int realDisplay, bool dropFirst = true)
        : real_(SocketPath(realDisplay)), drop_first_(dropFirst) {
        for (int n = 700; n < 800 && listener_ < 0; ++n) {
            struct stat st;
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            if (::stat(SocketPath(n).c_str(), &st) == 0 || ::stat(lock.c_str(), &st) == 0) continue;
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, SocketPath(n).c_str(), sizeof address.sun_path - 1);
            if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd, 16) == 0) {
                listener_ = fd;
                display_ = n;
            } else {
                ::close(fd);
            }
        }
        if (listener_ >= 0) accepter_ = std::thread([this] { Accept(); });
    }
    ~ResettingServer() {
        stop_ = true;
        if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
        if (accepter_.joinable()) accepter_.join();
        for (std::thread& t : relays_) t.join();
        if (listener_ >= 0) {
            ::close(listener_);
            ::unlink(SocketPath(display_).c_str());
        }
    }
    int display() const { return display_; }
    int dropped() const { return dropped_; }
    int passed() const { return passed_; }
    // While held, the passed connections carry nothing: the program waits
    // for the server's answer in the middle of opening the display.
    void Hold(bool on) { held_ = on; }
    // Every connection through it ends, as when the server dies.
    void Cut() { cut_ = true; }
    long relayed() const { return relayed_; }

private:
    void Accept() {
        for (;;) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0 || stop_) {
                if (client >= 0) ::close(client);
                return;
            }
            if (drop_first_ && dropped_ == 0) {
                ++dropped_;
                ::close(client);
                continue;
            }
            ++passed_;
            relays_.emplace_back([this, client] { Relay(client); });
        }
    }
    void Relay(int client) {
        const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, real_.c_str(), sizeof address.sun_path - 1);
        if (::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            char buffer[65536];
            while (!stop_ && !cut_ && ::poll(fds, 2, 20) >= 0) {
                if (held_) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    continue;
                }
                bool closed = false;
                for (int i = 0; i < 2 && !closed; ++i) {
                    if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                    const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
                    closed = n <= 0 || ::write(fds[1 - i].fd, buffer, static_cast<std::size_t>(n)) != n;
                    if (!closed) relayed_ += n;
                }
                if (closed) break;
            }
        }
        ::close(server);
        ::close(client);
    }

    std::string real_;
    bool drop_first_;
    std::atomic<bool> cut_{false};
    std::atomic<long> relayed_{0};
    int listener_ = -1;
    int display_ = -1;
    std::atomic<bool> stop_{false}, held_{false};
    std::atomic<int> dropped_{0}, passed_{0};
    std::thread accepter_;
    std::vector<std::thread> relays_;
};

// A data folder of its own with an empty startup.ini, removed at the end.
struct DataFolder {
    DataFolder() {
        char pattern[] = "/tmp/tsukimado-display-XXXXXX";
        if (::mkdtemp(pattern)) path = pattern;
        if (!path.empty()) ::close(::open(Ini().c_str(), O_WRONLY | O_CREAT, 0644));
    }
    ~DataFolder() {
        if (path.empty()) return;
        ::unlink(Ini().c_str());
        ::rmdir(path.c_str());
    }
    std::string Ini() const { return path + "/startup.ini"; }
    std::string path;
};

// The real display's number (-1 when DISPLAY names none).
int RealDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && display[0] == ':' ? std::atoi(display + 1) : -1;
}

// The program on the stand-in's display, with the folder as its data folder.
pid_t StartOn(const ResettingServer& server, const DataFolder& data) {
    return Spawn({TSUKIMADO_EXE, "--data-dir", data.path},
                 {"DISPLAY=:" + std::to_string(server.display()), "-WAYLAND_DISPLAY"}, -1);
}

TEST(DisplayStart, AConnectionDroppedByAResettingServerIsTriedAgain) {
    ASSERT_GE(RealDisplay(), 0);
    ResettingServer server(RealDisplay());
    ASSERT_GE(server.display(), 0);
    const DataFolder data;
    ASSERT_FALSE(data.path.empty());

    const pid_t pid = StartOn(server, data);
    ASSERT_GT(pid, 0);
    // Through the stand-in the program's connections show as passed ones;
    // a program that gave up after the dropped one ends instead.
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    int status = 0;
    bool ended = false;
    while (Clock::now() < deadline && server.passed() < 2) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(ended) << (WIFSIGNALED(status) ? "killed by signal " : "exit status ")
                        << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
    EXPECT_EQ(server.dropped(), 1);
    EXPECT_GE(server.passed(), 2);
    if (!ended) {
        // A server that drops the connection while the program writes to it
        // fails the write: SIGPIPE, which would end the program, is ignored.
        std::ifstream statusFile("/proc/" + std::to_string(pid) + "/status");
        unsigned long ignored = 0;
        for (std::string line; std::getline(statusFile, line);)
            if (line.rfind("SigIgn:", 0) == 0) ignored = std::stoul(line.substr(7), nullptr, 16);
        EXPECT_NE(ignored & (1ul << (SIGPIPE - 1)), 0ul) << "SIGPIPE is not ignored";
        ::kill(pid, SIGTERM);
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

// A quit request that comes while the program is still opening the display,
// before there is any window to close, ends it once its window is up.
TEST(DisplayStart, AQuitRequestDuringTheStartEndsTheProgram) {
    ASSERT_GE(RealDisplay(), 0);
    ResettingServer server(RealDisplay());
    ASSERT_GE(server.display(), 0);
    server.Hold(true);
    const DataFolder data;
    ASSERT_FALSE(data.path.empty());
    const pid_t pid = StartOn(server, data);
    ASSERT_GT(pid, 0);
    // Its second try is waiting for the server: the signal handlers are in place.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline && server.passed() < 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_GE(server.passed(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // well inside the wait for the server
    ::kill(pid, SIGTERM);
    server.Hold(false);
    int status = 0;
    bool ended = false;
    const auto limit = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < limit && !(ended = ::waitpid(pid, &status, WNOHANG) == pid))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(ended) << "the quit request was lost";
    EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(DisplayStart, ADisplayThatCannotBeOpenedPrintsOneLine) {
    struct Case {
        // Entries in Spawn's format: "NAME=value" sets, "-NAME" removes.
        std::vector<std::string> env;
        const char* reason;  // part of the line; null: no reason appended
    } cases[] = {
        {{"DISPLAY=:6999", "-WAYLAND_DISPLAY"}, "x11 not available"},
        {{"-DISPLAY", "WAYLAND_DISPLAY=bogus", "-XDG_RUNTIME_DIR"}, nullptr},
        {{"-DISPLAY", "WAYLAND_DISPLAY=bogus", "XDG_RUNTIME_DIR=/tmp"}, nullptr},
        {{"-DISPLAY", "WAYLAND_DISPLAY=/tmp/no-such-wayland-socket"}, nullptr},
        {{"-DISPLAY", "-WAYLAND_DISPLAY"}, nullptr},
    };
    for (const Case& c : cases) {
        std::string printed;
        EXPECT_EQ(RunToEnd(c.env, &printed), 1) << printed;
        // Standard output and error share the pipe, so an extra line from a library on either
        // would raise this count.
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
        EXPECT_EQ(printed.rfind("tsukimado: cannot open the display (is DISPLAY set?)", 0), 0u) << printed;
        if (c.reason) {
            EXPECT_NE(printed.find(c.reason), std::string::npos) << printed;
        }
    }
}

}  // namespace

namespace {

// Whether the program's window is mapped on the real server.
bool WindowShows(pid_t pid) {
    const std::string command = "xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null";
    std::FILE* out = ::popen(command.c_str(), "r");
    if (!out) return false;
    char line[64];
    const bool any = std::fgets(line, sizeof line, out) != nullptr;
    ::pclose(out);
    return any;
}

// The display's connection breaking under a running game ends the program
// through its own stop (GameThread first) with status 1 and one line, not
// through the display library's exit from whichever thread met the break.
TEST(DisplayLoss, ABrokenConnectionEndsTheProgramThroughItsOwnStop) {
    ASSERT_GE(RealDisplay(), 0);
    const DataFolder data;
    ASSERT_FALSE(data.path.empty());
    // Broken at the title with its music, and in the middle of a demo match
    // (GameThread drawing and waiting).
    for (const char* mode : {"title", "--demo"}) {
        SCOPED_TRACE(mode);
        ResettingServer server(RealDisplay(), false);
        ASSERT_GE(server.display(), 0);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        std::vector<std::string> args = {TSUKIMADO_EXE, "--data-dir", data.path, "--seed", "7"};
        if (std::string(mode) == "--demo") args.push_back(mode);
        const pid_t pid = Spawn(args, {"DISPLAY=:" + std::to_string(server.display()), "-WAYLAND_DISPLAY",
                                       "SDL_AUDIODRIVER=dummy"}, fds[1]);
        ::close(fds[1]);
        ASSERT_GT(pid, 0);
        // Its window shows on the real server; the demo then plays on, its
        // drawing passing through (its pixels go by shared memory: only the
        // requests count here).
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < deadline && !WindowShows(pid)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(WindowShows(pid));
        const long shown = server.relayed();
        if (std::string(mode) == "--demo")
            while (Clock::now() < deadline && server.relayed() - shown < 20'000)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        server.Cut();
        std::string printed;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) printed.append(buffer, static_cast<std::size_t>(n));
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 1) << printed;
        // Our one line, and (under the sanitizers) no report after it.
        const std::string line = "tsukimado: the connection to the display was lost\n";
        EXPECT_EQ(printed.substr(0, line.size()), line);
        EXPECT_EQ(printed.find("tsukimado:", 1), std::string::npos) << printed;
        EXPECT_EQ(printed.find("ERROR:"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("runtime error"), std::string::npos) << printed;
        if (std::getenv("ASAN_OPTIONS") == nullptr) {
            EXPECT_EQ(printed, line);
        }
    }
}

}  // namespace
