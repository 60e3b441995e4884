#pragma once
#include <functional>
#include <thread>

namespace tsukimado::sdl {

// Call once, before SDL's video starts (window thread).
void IgnoreLateWakeUpErrors();

// Before SDL's video starts as well: a broken connection runs `stop` on the
// window thread and ends the process with status 1 (see
// SetDisplayLostHandler in Platform.h); null leaves Xlib's own handler.
void HandleLostDisplay(std::function<void()> stop, std::function<bool()> onWindowThread);
// Whether that thread met the break and waits for the end.
bool DisplayLossHolds(std::thread::id thread);

}  // namespace tsukimado::sdl
