#pragma once
// Kinds and values of the clickable buttons, named once for the Board that
// registers them and the scripts that wait for them. A wait accepts the
// kinds of its mask; a blinking button's kind is its bit with kBlinkKind.
#include <array>

namespace tsukimado {

// The six blinking buttons: value bits in slot order (A, B, next, D, C, E).
inline constexpr int kButtonA = 0x8000;
inline constexpr int kButtonB = 0x4000;
inline constexpr int kButtonNext = 0x2000;  // the self-advancing "次へ"
inline constexpr int kButtonD = 0x1000;
inline constexpr int kButtonC = 0x20000;
inline constexpr int kButtonE = 0x10000;
inline constexpr std::array<int, 6> kBlinkBits = {kButtonA, kButtonB, kButtonNext, kButtonD, kButtonC, kButtonE};
// A mask that accepts every blinking button.
inline constexpr int kAllBlinkButtons = 0xff000;
// The kind bit every blinking button carries.
inline constexpr int kBlinkKind = 0x800;
constexpr int BlinkKindOf(int bit) { return bit | kBlinkKind; }
// Slot of a bit, or -1 for anything else.
constexpr int BlinkSlotOf(int bit) {
    for (int s = 0; s < 6; ++s)
        if (kBlinkBits[s] == bit) return s;
    return -1;
}

// The kind of the card buttons (AddCardButton).
inline constexpr int kCardButtonKind = 512;
// The title's game menu (a button's value is the game's number).
inline constexpr int kTitleMenuKind = 100;
// Oicho-Kabu's box buttons, and the ranking's one button over the whole
// play area: never offered together.
inline constexpr int kBoxButtonKind = 0x1000;
inline constexpr int kAnywhereKind = 0x1000;

}  // namespace tsukimado
