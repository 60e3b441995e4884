#pragma once
// Internal: the state behind platform/Platform.h and platform/Window.h.
// Not for use outside platform/ and its tests.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "gfx/DeviceContext.h"
#include "gfx/DibImage.h"
#include "gfx/GdiObjects.h"
#include "gfx/ImageLock.h"
#include "platform/Platform.h"
#include "platform/Window.h"

namespace tsukimado {

// The picture of a top-level window: a 32-bit image (drawn under its own
// lock), the rectangles changed since the last presentation and, headless,
// the copy the "screen" shows (scaled) when the platform keeps one. Without
// pixels (PlatformOptions::headless_pixels) only the damage is kept.
struct PictureBuffer {
    DibImage image;
    ImageLock& lock = image.GetLock();
    std::mutex damage_mutex;
    std::vector<Rect> damage;  // in buffer coordinates
    std::vector<std::uint32_t> screen;  // kept copy: width*scale x height*scale
    int screen_width = 0;

    bool Create(int width, int height, bool keepPixels, bool keepScreen, int scale);
    Bitmap* Pixels() const { return image.GetSafeHandle(); }
    int Width() const { return Pixels() ? Pixels()->Width() : 0; }
    int Height() const { return Pixels() ? Pixels()->Height() : 0; }
    // Any thread: notes a changed rectangle and wakes the window thread.
    void AddDamage(const Rect& rect);
    std::vector<Rect> TakeDamage();
};

// Input as it comes from the display (or a test): positions in pixels of the
// top-level window as shown, that is before division by the scale.
struct RawInput {
    enum Type { Motion, ButtonDown, ButtonUp, Key, Activate, Deactivate, Close, Expose, Minimized, Restored, Moved };
    Type type = Motion;
    std::uint32_t window = 0;  // the top-level window's id
    int x = 0, y = 0;          // Motion/Button: window pixels; Moved: desktop pixels
    int button = 1;            // 1 left, 3 right
    int key = 0, modifiers = 0;
};

class WindowSystem {
public:
    static WindowSystem& Get();

    bool Init(const PlatformOptions& options);
    void Shutdown();
    bool Running() const { return running_.load(std::memory_order_acquire); }
    // Why the last Init failed ("" after a success).
    const std::string& Error() const { return error_; }
    bool Headless() const { return headless_; }
    bool KeepsPixels() const { return !headless_ || headless_pixels_; }
    bool KeepsScreenCopy() const { return headless_ && headless_screen_ && headless_pixels_; }
    int Scale() const { return scale_; }
    bool SetScale(int scale);  // before the first window only
    bool OnWindowThread() const;

    // Registry (window thread).
    std::uint32_t Register(Window* window);
    void Unregister(Window* window);
    Window* Find(std::uint32_t id) const;
    static std::uint32_t IdOf(const Window* w) { return w->id_.load(std::memory_order_acquire); }
    void RaiseTop(Window* top);  // to the front of the z-order
    const std::vector<Window*>& TopsFrontToBack() const { return tops_; }

    // Any thread.
    void PostMessage(std::uint32_t window, int message, std::intptr_t wparam, std::intptr_t lparam);
    void PostTask(std::uint32_t window, std::function<void()> task);
    void PostInput(const RawInput& input);
    void SetTimer(std::uint32_t window, int id, int period_ms);
    void KillTimer(std::uint32_t window, int id);
    void KillTimers(std::uint32_t window);
    void Invalidate(std::uint32_t window, const Rect& client);
    void RequestPointerMove(Point screen);
    Point CursorPos();
    void Wake();

    bool Pump(int wait_ms);

    // Window thread.
    void HandleInput(const RawInput& input);
    int HitTestTop(Window* top, int window_x, int window_y);  // window pixels
    void SetCursor(const Cursor* cursor);
    const Cursor* CurrentCursor() const { return cursor_; }
    // While set, every input goes here first; returning true consumes it
    // (the popup menu's tracking).
    void SetInputFilter(std::function<bool(const RawInput&)> filter) { filter_ = std::move(filter); }
    std::function<bool(const RawInput&)> TakeInputFilter() {
        auto filter = std::move(filter_);
        filter_ = nullptr;
        return filter;
    }
    void SetFocusHook(std::function<void(bool)> hook) { focus_hook_ = std::move(hook); }
    // Moves the pointer and sends the move to the window under it.
    void MovePointerNow(Point screen);
    std::uint32_t capture = 0;  // the window all mouse input goes to, or 0
    // Pointer drags by a caption in the headless mode (as a window manager would).
    int HeadlessDragCount() const { return drag_count_; }
    COLORREF HeadlessScreenPixel(const Window& top, int x, int y) const;
    // Queued items, invalid windows or a timer due (any thread).
    bool WorkDue();
    // A timer due (any thread).
    bool TimerDue() { return MsUntilDue() == 0; }

private:
    struct Item {
        enum Kind { Message, Task, Input, PointerMove } kind = Message;
        std::uint32_t window = 0;
        int message = 0;
        std::intptr_t wparam = 0, lparam = 0;
        std::function<void()> task;
        RawInput input;
        Point point;
    };
    struct Timer {
        int period = 0;
        std::int64_t due = 0;
        std::uint64_t generation = 0;  // changes with every SetTimer
    };

