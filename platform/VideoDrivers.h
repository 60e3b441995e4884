#pragma once
// Which of SDL's video drivers the real windows may use: unless the user
// named one (SDL_VIDEODRIVER), only the displays the environment names
// (DISPLAY, a WAYLAND_DISPLAY whose socket exists and whose compositor
// offers a seat). False when there is none, or when the user named Wayland
// and it is not usable.
// Before InitPlatform.

namespace tsukimado {

bool ChooseVideoDrivers();

}  // namespace tsukimado
