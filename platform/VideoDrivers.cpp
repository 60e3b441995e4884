#include "platform/VideoDrivers.h"

#include <SDL_hints.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace tsukimado {

namespace {

// The Wayland library prints to standard error when it cannot connect, so
// only a socket that is there is tried: WAYLAND_DISPLAY is its path, or its
// name in XDG_RUNTIME_DIR.
bool WaylandSocketExists(const char* display) {
    std::string path = display;
    if (path.front() != '/') {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!runtime || *runtime != '/') return false;
        path = std::string(runtime) + "/" + path;
    }
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace

// Left to itself SDL falls back to an invisible off-screen display when
// there is no real one, and its Wayland probe prints to stderr. Unless the
// user chose a video driver, only the displays that the environment names
// are tried.
bool ChooseVideoDrivers() {
    if (std::getenv("SDL_VIDEODRIVER")) return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string drivers;
    if (x11 && *x11) drivers = "x11";
    if (wayland && *wayland && WaylandSocketExists(wayland)) drivers += drivers.empty() ? "wayland" : ",wayland";
    if (drivers.empty()) return false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    return true;
}

}  // namespace tsukimado
