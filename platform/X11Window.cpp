#include "platform/X11Window.h"

// Before Xlib's headers, whose macros (None, Status...) would reach it.
#include "platform/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>

namespace tsukimado::sdl {

namespace {

struct X11Target {
    Display* display = nullptr;
    ::Window window = 0;
};

X11Target TargetOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return {info.info.x11.display, info.info.x11.window};
}

}  // namespace

void SetUtf8WmName(SDL_Window* window, const std::string& title) {
    const X11Target x = TargetOf(window);
    if (!x.display) return;
    const Atom utf8 = XInternAtom(x.display, "UTF8_STRING", False);
    XChangeProperty(x.display, x.window, XA_WM_NAME, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    XFlush(x.display);
}

void SetNetWmIcons(SDL_Window* window, const std::vector<WindowIcon>& icons) {
    const X11Target x = TargetOf(window);
    if (!x.display) return;
    // Format 32 properties travel as longs: width, height, then the pixels,
    // for each size in turn.
    std::vector<long> data;
    for (const WindowIcon& icon : icons) {
        if (icon.argb.size() != static_cast<std::size_t>(icon.width) * icon.height || icon.argb.empty()) continue;
        data.push_back(icon.width);
        data.push_back(icon.height);
        data.insert(data.end(), icon.argb.begin(), icon.argb.end());
    }
    if (data.empty()) return;
    const Atom net_wm_icon = XInternAtom(x.display, "_NET_WM_ICON", False);
    XChangeProperty(x.display, x.window, net_wm_icon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    XFlush(x.display);
}

}  // namespace tsukimado::sdl
