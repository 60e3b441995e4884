#pragma once

struct SDL_Window;

namespace tsukimado::sdl {

// Call just before the window is hidden (window thread). A window hidden
// under a held button (the guide closes on the press) takes the press's
// grab with it, and under some window managers the release then reaches
// none of our windows: SDL would count the button as held and drop the next
// press as a repeat. The window is sent the release of each button held on
// it; a real release that still comes finds the button up and is dropped.
void ReleaseButtonsHeldOn(SDL_Window* window);

}  // namespace tsukimado::sdl
