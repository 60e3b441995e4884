// Real windows under Xvfb (tests/gui/with_x.sh): what is drawn reaches the
// screen, xdotool's clicks reach the right handler with the right client
// coordinates (also at scale 2), Alt+F4 reaches the close handler, and with
// a window manager a window moves by its caption.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Cursor.h"
#include "platform/Gamepads.h"
#include "platform/Platform.h"
#include "platform/PopupMenu.h"
#include "platform/Window.h"
#include "tests/platform/VirtualPad.h"

// Feeds real pointer and key input into the platform layer from xdotool processes and checks the
// result at two ends: strings that Recorder's handlers append to a log, and pixels read back from
// the screen. The input comes from outside the process, so a test injects it, runs the event loop
// with PumpUntil and then looks at the log. RealWindow covers a top window with a child at two
// scales; WindowManager covers one window with a draggable caption band. Both fixtures set the log
// before creating windows and destroy top before shutting the platform down.
extern char** environ;

namespace tsukimado {
namespace {

using ::testing::Contains;

// Runs a program (no shell) and returns its exit status; its standard output
// goes to *out when given.
int Run(std::vector<std::string> args, std::string* out = nullptr) {
    // The pointers lead into args, which is taken by value so that its strings are writable and
    // stay alive until the spawn returns.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipefd[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out) {
        if (pipe(pipefd) != 0) return -1;
        posix_spawn_file_actions_adddup2(&actions, pipefd[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipefd[0]);
    }
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (out) {
        // The parent's copy of the write end has to go before the loop below: while it is open,
        // read would never report the end of the output.
        close(pipefd[1]);
        // The pipe is drained before waitpid. A child that filled the pipe would otherwise block
        // on its write while this process waited for its exit.
        if (rc == 0) {
            char buffer[4096];
            ssize_t n;
            while ((n = read(pipefd[0], buffer, sizeof buffer)) > 0) out->append(buffer, static_cast<std::size_t>(n));
        }
        close(pipefd[0]);
    }
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    // A child killed by a signal gives -1, which no real exit status (0 to 255) can be mistaken
    // for.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Xdo(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    return Run(args) == 0 ? "ok" : "xdotool failed";
}

// Pumps until done() holds, for at most max_ms (a generous deadline: a
// loaded machine may take its time). done() looks at most every 50 ms, as a
// look may run xdotool or ImageMagick.
bool PumpUntilSeen(const std::function<bool()>& done, int max_ms = 20000) {
    auto next = std::chrono::steady_clock::now();
    return PumpUntil(
        [&] {
            const auto now = std::chrono::steady_clock::now();
            if (now < next) return false;
            next = now + std::chrono::milliseconds(50);
            return done();
        },
        max_ms);
}

// The X window of our visible top-level window with this name, or "".
std::string VisibleWindowId(const std::string& name) {
    std::string out;
    Run({"xdotool", "search", "--onlyvisible", "--name", "^" + name + "$"}, &out);
    return out.substr(0, out.find('\n'));
}

// The desktop position of an X window, as the X server has it.
Point ServerPosition(const std::string& id) {
    std::string out;
    Run({"xdotool", "getwindowgeometry", "--shell", id}, &out);
    Point p{-1, -1};
    std::sscanf(out.c_str(), "WINDOW=%*d X=%d Y=%d", &p.x, &p.y);
    return p;
}

// The colour of one screen pixel as "#RRGGBB", read with ImageMagick.
std::string ScreenColour(int x, int y) {
    std::string out;
    // With -depth 8 each channel prints as two hex digits, which is what makes the seven
    // characters taken below a whole colour.
    Run({"import", "-window", "root", "-crop", "1x1+" + std::to_string(x) + "+" + std::to_string(y), "-depth", "8",
         "txt:-"},
        &out);
    // "# ImageMagick pixel enumeration: ...\n0,0: (255,0,0)  #FF0000  red"
    auto line = out.find('\n');
    // The search starts at the first newline because the header line begins with a '#' of its own.
    // Output without a newline or colour is returned whole, so a failed comparison shows what
    // import printed.
    auto hash = line == std::string::npos ? line : out.find('#', line);
    return hash == std::string::npos ? out : out.substr(hash, 7);
}

class Recorder : public Window {
public:
    // Not owned. In RealWindow both windows write to the same vector, which keeps their entries in
    // order of arrival.
    std::vector<std::string>* log = nullptr;
    std::string name;
    bool caption_band = false;  // y < 24 drags the window

protected:
    void Note(const char* what, Point p) {
        log->push_back(name + ":" + what + " " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void OnLButtonDown(Point p) override { Note("LDown", p); }
    void OnMouseMove(Point p) override { Note("Move", p); }
    void OnLButtonUp(Point p) override { Note("LUp", p); }
    void OnRButtonUp(Point p) override { Note("RUp", p); }
    void OnClose() override { log->push_back(name + ":Close"); }
    void OnKeyDown(int key, int) override { log->push_back(name + ":Key " + std::to_string(key)); }
    void OnNcActivate(bool active) override { log->push_back(name + (active ? ":Activate" : ":Deactivate")); }
    void OnSysCommand(int command, std::intptr_t) override {
        log->push_back(name + ":SysCommand " + std::to_string(command));
    }
    int OnNcHitTest(Point screen) override {
        Point p = ScreenToClient(screen);
        if (caption_band && p.y < 24) return p.x >= 6 && p.x < 21 ? HTMENU : HTCAPTION;
        return Window::OnNcHitTest(screen);
    }
};

class RealWindow : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        scale = GetParam();
        ASSERT_TRUE(InitPlatform({PlatformBackend::Sdl, scale})) << "no display";
        top.log = child.log = &log;
        top.name = "top";
        child.name = "child";
        ASSERT_TRUE(top.CreateTopLevel({60, 40, 260, 190}, WindowKind::Normal, nullptr, "platform-gui-test"));
        ASSERT_TRUE(child.CreateChild(top, {20, 30, 120, 110}));
        top.Show();
        ASSERT_TRUE(PumpUntilSeen([] { return !VisibleWindowId("platform-gui-test").empty(); })) << "not shown";
    }
    void TearDown() override {
        top.Destroy();
        ShutdownPlatform();
    }
    // Desktop pixel of a client point of top (the middle of its N x N block).
    Point Desktop(Point client) const {
        Rect r = top.WindowRect();
        return {(r.left + client.x) * scale + scale / 2, (r.top + client.y) * scale + scale / 2};
    }
    // Moves the pointer to a client point of the window named under it
    // ("top" or "child", at that window's point there) and waits until that
    // window has seen it arrive, then clicks.
    void Click(Point client, const std::string& under, Point there, const char* button = "1") {
        Point d = Desktop(client);
        ASSERT_EQ(Xdo({"mousemove", "--sync", std::to_string(d.x), std::to_string(d.y)}), "ok");
        ASSERT_TRUE(Logged(under + ":Move " + std::to_string(there.x) + "," + std::to_string(there.y)));
        ASSERT_EQ(Xdo({"click", button}), "ok");
    }
    bool Logged(const std::string& entry) {
        return PumpUntil([&] { return std::find(log.begin(), log.end(), entry) != log.end(); }, 20000);
    }

