#include "platform/Headless.h"

#include "platform/Window.h"
#include "platform/WindowSystem.h"

namespace tsukimado::headless {

namespace {

// The input names the top-level window, so the child's offset inside it is added before scaling.
// With the child at screen x 30, its top at 10, client x 5 and scale 2, in.x is (5 + 30 - 10) * 2
// = 50.
void Send(Window& window, RawInput::Type type, Point client, int button) {
    WindowSystem& sys = WindowSystem::Get();
    Window* top = window.TopLevel();
    Rect wr = window.WindowRect(), tr = top->WindowRect();
    RawInput in;
    in.type = type;
    in.window = WindowSystem::IdOf(top);
    in.x = (client.x + wr.left - tr.left) * sys.Scale();
    in.y = (client.y + wr.top - tr.top) * sys.Scale();
    in.button = button;
    sys.PostInput(in);
}

void SendPlain(Window& window, RawInput::Type type, int key = 0, int modifiers = 0) {
    RawInput in;
    in.type = type;
    in.window = WindowSystem::IdOf(window.TopLevel());
    in.key = key;
    in.modifiers = modifiers;
    WindowSystem::Get().PostInput(in);
}

}  // namespace

void MouseMove(Window& window, Point client) { Send(window, RawInput::Motion, client, kLeft); }
void ButtonDown(Window& window, Point client, int button) { Send(window, RawInput::ButtonDown, client, button); }
void ButtonUp(Window& window, Point client, int button) { Send(window, RawInput::ButtonUp, client, button); }

// Both inputs are queued before either is handled, so one pump sees the press and then the
// release.
void Click(Window& window, Point client, int button) {
    ButtonDown(window, client, button);
    ButtonUp(window, client, button);
}

// No scaling here, so a test can hit pixels that Send cannot produce, such as an odd x at scale 2.
void MouseMoveAtPixel(Window& top, int x, int y) {
    RawInput in;
    in.type = RawInput::Motion;
    in.window = WindowSystem::IdOf(top.TopLevel());
    in.x = x;
    in.y = y;
    WindowSystem::Get().PostInput(in);
}

void ButtonAtPixel(Window& top, int x, int y, bool down, int button) {
    RawInput in;
    in.type = down ? RawInput::ButtonDown : RawInput::ButtonUp;
    in.window = WindowSystem::IdOf(top.TopLevel());
    in.x = x;
    in.y = y;
    in.button = button;
    WindowSystem::Get().PostInput(in);
}

void Key(Window& window, int key, int modifiers) { SendPlain(window, RawInput::Key, key, modifiers); }
void Activate(Window& window, bool active) { SendPlain(window, active ? RawInput::Activate : RawInput::Deactivate); }
void CloseRequest(Window& window) { SendPlain(window, RawInput::Close); }
void Expose(Window& window) { SendPlain(window, RawInput::Expose); }

COLORREF ScreenPixel(const Window& top, int x, int y) {
    return WindowSystem::Get().HeadlessScreenPixel(top, x, y);
}

int DragCount() { return WindowSystem::Get().HeadlessDragCount(); }

bool WorkDue() { return WindowSystem::Get().WorkDue(); }
bool TimerDue() { return WindowSystem::Get().TimerDue(); }

}  // namespace tsukimado::headless
