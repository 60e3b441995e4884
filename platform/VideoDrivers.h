#pragma once
// Which of SDL's video drivers the real windows may use: unless the user
// named one (SDL_VIDEODRIVER), only the displays the environment names
// (DISPLAY, a WAYLAND_DISPLAY whose socket exists). False when there is none.
// Before InitPlatform.

namespace tsukimado {

bool ChooseVideoDrivers();

}  // namespace tsukimado
