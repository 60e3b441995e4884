#pragma once
// Windows of the program: top-level windows (undecorated, each with a front
// buffer holding the picture the screen shows) and child windows
// (rectangles of their parent with handlers of their own).
//
// A Window object is created empty; Create... makes the window. Handlers are
// virtual functions named after the messages they stand for and run on the
// window thread (platform/Platform.h). The base versions do what the
// desktop's default handling would.
//
// Drawing: GetDC() gives a device context over the top-level window's front
// buffer, offset and clipped to this window. It may be used from any thread;
// every operation holds the front buffer's lock, and each changed rectangle
// is shown on the screen by the window thread soon after (coalesced).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "gfx/DeviceContext.h"
#include "gfx/GdiTypes.h"
#include "platform/Platform.h"

namespace tsukimado {

class DibImage;
class PopupMenu;
struct PictureBuffer;

enum class WindowKind {
    Normal,     // an ordinary top-level window (main window, guide, dialogs)
    Tooltip,    // never takes the focus, stays above its owner, no taskbar entry
    PopupMenu,  // like Tooltip, for menus
};

// A window manager's icon: width x height pixels 0xAARRGGBB, rows top down.
struct WindowIcon {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
};
using WindowIcons = std::shared_ptr<const std::vector<WindowIcon>>;

// The icon in a 32-bit bitmap whose fourth byte is the alpha; empty for
// any other depth.
WindowIcon WindowIconFromBitmap(const Bitmap& bitmap);

enum class MouseAction { Move, LButtonDown, LButtonUp, RButtonDown, RButtonUp };

// A mouse message as the pre-translation hook sees it.
struct MouseMessage {
    MouseAction action = MouseAction::Move;
    Window* target = nullptr;  // the window that will receive it
    Point client;              // in the target's client coordinates
    Point screen;
    int hitCode = HTCLIENT;    // of the target at that point
};

class Window {
public:
    Window();
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // --- Creation (window thread) ---
    // A hidden top-level window at rect (screen coordinates). An owned window
    // stays above its owner.
    bool CreateTopLevel(const Rect& rect, WindowKind kind = WindowKind::Normal, Window* owner = nullptr,
                        const std::string& title = {});
    // A visible child at rect in the parent's client coordinates.
    bool CreateChild(Window& parent, const Rect& rect);
    // Destroys the window and its children (their objects stay, inert).
    void Destroy();
    bool IsCreated() const { return id_.load(std::memory_order_acquire) != 0; }

    // --- Geometry (window thread; WindowRect from any thread) ---
    Rect WindowRect() const;   // on the screen
    Rect ClientRect() const;   // (0, 0, width, height)
    Rect RectInParent() const; // child: in the parent's client coordinates; top-level: WindowRect
    void Move(int x, int y);   // top-level: screen; child: parent's client coordinates
    void SetSize(int width, int height);
    Point ScreenToClient(Point screen) const;
    Point ClientToScreen(Point client) const;
    Window* Parent() const { return parent_; }
    const std::vector<Window*>& Children() const { return children_; }  // window thread
    Window* Owner() const { return owner_; }
    Window* TopLevel();
    const Window* TopLevel() const;
    WindowKind Kind() const { return kind_; }

    // --- State (window thread) ---
    void Show();               // shows and activates
    void ShowNoActivate();     // shows without taking the focus
    void Hide();
    bool IsVisible() const;    // shown, and every ancestor shown
    void Minimize();
    void Restore();
    bool IsMinimized() const { return minimized_; }
    void BringToFront();       // raises and activates
    void Enable(bool enabled); // a disabled top-level window takes no mouse or key input
    bool IsEnabled() const { return enabled_; }
    bool IsActive() const { return active_; }
    void SetTitle(const std::string& title);
    const std::string& Title() const { return title_; }
    // The taskbar's and window manager's icons, one per size. The windows
    // this one owns carry them too: those that exist and those made later.
    void SetIcons(std::vector<WindowIcon> icons);
    const WindowIcons& Icons() const { return icons_; }
    // Colour the area to repaint is filled with before OnPaint; CLR_INVALID
    // (the default) leaves it as it was.
    void SetBackgroundColor(COLORREF colour) { background_ = colour; }

    // --- Painting ---
    void Invalidate();                      // any thread
    void Invalidate(const Rect& client);    // any thread
    // A device context over the front buffer for this window (any thread);
    // null when the window does not exist.
    std::unique_ptr<CDC> GetDC();
    // The top-level window's picture (for reading it back, or saving it with
    // SaveBmpFile); it changes when the window's size does. Null when the
    // window does not exist or keeps no pixels (PlatformOptions::headless_pixels).
    DibImage* FrontBuffer() const;
    // A pixel of the front buffer in this window's client coordinates
    // (CLR_INVALID outside); takes the lock.
    COLORREF FrontBufferPixel(int x, int y) const;

