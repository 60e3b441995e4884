#pragma once
// What a game controller's buttons and left stick mean to the program: the
// keys a player would press for them. Knows nothing of SDL, so that the
// mapping is tested on its own.
#include <map>

namespace tsukimado {

enum class PadButton { A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
                       DpadUp, DpadDown, DpadLeft, DpadRight, Other };
enum class PadAxis { LeftX, LeftY, Other };

// The key a pressed button stands for, 0 for none: the D-pad gives the
// arrow keys (the focus ring), A Return (press), B Escape (answer B, go
// back, close the guide), X H (the hint), Start F1 (the guide), Back F2
// (the statistics).
int KeyForPadButton(PadButton button);

// The left stick as arrow keys: one key each time the stick is pushed out
// past half its travel along its stronger axis, none again until it has
// come back from that direction to near the middle (or beyond, turned to
// another), so that a held stick moves the ring once, as a held key does.
class StickArrows {
public:
    // A new position of one axis of controller `pad` (-32768..32767, down
    // and right positive); the arrow key it gives, or 0.
    int Moved(int pad, PadAxis axis, int value);
    void Forget(int pad);

    static constexpr int kPushed = 16384;  // half the travel
    static constexpr int kCentred = 8192;  // back near the middle

private:
    struct Stick {
        int x = 0, y = 0;
        int given = 0;  // the key of the direction it is pushed out in
    };
    std::map<int, Stick> sticks_;
};

}  // namespace tsukimado
