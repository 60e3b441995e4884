#pragma once
// The window system in place of the desktop interfaces the program was
// written against: start-up, the event loop of the window thread, the
// pointer and the cursor.
//
// Threads: the thread that calls InitPlatform is the window thread. Every
// handler of every Window runs on it. From other threads only these are
// allowed: Window::Post, Window::PostTask, Window::SetTimer/KillTimer,
// Window::Invalidate, drawing through a Window's device context,
// GetCursorPos and SetCursorPos.
//
// Coordinates: "screen" points are desktop pixels divided by the scale, so
// that a window's client point c lies at WindowRect().left/top + c on the
// screen whatever the scale. Client points are the window's own pixels
// (before scaling), origin at its top left corner.
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "gfx/GdiTypes.h"

namespace tsukimado {

class Cursor;
class Window;

enum class PlatformBackend {
    Sdl,       // real windows through SDL video
    Headless,  // the same windows with front buffers only; input injected by tests
};

struct PlatformOptions {
    PlatformBackend backend = PlatformBackend::Sdl;
    int scale = 1;  // every window N times larger, pointer positions divided by N
    // Headless: keep the copy of what a screen would show (headless::ScreenPixel).
    // Off, presenting only takes the damage: for runs that read the front
    // buffers alone and would pay a copy of every frame for nothing.
    bool headless_screen = true;
    // Headless: windows keep their pictures. Off, a window keeps no pixels
    // (nor a screen copy): drawing into it and presenting it do nothing and
    // it has no front buffer to read; for runs that never look at a window.
    bool headless_pixels = true;
};

// Starts the window system on the calling thread. False when SDL video
// cannot start (no display); nothing is printed, PlatformError tells why.
bool InitPlatform(const PlatformOptions& options);
std::string PlatformError();
// Ends it; windows still alive become inert.
void ShutdownPlatform();
bool PlatformRunning();
bool IsHeadless();
int PlatformScale();
// The display's usable area in pixels (without panels and docks); empty
// headless or when it cannot be read.
Size UsableDisplayArea();
// Changes the scale before the first window is made; false after that.
bool SetPlatformScale(int scale);
// Called on the window thread when the focus moves from our windows to
// another application (false) and back (true); the program counts as
// focused at start. Null: nobody is told.
void SetFocusHook(std::function<void(bool focused)> hook);
bool IsWindowThread();
// What the program does when its display connection breaks, instead of the
// display library's own end of the process (which runs the exit handlers
// while other threads go on): `stop` runs once, on the window thread, and
// then the process ends with status 1. Any other thread that meets the
// break waits there for that end; DisplayLossHolds tells whether a thread
// is waiting so. Null: the display library's own end. Set it before
// InitPlatform.
void SetDisplayLostHandler(std::function<void()> stop);
bool DisplayLossHolds(std::thread::id thread);

// Hit-test codes (OnNcHitTest).
constexpr int HTNOWHERE = 0;
constexpr int HTCLIENT = 1;
constexpr int HTCAPTION = 2;   // a press drags the window
constexpr int HTSYSMENU = 3;   // a press opens the system menu
constexpr int HTMENU = 5;      // treated like HTSYSMENU: the caption icon

// System commands (OnSysCommand; the low four bits are free for the caller).
constexpr int SC_MOVE = 0xF010;
constexpr int SC_MINIMIZE = 0xF020;
constexpr int SC_MAXIMIZE = 0xF030;
constexpr int SC_CLOSE = 0xF060;
constexpr int SC_RESTORE = 0xF120;

// Messages for Window::Post. Any other number reaches OnMessage.
constexpr int WM_CLOSE = 0x0010;
constexpr int WM_SYSCOMMAND = 0x0112;
constexpr int WM_USER = 0x0400;

// Key codes (OnKeyDown; letters and digits are their ASCII codes) and
// modifier bits.
constexpr int kKeyBackspace = 8;
constexpr int kKeyTab = 9;
constexpr int kKeyReturn = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeySpace = 32;
constexpr int kKeyRight = 0x4000004F;
constexpr int kKeyLeft = 0x40000050;
constexpr int kKeyDown = 0x40000051;
constexpr int kKeyUp = 0x40000052;
constexpr int kKeyPadEnter = 0x40000058;
constexpr int kKeyF1 = 0x4000003A;
constexpr int kKeyF2 = 0x4000003B;
constexpr int kKeyF4 = 0x4000003D;
constexpr int kModShift = 1;
constexpr int kModCtrl = 2;
constexpr int kModAlt = 4;

// Dialog results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// --- The event loop (window thread) ---------------------------------------

// Handles everything that is due: input, posted messages and tasks, timers
// whose time on CurrentClock() has come, paints of invalid windows and the
// presentation of changed rectangles. With wait_ms > 0 it first waits up to
// that long (real time) for something to arrive when nothing is due; 0 does
// not wait. Returns true when it handled anything.
bool PumpEvents(int wait_ms = 0);
// Pumps (waiting as needed) until done() returns true or max_real_ms of real
// time have passed; returns done().
bool PumpUntil(const std::function<bool()>& done, int max_real_ms);

// --- Pointer and cursor ----------------------------------------------------

// The pointer's screen position. Any thread.
Point GetCursorPos();
// Moves the pointer (any thread). The window thread then sends a fresh mouse
// move and cursor request to the window under the pointer, even when the
// position did not change, so that the cursor shape is chosen again at once.
void SetCursorPos(Point screen);
// The cursor shown while the pointer is in our windows (window thread).
// Null shows the arrow.
void SetCursor(const Cursor* cursor);
const Cursor* CurrentCursor();
// The size of a cursor image on this system.
Size SystemCursorSize();

}  // namespace tsukimado
