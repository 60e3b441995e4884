#include "platform/Gamepads.h"

#include <SDL.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/GamepadKeys.h"
#include "platform/InputDeviceWatch.h"

namespace tsukimado::sdl {

namespace {

constexpr const char* kInputFolder = "/dev/input";

PadButton ButtonOf(std::uint8_t button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE: return PadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return PadButton::Other;
    }
}

PadAxis AxisOf(std::uint8_t axis) {
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) return PadAxis::LeftX;
    if (axis == SDL_CONTROLLER_AXIS_LEFTY) return PadAxis::LeftY;
    return PadAxis::Other;
}

class Pads {
public:
    bool Start(std::uint32_t wake_event) {
        // The wait stays a wait: controllers are read when there is
        // something to read (ReadGamepads), not at every event.
        SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
        started_ = true;
        wake_event_ = wake_event;
        watch_ = std::make_unique<InputDeviceWatch>(kInputFolder, [this] { Wake(); });
        // The controllers attached now come as SDL's device events.
        due_.store(true);
        return true;
    }

    void Stop() {
        if (!started_) return;
        watch_.reset();
        for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
        pads_.clear();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        started_ = false;
    }

    int Wait(int wait_ms) {
        if (!started_ || !focused_ || !AnyPolled()) return wait_ms;
        const int until = static_cast<int>(next_poll_ - SDL_GetTicks());
        const int left = until < 0 ? 0 : until;
        return wait_ms < left ? wait_ms : left;
    }

    void Read() {
        if (!started_) return;
        bool read = due_.exchange(false);
        if (focused_ && AnyPolled() && static_cast<int>(SDL_GetTicks() - next_poll_) >= 0) read = true;
        if (!read) return;
        SDL_GameControllerUpdate();
        next_poll_ = SDL_GetTicks() + kPadPollMs;
    }

    bool Event(const SDL_Event& e, int* key) {
        *key = 0;
        switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: Close(e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN: *key = KeyForPadButton(ButtonOf(e.cbutton.button)); return true;
        case SDL_CONTROLLERAXISMOTION: *key = sticks_.Moved(e.caxis.which, AxisOf(e.caxis.axis), e.caxis.value); return true;
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERDEVICEREMAPPED: return true;
        default: return false;
        }
    }

    void Focused(bool focused) {
        if (focused == focused_) return;
        focused_ = focused;
        Rewatch();
        if (focused) due_.store(true);  // what changed meanwhile
    }

    int Count() const { return static_cast<int>(pads_.size()); }

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        std::string device;  // "" when it cannot be watched
    };

    void Wake() {
        due_.store(true);
        SDL_Event e{};
        e.type = wake_event_;
        SDL_PushEvent(&e);
    }

    void Open(int device_index) {
        SDL_GameController* controller = SDL_GameControllerOpen(device_index);
        if (!controller) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (pads_.count(id)) {  // announced twice (attached before the start)
            SDL_GameControllerClose(controller);
            return;
        }
        const char* path = SDL_GameControllerPath(controller);
        pads_[id] = {controller, path && std::string(path).rfind("/dev/input/", 0) == 0 ? path : ""};
        Rewatch();
    }

    void Close(SDL_JoystickID id) {
        auto it = pads_.find(id);
        if (it == pads_.end()) return;
        SDL_GameControllerClose(it->second.controller);
        pads_.erase(it);
        sticks_.Forget(id);
        Rewatch();
    }

    bool AnyPolled() const {
        for (const auto& [id, pad] : pads_)
            if (pad.device.empty()) return true;
        return false;
    }

    void Rewatch() {
        if (!watch_) return;
        std::vector<std::string> devices;
        if (focused_)
            for (const auto& [id, pad] : pads_)
                if (!pad.device.empty()) devices.push_back(pad.device);
        watch_->Watch(devices);
    }

    bool started_ = false;
    bool focused_ = true;
    std::uint32_t wake_event_ = 0;
    std::atomic<bool> due_{false};
    std::uint32_t next_poll_ = 0;
    std::map<SDL_JoystickID, Pad> pads_;
    StickArrows sticks_;
    std::unique_ptr<InputDeviceWatch> watch_;
};

Pads pads;

}  // namespace

bool StartGamepads(std::uint32_t wake_event) { return pads.Start(wake_event); }
void StopGamepads() { pads.Stop(); }
int GamepadWait(int wait_ms) { return pads.Wait(wait_ms); }
void ReadGamepads() { pads.Read(); }
bool GamepadEvent(const SDL_Event& event, int* key) { return pads.Event(event, key); }
void GamepadsFocused(bool focused) { pads.Focused(focused); }
int OpenGamepads() { return pads.Count(); }

}  // namespace tsukimado::sdl