    int scale = 1;
    std::vector<std::string> log;
    Recorder top, child;
};

TEST_P(RealWindow, DrawingReachesTheScreen) {
    auto dc = child.GetDC();
    ASSERT_TRUE(dc);
    dc->FillSolidRect(0, 0, 100, 80, Rgb(255, 0, 0));
    dc->FillSolidRect(10, 10, 5, 5, Rgb(0, 0, 255));
    dc.reset();
    auto at = [&](Point client) { return ScreenColour(Desktop(client).x, Desktop(client).y); };
    PumpUntilSeen([&] { 
        return at({21, 31}) == "#FF0000" && at({32, 42}) == "#0000FF" && at({19, 29}) == "#000000";
    });
    EXPECT_EQ(at({21, 31}), "#FF0000");
    EXPECT_EQ(at({32, 42}), "#0000FF");
    EXPECT_EQ(at({19, 29}), "#000000");
}

TEST_P(RealWindow, ClicksReachTheHandlerUnderThePointerInClientCoordinates) {
    Click({20 + 7, 30 + 9}, "child", {7, 9});
    EXPECT_TRUE(Logged("child:LUp 7,9"));
    EXPECT_THAT(log, Contains("child:LDown 7,9"));
    Click({150, 120}, "top", {150, 120}, "3");
    EXPECT_TRUE(Logged("top:RUp 150,120"));
}

TEST_P(RealWindow, AltF4ReachesTheCloseHandler) {
    // Without a window manager X11 hands Alt+F4 to the window as a key.
    Point d = Desktop({100, 20});
    ASSERT_EQ(Xdo({"mousemove", "--sync", std::to_string(d.x), std::to_string(d.y)}), "ok");
    ASSERT_TRUE(Logged("top:Activate"));  // keys go to the focused window
    ASSERT_EQ(Xdo({"key", "alt+F4"}), "ok");
    EXPECT_TRUE(Logged("top:Close"));
}

TEST_P(RealWindow, SettingThePointerMovesItAndSendsAMove) {
    SetCursorPos(top.ClientToScreen({20 + 40, 30 + 50}));
    EXPECT_TRUE(Logged("child:Move 40,50")) << "window " << top.WindowRect().left << "," << top.WindowRect().top
                                            << " minimised " << top.IsMinimized() << " visible " << top.IsVisible();
    Point d = Desktop({20 + 40, 30 + 50});
    std::string where;
    tsukimado::Run({"xdotool", "getmouselocation"}, &where);
    // The pointer is expected on the first pixel of the scaled block, not its middle, so the half
    // block added by Desktop is taken off again.
    EXPECT_NE(where.find("x:" + std::to_string(d.x - scale / 2)), std::string::npos) << where;
    EXPECT_EQ(GetCursorPos(), top.ClientToScreen({60, 80}));
}

// The Board refreshes the cursor by setting the pointer where it was read.
// A move that has happened but not yet reached the window must stand: a
// warp back to the old place would send the player's next click there.
TEST_P(RealWindow, SettingThePointerWhereItWasReadNeverUndoesAMoveNotYetSeen) {
    Point seen = Desktop({20 + 30, 30 + 30});
    ASSERT_EQ(Xdo({"mousemove", "--sync", std::to_string(seen.x), std::to_string(seen.y)}), "ok");
    ASSERT_TRUE(Logged("child:Move 30,30"));
    Point moved = Desktop({150, 120});
    ASSERT_EQ(Xdo({"mousemove", "--sync", std::to_string(moved.x), std::to_string(moved.y)}), "ok");
    // Nothing pumped: the window still knows only the old place.
    SetCursorPos(GetCursorPos());
    EXPECT_TRUE(Logged("top:Move 150,120"));
    std::string where;
    tsukimado::Run({"xdotool", "getmouselocation"}, &where);
    // rfind with position 0 is a prefix test, and the trailing space stops y:20 from matching
    // y:205. The exact pixel is compared, so at scale 2 even a warp within the same block would
    // show.
    EXPECT_EQ(where.rfind("x:" + std::to_string(moved.x) + " y:" + std::to_string(moved.y) + " ", 0), 0u) << where;
}

TEST_P(RealWindow, EveryKindOfCursorCanBeShown) {
    // One bit per pixel: 32 pixels make 4 bytes a row, for 32 rows.
    const std::uint8_t and_plane[4 * 32] = {};
    std::uint8_t xor_plane[4 * 32] = {};
    xor_plane[0] = 0xF0;
    auto mono = Cursor::FromPlanes(and_plane, xor_plane, 32, 32, 0, 0);
    auto bitmap = Bitmap::Create(24, 32, 32);
    auto colour = Cursor::FromBitmap(*bitmap, 0, 0, Rgb(255, 0, 255));
    ASSERT_TRUE(mono && colour);
    // Arrow comes last on purpose for safe lifetime: mono and colour are destroyed when the test
    // body ends, and by then neither is the current cursor.
    const Cursor* cursors[] = {mono.get(), colour.get(), Cursor::UpArrow(), Cursor::Arrow()};
    for (const Cursor* c : cursors) {
        SetCursor(c);
        EXPECT_EQ(CurrentCursor(), c);
        EXPECT_NE(c->Native(), nullptr) << (c == Cursor::Arrow() ? "arrow" : c == Cursor::UpArrow() ? "up" : c == mono.get() ? "mono" : "colour") << " " << SDL_GetError();
        PumpUntil([] { return false; }, 50);
    }
}

// A controller's buttons reach the window with the focus as the keys they
// stand for, and controllers can come and go while the window runs.
TEST_P(RealWindow, AControllerIsOneMoreKeyboard) {
    Point d = Desktop({100, 20});
    ASSERT_EQ(Xdo({"mousemove", "--sync", std::to_string(d.x), std::to_string(d.y)}), "ok");
    ASSERT_TRUE(Logged("top:Activate"));
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    const SDL_VirtualJoystickDesc desc = test::VirtualPad();
    auto press = [&](SDL_GameControllerButton button, int key) {
        SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(0));
        ASSERT_NE(stick, nullptr);
        SDL_JoystickSetVirtualButton(stick, button, 1);
        EXPECT_TRUE(Logged("top:Key " + std::to_string(key))) << "button " << button;
        SDL_JoystickSetVirtualButton(stick, button, 0);
    };
    for (int plugged = 0; plugged < 2; ++plugged) {
        log.clear();
        ASSERT_EQ(SDL_JoystickAttachVirtualEx(&desc), 0) << SDL_GetError();
        ASSERT_TRUE(PumpUntil([] { return sdl::OpenGamepads() == 1; }, 20000));
        press(SDL_CONTROLLER_BUTTON_A, kKeyReturn);
        press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kKeyRight);
        press(SDL_CONTROLLER_BUTTON_B, kKeyEscape);
        press(SDL_CONTROLLER_BUTTON_START, kKeyF1);
        SDL_JoystickDetachVirtual(0);
        ASSERT_TRUE(PumpUntil([] { return sdl::OpenGamepads() == 0; }, 20000));
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

INSTANTIATE_TEST_SUITE_P(Scale, RealWindow, ::testing::Values(1, 2));

class WindowManager : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InitPlatform({PlatformBackend::Sdl, 1}));
        top.log = &log;
        top.name = "top";
        top.caption_band = true;
        ASSERT_TRUE(top.CreateTopLevel({100, 100, 400, 300}, WindowKind::Normal, nullptr, "platform-gui-wm"));
        top.Show();
        // Managed by openbox (it has marked the window as shown) and placed:
        // the window knows the place the server gives it.
        ASSERT_TRUE(PumpUntilSeen([&] {
            id = VisibleWindowId("platform-gui-wm");
            if (id.empty()) return false;
            std::string state;
            tsukimado::Run({"xprop", "-id", id, "WM_STATE"}, &state);
            const Rect r = top.WindowRect();
            return state.find("Normal") != std::string::npos && ServerPosition(id) == Point{r.left, r.top};
        })) << "openbox did not show the window";
    }
    void TearDown() override {
        top.Destroy();
        ShutdownPlatform();
    }
    bool Logged(const std::string& entry) {
        return PumpUntil([&] { return std::find(log.begin(), log.end(), entry) != log.end(); }, 20000);
    }
    static std::string At(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    void MovePointer(Point screen, bool sync = false) {
        std::vector<std::string> args{"mousemove", std::to_string(screen.x), std::to_string(screen.y)};
        if (sync) args.insert(args.begin() + 1, "--sync");
        ASSERT_EQ(Xdo(args), "ok");
    }
    // Presses at client point from (once the window has seen the pointer
    // there), moves by (dx, dy) in steps and releases. openbox takes over a
    // drag on the caption a moment after the press and follows the pointer
    // from then on: the last move is made again until the window has come
    // (when it is to move), and the window has seen the release.
    void Drag(Point from, int dx, int dy, bool moves) {
        const Rect r = top.WindowRect();
        const Point start{r.left + from.x, r.top + from.y}, end{start.x + dx, start.y + dy};
        MovePointer(start, true);
        ASSERT_TRUE(Logged("top:Move " + At(from)));
        ASSERT_EQ(Xdo({"mousedown", "1"}), "ok");
        for (int i = 1; i <= 5; ++i) MovePointer({start.x + dx * i / 5, start.y + dy * i / 5});
        if (moves) {
            Point now;
            EXPECT_TRUE(PumpUntilSeen([&] {
                now = ServerPosition(id);
                if (std::abs(now.x - r.left - dx) <= 2 && std::abs(now.y - r.top - dy) <= 2) return true;
                MovePointer({end.x + 1, end.y});
                MovePointer(end);
                return false;
            })) << "the window did not follow the drag";
            ASSERT_EQ(Xdo({"mouseup", "1"}), "ok");
            EXPECT_TRUE(PumpUntilSeen([&] { return top.WindowRect().left == now.x && top.WindowRect().top == now.y; }));
        } else {
            ASSERT_EQ(Xdo({"mouseup", "1"}), "ok");
            ASSERT_TRUE(Logged("top:LUp " + At({from.x + dx, from.y + dy}))) << "the release did not reach the window";
        }
    }
    // Clicks at a client point and waits until openbox has made the window
    // the active one, so that its key bindings act on it.
    void Focus(Point client) {
        const Rect r = top.WindowRect();
        MovePointer({r.left + client.x, r.top + client.y}, true);
        ASSERT_TRUE(Logged("top:Move " + At(client)));
        ASSERT_EQ(Xdo({"click", "1"}), "ok");
        std::string active;
        ASSERT_TRUE(PumpUntilSeen([&] {
            active.clear();
            tsukimado::Run({"xdotool", "getactivewindow"}, &active);
            return active.substr(0, active.find('\n')) == id;
        })) << "not the active window: " << active;
        ASSERT_TRUE(Logged("top:Activate"));
    }
    std::vector<std::string> log;
    Recorder top;
    std::string id;  // its X window
};

