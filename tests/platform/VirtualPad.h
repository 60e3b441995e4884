#pragma once
// SDL's virtual game controller, for the controller tests.
#include <SDL.h>

namespace tsukimado::test {

inline SDL_VirtualJoystickDesc VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    return desc;
}

}  // namespace tsukimado::test
