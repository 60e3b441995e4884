// Starts a program under the X server of $DISPLAY and measures it from
// outside, the same way for the game and for the bare SDL2 window:
//
//   footprint_probe [--idle S] [--blink-click X,Y] [--clicks N X,Y [X,Y]]
//                   [--watch L,T,R,B] -- program args...
//
// start-up: from the exec to the last change of its 644x426 window's picture
//   before the picture stays still for two seconds;
// rss_kb, threads: /proc once it is still, with the threads' names (the
//   first thread's marked [main]);
// idle: CPU time and wake-ups (voluntary context switches) of every thread
//   over S seconds, at rest and again after --blink-click;
// latency: N clicks (pointer moved there first, then pressed and released
//   through XTEST), alternating between the given points, each timed from
//   the release to the first change of the watched rectangle.
// Points and rectangles are in window pixels. One "key value" a line.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }
void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

struct Point {
    int x = 0, y = 0;
};
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
};

bool ParseInts(const char* text, int* out, int n) {
    std::string s(text);
    std::replace(s.begin(), s.end(), ',', ' ');
    std::istringstream in(s);
    for (int i = 0; i < n; ++i)
        if (!(in >> out[i])) return false;
    return true;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// XTEST from the X library's own extension library, found at run time.
struct FakeInput {
    int (*motion)(Display*, int, int, int, unsigned long) = nullptr;
    int (*button)(Display*, unsigned, Bool, unsigned long) = nullptr;
    bool Load() {
        void* lib = dlopen("libXtst.so.6", RTLD_NOW);
        if (!lib) return false;
        motion = reinterpret_cast<decltype(motion)>(dlsym(lib, "XTestFakeMotionEvent"));
        button = reinterpret_cast<decltype(button)>(dlsym(lib, "XTestFakeButtonEvent"));
        return motion && button;
    }
};

Window FindWindow(Display* d, int width, int height) {
    Window root = DefaultRootWindow(d), parent, *children = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (!XQueryTree(d, root, &root, &parent, &children, &n)) return 0;
    for (unsigned i = 0; i < n && !found; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && a.width == width &&
            a.height == height)
            found = children[i];
    }
    if (children) XFree(children);
    return found;
}

// The picture of a window's rectangle (empty when it cannot be read).
std::string Grab(Display* d, Window w, const Box& b) {
    XImage* image = XGetImage(d, w, b.left, b.top, b.right - b.left, b.bottom - b.top, AllPlanes, ZPixmap);
    if (!image) return {};
    std::string bytes(image->data, static_cast<std::size_t>(image->bytes_per_line) * image->height);
    XDestroyImage(image);
    return bytes;
}

struct TaskSample {
    std::string name;
    double cpuNs = 0;
    long switches = 0;
};

std::map<int, TaskSample> SampleTasks(pid_t pid) {
    std::map<int, TaskSample> out;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(dir.c_str());
    if (!d) return out;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        const std::string task = dir + "/" + e->d_name;
        TaskSample s;
        std::ifstream(task + "/comm") >> s.name;
        if (std::atoi(e->d_name) == pid) s.name += "[main]";  // the process's first thread
        std::ifstream(task + "/schedstat") >> s.cpuNs;
        std::ifstream status(task + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) s.switches = std::atol(line.c_str() + 24);
        out[std::atoi(e->d_name)] = s;
    }
    closedir(d);
    return out;
}

long StatusField(pid_t pid, const char* field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const std::size_t n = std::strlen(field);
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') return std::atol(line.c_str() + n + 1);
    return -1;
}

// CPU share in percent of one core and wake-ups a second, in total and by
// thread name.
void MeasureIdle(pid_t pid, int seconds, const char* tag) {
    const auto before = SampleTasks(pid);
    const auto start = Clock::now();
    SleepMs(seconds * 1000);
    const double ms = MsSince(start);
    const auto after = SampleTasks(pid);
    double cpu = 0, wakes = 0;
    std::map<std::string, std::pair<double, double>> byName;
    for (const auto& [tid, a] : after) {
        auto it = before.find(tid);
        const double dc = a.cpuNs - (it == before.end() ? 0 : it->second.cpuNs);
        const double dw = static_cast<double>(a.switches - (it == before.end() ? 0 : it->second.switches));
        cpu += dc;
        wakes += dw;
        byName[a.name].first += dc;
        byName[a.name].second += dw;
    }
    std::printf("%s_cpu_percent %.4f\n%s_wakeups_per_s %.1f\n", tag, cpu / (ms * 1e6) * 100, tag, wakes * 1000 / ms);
    for (const auto& [name, v] : byName)
        std::printf("%s_thread %s cpu_percent=%.4f wakeups_per_s=%.1f\n", tag, name.c_str(), v.first / (ms * 1e6) * 100,
                    v.second * 1000 / ms);
}

