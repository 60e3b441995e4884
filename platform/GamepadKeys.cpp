#include "platform/GamepadKeys.h"

#include <cstdlib>

#include "platform/Platform.h"

namespace tsukimado {

int KeyForPadButton(PadButton button) {
    switch (button) {
    case PadButton::A: return kKeyReturn;
    case PadButton::B: return kKeyEscape;
    case PadButton::X: return 'h';
    case PadButton::Start: return kKeyF1;
    case PadButton::Back: return kKeyF2;
    case PadButton::DpadUp: return kKeyUp;
    case PadButton::DpadDown: return kKeyDown;
    case PadButton::DpadLeft: return kKeyLeft;
    case PadButton::DpadRight: return kKeyRight;
    default: return 0;
    }
}

namespace {

// How far the stick is out in the direction of an arrow key.
int Along(int key, int x, int y) {
    if (key == kKeyRight) return x;
    if (key == kKeyLeft) return -x;
    if (key == kKeyDown) return y;
    return -y;
}

}  // namespace

int StickArrows::Moved(int pad, PadAxis axis, int value) {
    if (axis == PadAxis::Other) return 0;
    Stick& stick = sticks_[pad];
    (axis == PadAxis::LeftX ? stick.x : stick.y) = value;
    const int ax = std::abs(stick.x), ay = std::abs(stick.y);
    if (stick.given && Along(stick.given, stick.x, stick.y) < kCentred) stick.given = 0;
    if (stick.given || (ax < kPushed && ay < kPushed)) return 0;
    stick.given = ax > ay ? (stick.x > 0 ? kKeyRight : kKeyLeft) : (stick.y > 0 ? kKeyDown : kKeyUp);
    return stick.given;
}

void StickArrows::Forget(int pad) { sticks_.erase(pad); }

}  // namespace tsukimado
