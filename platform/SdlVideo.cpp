// The display side of the window system: SDL windows, their surfaces and
// the translation of SDL's events into RawInput.
#include <SDL.h>
#include <signal.h>

#include <cstdlib>
#include <vector>

#include "platform/Cursor.h"
#include "platform/Gamepads.h"
#include "platform/WaylandCanvas.h"
#include "platform/X11Buttons.h"
#include "platform/X11Errors.h"
#include "platform/X11Window.h"
#include "platform/WindowSystem.h"

namespace tsukimado {

void ReleaseAllNativeCursors();  // Cursor.cpp

namespace sdl {

namespace {

constexpr const char* kDataKey = "tsukimado.window";
constexpr const char* kCanvasKey = "tsukimado.canvas";  // a WaylandCanvas we own

WaylandCanvas* CanvasOf(SDL_Window* w) { return static_cast<WaylandCanvas*>(SDL_GetWindowData(w, kCanvasKey)); }

Window* FromSdl(std::uint32_t sdl_id) {
    SDL_Window* w = SDL_GetWindowFromID(sdl_id);
    return w ? static_cast<Window*>(SDL_GetWindowData(w, kDataKey)) : nullptr;
}

int Modifiers(std::uint16_t mod) {
    int m = 0;
    if (mod & KMOD_SHIFT) m |= kModShift;
    if (mod & KMOD_CTRL) m |= kModCtrl;
    if (mod & KMOD_ALT) m |= kModAlt;
    return m;
}

// X11 reports the pointer leaving a window (another window mapped over it,
// say) as one more motion to it where the pointer already was. Nothing moved,
// and that window is no longer under the pointer: such a repeat is dropped,
// or the caption's tooltip would start its delay over the window in front.
struct LastMotion {
    std::uint32_t window = 0;
    int x = 0, y = 0;
};
LastMotion last_motion;  // window thread

bool RepeatsLastMotion(const SDL_MouseMotionEvent& m) {
    const bool same = m.windowID == last_motion.window && m.x == last_motion.x && m.y == last_motion.y;
    last_motion = {m.windowID, m.x, m.y};
    return same;
}

SDL_HitTestResult HitTest(SDL_Window*, const SDL_Point* area, void* data) {
    auto* window = static_cast<Window*>(data);
    if (!window->IsCreated() || !window->IsEnabled()) return SDL_HITTEST_NORMAL;
    int code = WindowSystem::Get().HitTestTop(window, area->x, area->y);
    return code == HTCAPTION ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}

// Our window id behind an SDL event, 0 when it is not ours (any more).
std::uint32_t OurId(std::uint32_t sdl_id) {
    Window* w = FromSdl(sdl_id);
    return w ? WindowSystem::IdOf(w) : 0;
}

// Window thread: a quit request (a signal) that no main window has taken yet.
bool quit_pending = false;

// Closes the main window (the oldest visible one nobody owns) the way the
// user would; false when there is none yet.
bool DeliverQuit() {
    WindowSystem& sys = WindowSystem::Get();
    Window* main = nullptr;
    for (Window* top : sys.TopsFrontToBack()) {
        if (top->Kind() != WindowKind::Normal || top->Owner() || !top->IsVisible()) continue;
        if (!main || WindowSystem::IdOf(top) < WindowSystem::IdOf(main)) main = top;
    }
    if (!main) return false;
    // While a modal dialog has disabled the main window the close would be
    // ignored: post it, so that it runs in the dialog's loop and the main
    // window ends the dialog itself.
    if (!main->IsEnabled()) main->Post(WM_CLOSE);
    RawInput in;
    in.type = RawInput::Close;
    in.window = WindowSystem::IdOf(main);
    sys.HandleInput(in);
    return true;
}

void Handle(const SDL_Event& e) {
    WindowSystem& sys = WindowSystem::Get();
    RawInput in;
    switch (e.type) {
    case SDL_WINDOWEVENT:
        in.window = OurId(e.window.windowID);
        switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            in.type = RawInput::Expose;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: in.type = RawInput::Activate; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: in.type = RawInput::Deactivate; break;
        case SDL_WINDOWEVENT_CLOSE: in.type = RawInput::Close; break;
        case SDL_WINDOWEVENT_MINIMIZED: in.type = RawInput::Minimized; break;
        case SDL_WINDOWEVENT_RESTORED: in.type = RawInput::Restored; break;
        case SDL_WINDOWEVENT_MOVED:
            in.type = RawInput::Moved;
            in.x = e.window.data1;
            in.y = e.window.data2;
            break;
        default:
            return;
        }
        break;
    case SDL_MOUSEMOTION:
        if (RepeatsLastMotion(e.motion)) return;
        in.type = RawInput::Motion;
        in.window = OurId(e.motion.windowID);
        in.x = e.motion.x;
        in.y = e.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) return;
        in.type = e.type == SDL_MOUSEBUTTONDOWN ? RawInput::ButtonDown : RawInput::ButtonUp;
        in.window = OurId(e.button.windowID);
        in.x = e.button.x;
        in.y = e.button.y;
        in.button = e.button.button == SDL_BUTTON_LEFT ? 1 : 3;
        break;
    case SDL_KEYDOWN:
        if (e.key.repeat) return;
        in.type = RawInput::Key;
        in.window = OurId(e.key.windowID);
        if (!in.window) {
            // SDL knows no keyboard focus (the X server's focus follows the
            // pointer): the key belongs to the window under the pointer.
            if (SDL_Window* under = SDL_GetMouseFocus()) in.window = OurId(SDL_GetWindowID(under));
        }
        in.key = e.key.keysym.sym;
        in.modifiers = Modifiers(e.key.keysym.mod);
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEREMAPPED:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (!GamepadEvent(e, &in.key) || !in.key) return;
        // A controller is one more keyboard: its key goes where a key would.
        in.type = RawInput::Key;
        if (SDL_Window* focus = SDL_GetKeyboardFocus()) in.window = OurId(SDL_GetWindowID(focus));
        if (!in.window)
            if (SDL_Window* under = SDL_GetMouseFocus()) in.window = OurId(SDL_GetWindowID(under));
        break;
    case SDL_QUIT:
        // SDL asks only once: a request that comes while the program is
        // still starting waits for the main window.
        quit_pending = !DeliverQuit();
        return;
    default:
        return;  // the wake event and everything we do not use
    }
    if (in.window) sys.HandleInput(in);
}

// Gives a signal its handler unless the one we started with is not the
// default (a signal ignored by nohup, say, stays ignored).
void HandleIfDefault(int signal, void (*handler)(int)) {
    struct sigaction old{};
    if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) return;
    struct sigaction action{};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

// A hang-up (the terminal or the session gone) is a quit request as much
// as TERM and INT, whose handlers SDL installs: it is passed on as TERM.
void ForwardHangUp(int) { ::raise(SIGTERM); }
void HandleHangUpAsTerm() { HandleIfDefault(SIGHUP, ForwardHangUp); }

// A peer that closes a socket while we write to it (an X server that drops
// connections as it resets) makes the write fail, which the connection's
// opener reports and we try again, instead of ending the process by SIGPIPE.
void IgnoreBrokenPipes() { HandleIfDefault(SIGPIPE, SIG_IGN); }

}  // namespace