TEST_F(WindowManager, DraggingTheCaptionMovesTheWindow) {
    const Rect before = top.WindowRect();
    Drag({150, 10}, 120, 60, true);
    const Rect after = top.WindowRect();
    EXPECT_NEAR(after.left - before.left, 120, 2);
    EXPECT_NEAR(after.top - before.top, 60, 2);
    EXPECT_EQ(after.Width(), before.Width());
    EXPECT_THAT(log, ::testing::Not(Contains("top:LDown 150,10")));  // the drag is not a click
}

TEST_F(WindowManager, DraggingTheClientAreaDoesNotMoveIt) {
    const Rect before = top.WindowRect();
    Drag({150, 100}, 80, 40, false);
    EXPECT_EQ(top.WindowRect(), before);
    EXPECT_THAT(log, Contains("top:LDown 150,100"));
}

TEST_F(WindowManager, TheCaptionIconOpensTheSystemMenuAndItsItemsAreCommands) {
    top.SystemMenu().AppendSeparator();
    top.SystemMenu().Append("ようこそ(&W)...", 32);
    const Rect r = top.WindowRect();
    // Where the last item lies once the menu is open, found from inside the
    // menu's loop; a second thread does the clicking while this one pumps.
    std::atomic<int> item_x{-1}, item_y{-1};
    int tries = 0;
    std::function<void()> find = [&] {
        Window* menu = top.SystemMenu().TrackingWindow();
        if (!menu) {
            if (++tries < 500) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                top.PostTask(find);
            }
            return;
        }
        Rect item = top.SystemMenu().ItemRect(6);
        Point p = menu->ClientToScreen({item.left + 10, (item.top + item.bottom) / 2});
        item_y = p.y;
        item_x = p.x;
    };
    top.PostTask(find);
    // The server hands the window the move before the click: no pause
    // between them. The item is clicked once the menu's own window is on the
    // screen.
    std::thread clicker([&] {
        Xdo({"mousemove", "--sync", std::to_string(r.left + 12), std::to_string(r.top + 10)});
        Xdo({"click", "1"});
        auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
        for (int i = 0; i < 500 && item_x < 0; ++i) pause();
        auto shown = [] {
            std::string out;
            tsukimado::Run({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(getpid())}, &out);
            return std::count(out.begin(), out.end(), '\n') >= 2;
        };
        for (int i = 0; i < 500 && item_x >= 0 && !shown(); ++i) pause();
        if (item_x < 0) {
            Xdo({"key", "Escape"});
            return;
        }
        Xdo({"mousemove", "--sync", std::to_string(item_x.load()), std::to_string(item_y.load())});
        Xdo({"click", "1"});
    });
    EXPECT_TRUE(PumpUntil([&] { return std::find(log.begin(), log.end(), "top:SysCommand 32") != log.end(); }, 20000));
    clicker.join();
    EXPECT_GE(item_x.load(), 0);
}

