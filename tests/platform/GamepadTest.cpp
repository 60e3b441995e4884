// Game controllers: what their buttons and stick mean, and SDL's
// controllers (virtual ones, without a display) coming, pressing and going.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/GamepadKeys.h"
#include "platform/Gamepads.h"
#include "platform/Platform.h"
#include "tests/platform/VirtualPad.h"

namespace tsukimado::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(GamepadKeys, ButtonsStandForTheKeysOfKeyboardPlay) {
    const struct {
        PadButton button;
        int key;
    } cases[] = {
        {PadButton::A, kKeyReturn},       {PadButton::B, kKeyEscape},       {PadButton::X, 'h'},
        {PadButton::Start, kKeyF1},       {PadButton::Back, kKeyF2},        {PadButton::DpadUp, kKeyUp},
        {PadButton::DpadDown, kKeyDown},  {PadButton::DpadLeft, kKeyLeft},  {PadButton::DpadRight, kKeyRight},
        {PadButton::Y, 0},                {PadButton::Guide, 0},            {PadButton::LeftShoulder, 0},
        {PadButton::Other, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyForPadButton(c.button), c.key) << static_cast<int>(c.button);
}

// Positions of one stick in turn; the keys they give.
std::vector<int> Keys(StickArrows& sticks, std::vector<std::pair<PadAxis, int>> moves, int pad = 0) {
    std::vector<int> keys;
    for (auto [axis, value] : moves)
        if (int key = sticks.Moved(pad, axis, value)) keys.push_back(key);
    return keys;
}

TEST(StickArrows, APushPastHalfwayIsOneArrowUntilTheStickComesBackOrTurns) {
    using A = PadAxis;
    const int full = 32767, half = StickArrows::kPushed, near = StickArrows::kCentred;
    const struct {
        const char* what;
        std::vector<std::pair<PadAxis, int>> moves;
        std::vector<int> keys;
    } cases[] = {
        {"right and held", {{A::LeftX, 9000}, {A::LeftX, half}, {A::LeftX, full}, {A::LeftX, 20000}}, {kKeyRight}},
        {"up, back, up", {{A::LeftY, -full}, {A::LeftY, -near + 1}, {A::LeftY, -near}, {A::LeftY, -full}},
         {kKeyUp, kKeyUp}},
        {"not back far enough", {{A::LeftY, full}, {A::LeftY, near}, {A::LeftY, full}}, {kKeyDown}},
        {"below halfway", {{A::LeftX, -half + 1}, {A::LeftY, half - 1}}, {}},
        {"left flicked to right", {{A::LeftX, -full}, {A::LeftX, full}}, {kKeyLeft, kKeyRight}},
        {"turned from right to down", {{A::LeftX, full}, {A::LeftY, full}, {A::LeftX, 0}}, {kKeyRight, kKeyDown}},
        {"the stronger axis of a diagonal", {{A::LeftX, 12000}, {A::LeftY, -25000}}, {kKeyUp}},
        {"round the edge, still right", {{A::LeftX, full}, {A::LeftY, full}, {A::LeftX, near}}, {kKeyRight}},
        {"other axes", {{A::Other, full}, {A::Other, -full}}, {}},
    };
    for (const auto& c : cases) {
        StickArrows sticks;
        EXPECT_EQ(Keys(sticks, c.moves), c.keys) << c.what;
    }
}

TEST(StickArrows, EachControllerHasItsOwnStick) {
    StickArrows sticks;
    EXPECT_EQ(sticks.Moved(1, PadAxis::LeftX, 30000), kKeyRight);
    EXPECT_EQ(sticks.Moved(2, PadAxis::LeftX, 30000), kKeyRight);
    EXPECT_EQ(sticks.Moved(1, PadAxis::LeftX, 31000), 0);
    sticks.Forget(1);  // unplugged while pushed: the next one starts afresh
    EXPECT_EQ(sticks.Moved(1, PadAxis::LeftX, 30000), kKeyRight);
}

// SDL's controller support with no display, and a virtual controller.
class Controllers : public ::testing::Test {
protected:
    void SetUp() override {
        wake_ = SDL_RegisterEvents(1);
        ASSERT_TRUE(sdl::StartGamepads(wake_)) << SDL_GetError();
    }
    void TearDown() override {
        for (SDL_JoystickID id : attached_) SDL_JoystickDetachVirtual(IndexOf(id));
        sdl::StopGamepads();
    }
    // Attaches a virtual controller; its instance id.
    SDL_JoystickID Attach() {
        const SDL_VirtualJoystickDesc desc = VirtualPad();
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        attached_.push_back(id);
        return id;
    }
    void Detach(SDL_JoystickID id) {
        SDL_JoystickDetachVirtual(IndexOf(id));
        std::erase(attached_, id);
    }
    static int IndexOf(SDL_JoystickID id) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
        return -1;
    }
    // Reads the controllers and takes SDL's events as the window thread
    // does; the keys they gave.
    std::vector<int> Turn() {
        sdl::ReadGamepads();
        std::vector<int> keys;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            int key = 0;
            if (sdl::GamepadEvent(e, &key) && key) keys.push_back(key);
        }
        return keys;
    }
    // The keys of the next read after the poll interval (a virtual
    // controller has no device to watch).
    std::vector<int> TurnAfterPoll() {
        SDL_Delay(sdl::kPadPollMs + 1);
        return Turn();
    }
    static SDL_Joystick* Stick(SDL_JoystickID id) { return SDL_JoystickFromInstanceID(id); }

    std::uint32_t wake_ = 0;
    std::vector<SDL_JoystickID> attached_;
};