bool Init(std::uint32_t* wake_event, std::string* error) {
    IgnoreBrokenPipes();
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The plain software window surface: an OpenGL-backed one would cost
    // tens of megabytes and a thread per core for copying a few rectangles.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Our windows draw their own captions: Wayland's client-side frames
    // would only bring a text stack (and its fonts) into the process.
    SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
    // Before SDL's X11 video starts: it keeps the handler it finds, passes
    // errors on to it and puts it back when it closes its connections.
    IgnoreLateWakeUpErrors();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = SDL_GetError();
        return false;
    }
    std::uint32_t type = SDL_RegisterEvents(1);
    if (type == static_cast<std::uint32_t>(-1)) {
        *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    *wake_event = type;
    SDL_StopTextInput();
    HandleHangUpAsTerm();
    return true;
}

Size DisplaySize() {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) != 0) return {};
    return {bounds.w, bounds.h};
}

Size UsableDisplaySize() {
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) return DisplaySize();
    return {bounds.w, bounds.h};
}

void Quit() {
    StopGamepads();
    ReleaseAllNativeCursors();
    ReleaseWaylandGlobals();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void PushWake(std::uint32_t wake_event) {
    SDL_Event e{};
    e.type = wake_event;
    SDL_PushEvent(&e);
}

// A wake event needs no handling: it only ends the wait.
bool PumpEvents(int wait_ms, std::uint32_t) {
    bool any = false;
    if (quit_pending) {
        quit_pending = !DeliverQuit();
        any = !quit_pending;
    }
    SDL_Event e;
    wait_ms = GamepadWait(wait_ms);
    if (wait_ms > 0 && SDL_WaitEventTimeout(&e, wait_ms)) {
        any = true;
        Handle(e);
    }
    ReadGamepads();
    while (WindowSystem::Get().Running() && SDL_PollEvent(&e)) {
        any = true;
        Handle(e);
    }
    return any;
}

void* CreateWindow(Window* window, const Rect& desktop, WindowKind kind, const std::string& title, void* owner) {
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
    const bool overlay = kind != WindowKind::Normal && owner && OnWayland();
    if (!overlay) {
        if (kind == WindowKind::Tooltip) flags |= SDL_WINDOW_TOOLTIP | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP;
        if (kind == WindowKind::PopupMenu)
            flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP;
    }
    SDL_Window* w = SDL_CreateWindow(title.c_str(), desktop.left, desktop.top, desktop.Width(), desktop.Height(), flags);
    if (!w) return nullptr;
    SDL_SetWindowData(w, kDataKey, window);
    auto canvas = overlay ? WaylandCanvas::OverlayFor(w, static_cast<SDL_Window*>(owner)) : WaylandCanvas::For(w);
    if (canvas) SDL_SetWindowData(w, kCanvasKey, canvas.release());
    SetUtf8WmName(w, title);
    if (kind == WindowKind::Normal) {
        SDL_SetWindowHitTest(w, HitTest, window);
        if (owner) SDL_SetWindowModalFor(w, static_cast<SDL_Window*>(owner));
    }
    return w;
}

void DestroyWindow(void* native) {
    auto* w = static_cast<SDL_Window*>(native);
    SDL_SetWindowData(w, kDataKey, nullptr);
    delete CanvasOf(w);
    SDL_SetWindowData(w, kCanvasKey, nullptr);
    SDL_DestroyWindow(w);
}

void ShowWindow(void* native, bool activate) {
    auto* w = static_cast<SDL_Window*>(native);
    if (WaylandCanvas* canvas = CanvasOf(w); canvas && canvas->IsOverlay()) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(w, &x, &y);
        canvas->Place(x, y);
        return;
    }
    if (!activate) {
        SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "1");
        SDL_ShowWindow(w);
        SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "0");
        return;
    }
    SDL_ShowWindow(w);
    RaiseWindow(native);
}