    void Enqueue(Item&& item);
    bool DrainQueue();
    bool FireTimers();
    bool PaintInvalid();
    bool PresentAll();
    std::int64_t MsUntilDue();  // -1: nothing scheduled
    bool SomethingPending();
    void WaitHeadless(int ms);

    void HandleMouse(Window* top, const RawInput& input);
    void DispatchMouse(Window* target, MouseAction action, Point client, Point screen, int hit);
    void RequestCursor(Window* target, int hit);
    Window* DeepestAt(Window* top, Point client, Point* local);

    std::atomic<bool> running_{false};
    bool headless_ = true;
    bool headless_screen_ = true;
    bool headless_pixels_ = true;
    int scale_ = 1;
    std::thread::id window_thread_;
    std::uint32_t wake_event_ = 0;
    std::string error_;
    std::atomic<bool> wake_pending_{false};

    mutable std::mutex mutex_;  // queue_, timers_, invalid_
    std::condition_variable wake_cv_;
    bool headless_wake_ = false;
    std::deque<Item> queue_;
    std::map<std::pair<std::uint32_t, int>, Timer> timers_;
    std::map<std::uint32_t, Rect> invalid_;
    std::uint64_t timer_generation_ = 0;

    std::uint32_t next_id_ = 1;
    std::map<std::uint32_t, Window*> windows_;  // ascending ids: parents before children
    std::vector<Window*> tops_;                 // front to back

    std::atomic<std::uint64_t> pointer_{0};
    Point last_read_screen_;
    Point last_read_desktop_;
    bool have_last_read_ = false;
    const Cursor* cursor_ = nullptr;
    std::function<bool(const RawInput&)> filter_;
    std::function<void(bool)> focus_hook_;
    bool app_focused_ = true;
    bool ever_focused_ = false;
    void NoteFocus();
    bool gamepads_started_ = false;
    void StartGamepadsAfterFirstFrame();

    // Headless drag by the caption.
    std::uint32_t drag_window_ = 0;
    Point drag_start_pointer_;
    Point drag_start_origin_;
    int drag_count_ = 0;

    friend class Window;
};

// SDL video (SdlVideo.cpp); none of these are called headless.
namespace sdl {
bool Init(std::uint32_t* wake_event, std::string* error);
Size DisplaySize();
Size UsableDisplaySize();  // without panels and docks
void Quit();
void PushWake(std::uint32_t wake_event);
// Waits up to wait_ms for one event, then handles all that are queued;
// returns true when any was handled.
bool PumpEvents(int wait_ms, std::uint32_t wake_event);
// An ordinary window with an owner is transient for it (the task bar lists
// the owner alone).
void* CreateWindow(Window* window, const Rect& desktop, WindowKind kind, const std::string& title, void* owner);
void DestroyWindow(void* native);
void ShowWindow(void* native, bool activate);
void HideWindow(void* native);
void FocusWindow(void* native);
void MinimizeWindow(void* native);
void RestoreWindow(void* native);
void RaiseWindow(void* native);
void SetPosition(void* native, int x, int y);
void SetSize(void* native, int width, int height);
Point GetPosition(void* native);
void SetTitle(void* native, const std::string& title);
void SetIcons(void* native, const std::vector<WindowIcon>& icons);
void Present(void* native, PictureBuffer& front, const std::vector<Rect>& rects, int scale, bool full);
// The pointer's desktop position; false when the display does not tell.
bool GlobalMouse(Point* desktop);
bool PointerInOurWindow();
void WarpMouse(int x, int y);
bool CaptureMouse(bool on);  // all pointer input to the window under the pointer
void SetCursor(const Cursor* cursor);
}  // namespace sdl

// Copies rect of a 32-bit bitmap into a pixel array, every pixel an N x N
// block, the rectangle's top left corner going to (dest_x, dest_y).
void CopyScaled(const Bitmap& source, const Rect& rect, std::uint32_t* target, int target_pitch_pixels, int scale,
                int dest_x, int dest_y);

}  // namespace tsukimado
