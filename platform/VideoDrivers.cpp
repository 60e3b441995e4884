#include "platform/VideoDrivers.h"

#include <SDL_hints.h>
#include <sys/stat.h>
#include <wayland-client.h>

#include <cstdlib>
#include <string>
#include <string_view>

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

// SDL's Wayland video crashes on a compositor that offers no seat (a
// headless one): such a compositor is no display for us.
bool WaylandOffersSeat(const char* display) {
    wl_display* connection = wl_display_connect(display);
    if (!connection) return false;
    bool seat = false;
    static const wl_registry_listener listener = {
        [](void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
            if (std::string_view(interface) == wl_seat_interface.name) *static_cast<bool*>(data) = true;
        },
        [](void*, wl_registry*, std::uint32_t) {},
    };
    if (wl_registry* registry = wl_display_get_registry(connection)) {
        wl_registry_add_listener(registry, &listener, &seat);
        wl_display_roundtrip(connection);
        wl_registry_destroy(registry);
    }
    wl_display_disconnect(connection);
    return seat;
}

bool WaylandUsable(const char* display) {
    return display && *display && WaylandSocketExists(display) && WaylandOffersSeat(display);
}

}  // namespace

// Left to itself SDL falls back to an invisible off-screen display when
// there is no real one, and its Wayland probe prints to stderr. Unless the
// user chose a video driver, only the displays that the environment names
// are tried.
bool ChooseVideoDrivers() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Named by the user, Wayland is the display the Wayland library would
    // connect to: WAYLAND_DISPLAY or its default.
    if (const char* chosen = std::getenv("SDL_VIDEODRIVER"))
        return std::string_view(chosen) != "wayland" || WaylandUsable(wayland && *wayland ? wayland : "wayland-0");
    const char* x11 = std::getenv("DISPLAY");
    std::string drivers;
    if (x11 && *x11) drivers = "x11";
    if (WaylandUsable(wayland)) drivers += drivers.empty() ? "wayland" : ",wayland";
    if (drivers.empty()) return false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    return true;
}

}  // namespace tsukimado