    // --- Timers and messages (any thread) ---
    // Starts or restarts timer id; OnTimer(id) runs on the window thread
    // every period (at least 10 ms). Ticks that fall due while the window
    // thread is busy are coalesced into one.
    void SetTimer(int id, int period_ms);
    void KillTimer(int id);  // also drops a tick not yet handled
    // Queues a message: WM_CLOSE → OnClose, WM_SYSCOMMAND → OnSysCommand,
    // anything else → OnMessage. Dropped when the window is gone by then.
    void Post(int message, std::intptr_t wparam = 0, std::intptr_t lparam = 0);
    void PostTask(std::function<void()> task);

    // --- Modal run (window thread) ---
    // Shows and activates the window, disables its owner and runs a nested
    // event loop until EndModal; then hides it, enables the owner again and
    // returns the result (-1 when the window does not exist).
    int RunModal();
    void EndModal(int result);
    bool IsModal() const { return modal_depth_ > 0; }

    // While captured, every mouse message of this window's top-level window
    // comes here (in this window's client coordinates), wherever the pointer
    // is. Window thread.
    void SetCapture();
    static void ReleaseCapture();
    bool HasCapture() const;

    // A control's notification to this window (window thread): OnCommand.
    void SendCommand(int id, int code) { OnCommand(id, code); }

    // The window's system menu: the usual items (restore and maximise
    // greyed, move, minimise, close). The program may append its own.
    PopupMenu& SystemMenu();

protected:
    // Paint the area invalid; dc is clipped to it. Runs after the background
    // colour (if any) filled that area.
    virtual void OnPaint(CDC& /*dc*/, const Rect& /*invalid*/) {}
    virtual void OnLButtonDown(Point /*client*/) {}
    virtual void OnLButtonUp(Point /*client*/) {}
    virtual void OnRButtonDown(Point /*client*/) {}
    virtual void OnRButtonUp(Point /*client*/) {}
    virtual void OnMouseMove(Point /*client*/) {}
    virtual void OnTimer(int /*id*/) {}
    // Screen point → hit-test code. Base: HTCLIENT inside the window.
    virtual int OnNcHitTest(Point screen);
    // A cursor request for the pointer over `under` (this window or a
    // descendant) with the hit-test code there. Asked from the top-level
    // window down to `under`; the first that returns true has set the
    // cursor. When none does, the arrow is shown.
    virtual bool OnSetCursor(Window& /*under*/, int /*hitCode*/) { return false; }
    virtual void OnNcActivate(bool /*active*/) {}
    // Alt+F4, the window manager's close, the system menu's close, WM_CLOSE.
    // Base: a modal window ends with IDCANCEL, any other hides.
    virtual void OnClose();
    // Base: SC_CLOSE → OnClose, SC_MINIMIZE → Minimize, SC_MOVE → move with
    // the pointer until a click, others nothing.
    virtual void OnSysCommand(int command, std::intptr_t lparam);
    // The caption icon (HTSYSMENU, HTMENU) was pressed or Alt+Space typed;
    // screen is where the menu should open. Base: SystemMenu() there, and
    // the chosen command to OnSysCommand.
    virtual void OnSystemMenu(Point screen);
    virtual void OnKeyDown(int /*key*/, int /*modifiers*/) {}
    // A notification from control id (BN_CLICKED, STN_CLICKED...).
    virtual void OnCommand(int /*id*/, int /*code*/) {}
    virtual void OnMessage(int /*message*/, std::intptr_t /*wparam*/, std::intptr_t /*lparam*/) {}
    // Every mouse message is first shown to its target and then to the
    // target's ancestors; returning true consumes it.
    virtual bool PreTranslateMouse(const MouseMessage& /*message*/) { return false; }

private:
    friend class WindowSystem;

    void AbsoluteOffset(int* x, int* y) const;  // client origin in the top-level's buffer

    std::atomic<std::uint32_t> id_{0};
    WindowKind kind_ = WindowKind::Normal;
    Window* parent_ = nullptr;
    Window* owner_ = nullptr;
    std::vector<Window*> children_;
    mutable std::mutex geometry_mutex_;  // rect_ and front_, read by GetDC on any thread
    Rect rect_;  // top-level: screen; child: parent's client coordinates
    std::shared_ptr<PictureBuffer> front_;  // top-level's buffer (children share it)
    bool visible_ = false;
    bool minimized_ = false;
    bool enabled_ = true;
    bool active_ = false;
    COLORREF background_ = CLR_INVALID;
    std::string title_;
    WindowIcons icons_;
    int modal_depth_ = 0;
    bool modal_ended_ = false;
    int modal_result_ = 0;
    std::unique_ptr<PopupMenu> system_menu_;
    void* native_ = nullptr;  // SDL_Window* of a top-level window
    Point desktop_pos_;       // top-level: position in desktop pixels (scaled)
};

}  // namespace tsukimado