void FocusWindow(void* native) {
    auto* w = static_cast<SDL_Window*>(native);
    if (SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN) SDL_SetWindowInputFocus(w);
}

void HideWindow(void* native) {
    auto* w = static_cast<SDL_Window*>(native);
    if (WaylandCanvas* canvas = CanvasOf(w)) canvas->Hide();
    ReleaseButtonsHeldOn(w);
    SDL_HideWindow(w);
}
void MinimizeWindow(void* native) { SDL_MinimizeWindow(static_cast<SDL_Window*>(native)); }
void RestoreWindow(void* native) { SDL_RestoreWindow(static_cast<SDL_Window*>(native)); }
void RaiseWindow(void* native) {
    auto* w = static_cast<SDL_Window*>(native);
    SDL_RaiseWindow(w);
    // Without a window manager nobody else gives the focus, and keys
    // (Alt+F4 among them) would reach no window.
    if (SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN) SDL_SetWindowInputFocus(w);
}
void SetPosition(void* native, int x, int y) {
    auto* w = static_cast<SDL_Window*>(native);
    SDL_SetWindowPosition(w, x, y);
    if (WaylandCanvas* canvas = CanvasOf(w); canvas && canvas->IsOverlay()) canvas->Place(x, y);
}
void SetSize(void* native, int width, int height) { SDL_SetWindowSize(static_cast<SDL_Window*>(native), width, height); }

Point GetPosition(void* native) {
    int x = 0, y = 0;
    SDL_GetWindowPosition(static_cast<SDL_Window*>(native), &x, &y);
    return {x, y};
}

void SetTitle(void* native, const std::string& title) {
    auto* w = static_cast<SDL_Window*>(native);
    SDL_SetWindowTitle(w, title.c_str());
    SetUtf8WmName(w, title);
}

