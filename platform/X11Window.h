#pragma once
// Window manager properties that SDL's X11 video sets short of what they
// should be. Each does nothing on another video driver.
#include <string>
#include <vector>

struct SDL_Window;

namespace tsukimado {
struct WindowIcon;
namespace sdl {

// WM_NAME typed UTF8_STRING (SDL types it STRING, the Latin-1 of ICCCM,
// whatever bytes it holds).
void SetUtf8WmName(SDL_Window* window, const std::string& title);

// _NET_WM_ICON with every size (SDL sets one).
void SetNetWmIcons(SDL_Window* window, const std::vector<WindowIcon>& icons);

}  // namespace sdl
}  // namespace tsukimado
