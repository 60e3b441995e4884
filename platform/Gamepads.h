#pragma once
// Internal (window thread): game controllers through SDL's controller API,
// as one more keyboard. Their buttons and left stick become the keys of
// GamepadKeys.h for the window with the focus. Controllers may come and go
// at any time.
//
// SDL would read the controllers at every turn of the event loop and, with
// one attached, turn its wait into a 1-ms poll. Here they are read only
// when the input device watch has seen something (a device that came or
// went, input on a controller), and only while one of our windows has the
// focus; a controller whose device cannot be watched (a virtual one) is
// read every kPadPollMs meanwhile.
#include <cstdint>

union SDL_Event;

namespace tsukimado::sdl {

constexpr int kPadPollMs = 16;

// Starts SDL's controller support, opens the controllers attached and
// starts the watch; `wake_event` ends the window thread's wait. False when
// SDL's controller support cannot start (the game goes on without).
bool StartGamepads(std::uint32_t wake_event);
void StopGamepads();
// The longest the window thread may wait for events now.
int GamepadWait(int wait_ms);
// Reads the controllers when something is to be read; their events are
// then in SDL's queue.
void ReadGamepads();
// A controller's event: opens or closes a controller, or gives the key it
// stands for in *key (0 for none). False for any other event.
bool GamepadEvent(const SDL_Event& event, int* key);
// Our windows gained or lost the focus.
void GamepadsFocused(bool focused);
// How many controllers are open.
int OpenGamepads();

}  // namespace tsukimado::sdl
