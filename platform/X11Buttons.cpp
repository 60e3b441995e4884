#include "platform/X11Buttons.h"

#include <initializer_list>

#include <SDL.h>
#include <SDL_syswm.h>

namespace tsukimado::sdl {

void ReleaseButtonsHeldOn(SDL_Window* window) {
    const Uint32 held = SDL_GetMouseState(nullptr, nullptr) & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK);
    if (!held || SDL_GetMouseFocus() != window) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    for (const unsigned int button : {1u, 3u}) {
        if (!(held & SDL_BUTTON(button))) continue;
        XEvent release{};
        release.xbutton.type = ButtonRelease;
        release.xbutton.display = display;
        release.xbutton.window = info.info.x11.window;
        release.xbutton.root = DefaultRootWindow(display);
        release.xbutton.time = CurrentTime;
        release.xbutton.state = button == 1 ? Button1Mask : Button3Mask;
        release.xbutton.button = button;
        release.xbutton.same_screen = True;
        XSendEvent(display, info.info.x11.window, False, ButtonReleaseMask, &release);
    }
    XFlush(display);
}

}  // namespace tsukimado::sdl
