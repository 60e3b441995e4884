// A wake-up that reaches a window after it was destroyed (SDL sends them
// over a connection of their own) must not end the process: with the
// program's handler in place, the BadWindow error it raises is ignored,
// and other errors still reach the handler that was there before.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include "platform/X11Errors.h"

namespace {

int other_errors = 0;
int CountOthers(Display*, XErrorEvent*) {
    ++other_errors;
    return 0;
}

TEST(X11Errors, ALateWakeUpToADestroyedWindowIsIgnoredAndOtherErrorsPassOn) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XSetErrorHandler(CountOthers);
    tsukimado::sdl::IgnoreLateWakeUpErrors();
    const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, gone);
    XClientMessageEvent wake{};
    wake.type = ClientMessage;
    wake.window = gone;
    wake.format = 32;
    XSendEvent(display, gone, False, NoEventMask, reinterpret_cast<XEvent*>(&wake));
    XSync(display, False);  // the default handler would have ended the process here
    EXPECT_EQ(other_errors, 0);
    XMapWindow(display, gone);  // another request on the gone window: passed on
    XSync(display, False);
    EXPECT_EQ(other_errors, 1);
    XCloseDisplay(display);
}

}  // namespace
