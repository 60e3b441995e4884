#pragma once

namespace tsukimado::sdl {

// Call once, before SDL's video starts (window thread).
void IgnoreLateWakeUpErrors();

}  // namespace tsukimado::sdl