void SetIcons(void* native, const std::vector<WindowIcon>& icons) {
    // SDL takes one picture: the one nearest 32 pixels, for the drivers
    // that show it; X11 then gets every size.
    const WindowIcon* chosen = nullptr;
    for (const WindowIcon& icon : icons) {
        if (icon.argb.empty()) continue;
        if (!chosen || std::abs(icon.width - 32) < std::abs(chosen->width - 32)) chosen = &icon;
    }
    if (!chosen) return;
    auto* w = static_cast<SDL_Window*>(native);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(chosen->argb.data()), chosen->width,
                                                        chosen->height, 32, chosen->width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_SetWindowIcon(w, s);
    SDL_FreeSurface(s);
    SetNetWmIcons(w, icons);
}

namespace {

void PresentOnCanvas(WaylandCanvas& canvas, SDL_Window* window, PictureBuffer& front, std::vector<Rect> parts,
                     int scale) {
    Bitmap* bitmap = front.Pixels();
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(window, &width, &height);
    std::uint32_t* pixels = nullptr;
    int pitch = 0;
    if (!bitmap || !canvas.Begin(width, height, &parts, &pixels, &pitch)) {
        canvas.OweAll(parts);
        return;
    }
    const Rect shown{0, 0, width / scale, height / scale};
    std::vector<Rect> drawn;
    {
        ImageLockGuard guard(front.lock);
        for (const Rect& part : parts) {
            Rect r = part.Intersect(bitmap->Bounds()).Intersect(shown);
            if (r.IsEmpty()) continue;
            CopyScaled(*bitmap, r, pixels, pitch, scale, r.left * scale, r.top * scale);
            drawn.push_back(r);
        }
    }
    canvas.Commit(drawn, scale);
}

}  // namespace

void Present(void* native, PictureBuffer& front, const std::vector<Rect>& rects, int scale, bool full) {
    auto* window = static_cast<SDL_Window*>(native);
    std::vector<Rect> parts;
    if (full && front.Pixels()) parts.push_back(front.Pixels()->Bounds());
    else parts = rects;
    if (WaylandCanvas* canvas = CanvasOf(window)) {
        PresentOnCanvas(*canvas, window, front, std::move(parts), scale);
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    Bitmap* bitmap = front.Pixels();
    if (!surface || !bitmap) return;
    const Rect shown{0, 0, surface->w / scale, surface->h / scale};
    const bool direct = surface->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                        surface->format->format == SDL_PIXELFORMAT_RGB888;
    std::vector<SDL_Rect> out;
    std::vector<std::uint32_t> temp;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    {
        ImageLockGuard guard(front.lock);
        for (const Rect& part : parts) {
            Rect r = part.Intersect(bitmap->Bounds()).Intersect(shown);
            if (r.IsEmpty()) continue;
            if (direct) {
                CopyScaled(*bitmap, r, static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4, scale,
                           r.left * scale, r.top * scale);
            } else {
                const int w = r.Width() * scale, h = r.Height() * scale;
                temp.assign(static_cast<std::size_t>(w) * h, 0);
                CopyScaled(*bitmap, r, temp.data(), w, scale, 0, 0);
                auto* dst = static_cast<std::uint8_t*>(surface->pixels) + r.top * scale * surface->pitch +
                            r.left * scale * surface->format->BytesPerPixel;
                SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, temp.data(), w * 4, surface->format->format, dst,
                                  surface->pitch);
            }
            out.push_back({r.left * scale, r.top * scale, r.Width() * scale, r.Height() * scale});
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!out.empty()) SDL_UpdateWindowSurfaceRects(window, out.data(), static_cast<int>(out.size()));
}

bool GlobalMouse(Point* desktop) {
    // Wayland tells a client where the pointer is only over its own
    // windows (SDL then answers with the last position in one of them).
    if (OnWayland()) return false;
    SDL_GetGlobalMouseState(&desktop->x, &desktop->y);
    return true;
}

bool PointerInOurWindow() { return SDL_GetMouseFocus() != nullptr; }

void WarpMouse(int x, int y) {
    SDL_WarpMouseGlobal(x, y);
    SDL_PumpEvents();  // sends the request now (and queues what came in)
}

bool CaptureMouse(bool on) { return SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE) == 0; }

void SetCursor(const Cursor* cursor) {
    if (!cursor) return;
    if (auto* c = static_cast<SDL_Cursor*>(cursor->Native())) SDL_SetCursor(c);
}

}  // namespace sdl
}  // namespace tsukimado