void Click(Display* d, const FakeInput& fake, Window w, Point p, bool move) {
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), p.x, p.y, &x, &y, &child);
    if (move) {
        fake.motion(d, -1, x, y, 0);
        XSync(d, False);
        SleepMs(60);
    }
    fake.button(d, 1, True, 0);
    fake.button(d, 1, False, 0);
    XFlush(d);
}

}  // namespace

int main(int argc, char** argv) {
    int idle = 10, clicks = 0;
    std::vector<Point> points;
    Point blink{-1, -1};
    Box watch{0, 0, 644, 426};
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const std::string a = argv[i];
        if (a == "--idle" && i + 1 < argc) {
            idle = std::atoi(argv[++i]);
        } else if (a == "--blink-click" && i + 1 < argc) {
            ParseInts(argv[++i], &blink.x, 2);
        } else if (a == "--watch" && i + 1 < argc) {
            ParseInts(argv[++i], &watch.left, 4);
        } else if (a == "--clicks" && i + 2 < argc) {
            clicks = std::atoi(argv[++i]);
            while (i + 1 < argc && std::strchr(argv[i + 1], ',')) {
                Point p;
                ParseInts(argv[++i], &p.x, 2);
                points.push_back(p);
            }
        } else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (i + 1 >= argc) {
        std::fprintf(stderr, "usage: footprint_probe [options] -- program args...\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    FakeInput fake;
    if (!d || !fake.Load()) {
        std::fprintf(stderr, "no X display or no XTEST\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);

    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[i + 1], argv + i + 1);
        _exit(127);
    }
    Window w = 0;
    while (!w && MsSince(t0) < 20000) {
        w = FindWindow(d, 644, 426);
        if (!w) SleepMs(1);
    }
    if (!w) {
        std::fprintf(stderr, "no 644x426 window\n");
        kill(pid, SIGKILL);
        return 1;
    }
    std::printf("window_ms %.1f\n", MsSince(t0));
    std::string last;
    double changed = 0, stillSince = MsSince(t0);
    while (MsSince(t0) - stillSince < 2000 && MsSince(t0) < 30000) {
        std::string now = Grab(d, w, {0, 0, 644, 426});
        if (now.empty()) {
            // Gone: SDL may make the window again for another visual.
            if (Window again = FindWindow(d, 644, 426)) w = again;
            continue;
        }
        if (now != last) {
            last.swap(now);
            changed = MsSince(t0);
            stillSince = changed;
        }
    }
    std::printf("startup_ms %.1f\n", changed);
    if (Window again = FindWindow(d, 644, 426)) w = again;
    std::printf("rss_kb %ld\nthreads %ld\n", StatusField(pid, "VmRSS"), StatusField(pid, "Threads"));
    std::map<std::string, int> names;
    for (const auto& [tid, task] : SampleTasks(pid)) ++names[task.name];
    std::printf("thread_names");
    for (const auto& [name, count] : names) {
        std::printf(" %s", name.c_str());
        if (count > 1) std::printf("*%d", count);
    }
    std::printf("\n");
    MeasureIdle(pid, idle, "idle");
    if (blink.x >= 0) {
        Click(d, fake, w, blink, true);
        SleepMs(1000);
        MeasureIdle(pid, idle, "blink");
    }
    std::vector<double> times;
    for (int k = 0; k < clicks && !points.empty(); ++k) {
        const Point p = points[static_cast<std::size_t>(k) % points.size()];
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(d, w, DefaultRootWindow(d), p.x, p.y, &x, &y, &child);
        fake.motion(d, -1, x, y, 0);
        XSync(d, False);
        // A random phase against anything periodic in the program.
        SleepMs(250 + std::rand() % 200);
        const std::string before = Grab(d, w, watch);
        Click(d, fake, w, p, false);
        const auto t = Clock::now();
        double ms = -1;
        while (MsSince(t) < 3000) {
            const std::string now = Grab(d, w, watch);
            if (!now.empty() && now != before) {
                ms = MsSince(t);
                break;
            }
        }
        if (ms >= 0) times.push_back(ms);
        std::printf("click_ms %.2f\n", ms);
    }
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        const auto at = [&](double q) { return times[std::min(times.size() - 1, static_cast<std::size_t>(q * times.size()))]; };
        std::printf("click_median_ms %.2f\nclick_p90_ms %.2f\n", at(0.5), at(0.9));
    }
    kill(pid, SIGTERM);
    for (int k = 0; k < 100; ++k) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return 0;
        SleepMs(100);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return 0;
}