TEST_F(Controllers, ButtonsAndTheStickOfEveryControllerGiveKeysAndControllersComeAndGo) {
    EXPECT_THAT(Turn(), IsEmpty());
    EXPECT_EQ(sdl::OpenGamepads(), 0);
    EXPECT_EQ(sdl::GamepadWait(5000), 5000) << "no controller: the wait stays a wait";

    const SDL_JoystickID first = Attach();
    EXPECT_THAT(Turn(), IsEmpty());
    ASSERT_EQ(sdl::OpenGamepads(), 1);
    EXPECT_LE(sdl::GamepadWait(5000), sdl::kPadPollMs) << "a controller without a device is read on a timer";

    SDL_JoystickSetVirtualButton(Stick(first), SDL_CONTROLLER_BUTTON_A, 1);
    EXPECT_THAT(TurnAfterPoll(), ElementsAre(kKeyReturn));
    EXPECT_THAT(TurnAfterPoll(), IsEmpty()) << "held: one key";
    SDL_JoystickSetVirtualButton(Stick(first), SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualButton(Stick(first), SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
    SDL_JoystickSetVirtualAxis(Stick(first), SDL_CONTROLLER_AXIS_LEFTX, -30000);
    EXPECT_THAT(TurnAfterPoll(), ::testing::UnorderedElementsAre(kKeyDown, kKeyLeft));

    const SDL_JoystickID second = Attach();  // a second one while playing
    EXPECT_THAT(Turn(), IsEmpty());
    EXPECT_EQ(sdl::OpenGamepads(), 2);
    SDL_JoystickSetVirtualButton(Stick(second), SDL_CONTROLLER_BUTTON_B, 1);
    SDL_JoystickSetVirtualButton(Stick(second), SDL_CONTROLLER_BUTTON_START, 1);
    SDL_JoystickSetVirtualButton(Stick(second), SDL_CONTROLLER_BUTTON_Y, 1);
    EXPECT_THAT(TurnAfterPoll(), ::testing::UnorderedElementsAre(kKeyEscape, kKeyF1));

    Detach(first);
    EXPECT_THAT(Turn(), IsEmpty());
    EXPECT_EQ(sdl::OpenGamepads(), 1);
    Detach(second);
    EXPECT_THAT(Turn(), IsEmpty());
    EXPECT_EQ(sdl::OpenGamepads(), 0);
    EXPECT_EQ(sdl::GamepadWait(5000), 5000);

    const SDL_JoystickID again = Attach();  // plugged in again
    Turn();
    SDL_JoystickSetVirtualButton(Stick(again), SDL_CONTROLLER_BUTTON_X, 1);
    EXPECT_THAT(TurnAfterPoll(), ElementsAre('h'));
}

TEST_F(Controllers, AControllerAttachedBeforeTheStartIsOpenedAtIt) {
    sdl::StopGamepads();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0);  // keeps the virtual controller
    const SDL_JoystickID pad = Attach();
    ASSERT_TRUE(sdl::StartGamepads(wake_));
    EXPECT_THAT(Turn(), IsEmpty());
    EXPECT_EQ(sdl::OpenGamepads(), 1);
    SDL_JoystickSetVirtualButton(Stick(pad), SDL_CONTROLLER_BUTTON_A, 1);
    EXPECT_THAT(TurnAfterPoll(), ElementsAre(kKeyReturn));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST_F(Controllers, WithoutTheFocusNothingIsReadAndTheWaitStaysAWait) {
    const SDL_JoystickID pad = Attach();
    Turn();
    sdl::GamepadsFocused(false);
    EXPECT_EQ(sdl::GamepadWait(5000), 5000);
    SDL_JoystickSetVirtualButton(Stick(pad), SDL_CONTROLLER_BUTTON_A, 1);
    EXPECT_THAT(TurnAfterPoll(), IsEmpty());
    SDL_JoystickSetVirtualButton(Stick(pad), SDL_CONTROLLER_BUTTON_A, 0);
    sdl::GamepadsFocused(true);
    Turn();  // catches up with what changed meanwhile
    SDL_JoystickSetVirtualButton(Stick(pad), SDL_CONTROLLER_BUTTON_A, 1);
    EXPECT_THAT(TurnAfterPoll(), ElementsAre(kKeyReturn));
}

}  // namespace
}  // namespace tsukimado::test
