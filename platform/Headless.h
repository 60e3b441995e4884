#pragma once
// Input for the headless mode, as a test gives it. Each call queues the
// input as the display would deliver it; the next PumpEvents handles it
// through the same path as real input (pre-translation, hit test, routing
// to the child under the point, cursor request).
//
// Points are client coordinates of the given window (a child is fine): they
// become window pixels (times the scale) on the way in and are divided by
// the scale again on the way to the handlers.
#include "gfx/GdiTypes.h"

namespace tsukimado {

class Window;

namespace headless {

constexpr int kLeft = 1;
constexpr int kRight = 3;

void MouseMove(Window& window, Point client);
void ButtonDown(Window& window, Point client, int button = kLeft);
void ButtonUp(Window& window, Point client, int button = kLeft);
void Click(Window& window, Point client, int button = kLeft);  // press and release
// The same in pixels of the top-level window as shown (before division by the scale).
void MouseMoveAtPixel(Window& top, int x, int y);
void ButtonAtPixel(Window& top, int x, int y, bool down, int button = kLeft);

void Key(Window& window, int key, int modifiers = 0);  // to its top-level window
void Activate(Window& window, bool active);
void CloseRequest(Window& window);  // the window manager's close
void Expose(Window& window);

// The colour (0x00BBGGRR) that the headless screen shows at pixel (x, y) of a
// top-level window as shown (scaled); CLR_INVALID outside.
COLORREF ScreenPixel(const Window& top, int x, int y);
// How many drags by a caption (HTCAPTION presses) began.
int DragCount();
// Whether the window thread has anything to handle now: queued input,
// messages or tasks, a window to paint, a timer due (presenting aside).
// Any thread; meant for one that holds the window thread in lock step.
bool WorkDue();
// Whether a timer of the window thread is due now (any thread).
bool TimerDue();

}  // namespace headless
}  // namespace tsukimado