TEST_F(WindowManager, ATooltipShowsWithoutTakingTheFocus) {
    Focus({150, 100});
    Point d{top.WindowRect().left + 150, top.WindowRect().top + 100};
    Window tip;
    ASSERT_TRUE(tip.CreateTopLevel({d.x, d.y + 20, d.x + 60, d.y + 40}, WindowKind::Tooltip, &top));
    tip.SetBackgroundColor(Rgb(255, 255, 232));
    log.clear();
    tip.ShowNoActivate();
    auto shown = [&] { return ScreenColour(d.x + 30, d.y + 30) == "#FFFFE8"; };
    EXPECT_TRUE(PumpUntilSeen(shown)) << "no tooltip on the screen";
    // What showing it did to the focus has reached the owner once a later
    // event has: a pointer move over the owner.
    MovePointer({d.x, d.y - 40}, true);
    ASSERT_TRUE(Logged("top:Move 150,60"));
    // The owner keeps (or at once gets back) the focus.
    auto kept = [&] {
        auto last = std::find_if(log.rbegin(), log.rend(), [](const std::string& e) { return e.find("ctivate") != std::string::npos; });
        return last == log.rend() || *last == "top:Activate";
    };
    EXPECT_TRUE(PumpUntilSeen(kept)) << "the tooltip took the focus";
    tip.Hide();
    EXPECT_TRUE(PumpUntilSeen([&] { return !shown(); })) << "the tooltip stays on the screen";
}

TEST_F(WindowManager, TheWindowManagersCloseReachesTheCloseHandler) {
    Focus({150, 100});
    ASSERT_EQ(Xdo({"key", "alt+F4"}), "ok");  // openbox's close binding
    EXPECT_TRUE(Logged("top:Close"));
}

}  // namespace
}  // namespace tsukimado
