#pragma once

namespace tsukimado::sdl {

// Call once SDL's X11 video is up (window thread).
void IgnoreLateWakeUpErrors();

}  // namespace tsukimado::sdl
