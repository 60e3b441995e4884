// The X11 side of SDL's wake-ups. A thread that pushes an event wakes the
// waiting window thread with a client message sent to one of our windows
// over a second connection. That message can reach the server after the
// window thread has destroyed that very window (a dialog or menu closing),
// and Xlib's default answer to the BadWindow error that follows is to end
// the process. The late wake-up is harmless: it is ignored; every other
// error goes to the handler that was there before.
#include "platform/X11Errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace tsukimado::sdl {

namespace {

XErrorHandler previous_handler = nullptr;

int IgnoreLateWakeUps(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previous_handler ? previous_handler(display, error) : 0;
}

}  // namespace

void IgnoreLateWakeUpErrors() {
    XErrorHandler old = XSetErrorHandler(IgnoreLateWakeUps);
    if (old != IgnoreLateWakeUps) previous_handler = old;
}

}  // namespace tsukimado::sdl
