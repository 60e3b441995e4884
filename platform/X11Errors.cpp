// The X11 side of SDL's wake-ups. A thread that pushes an event wakes the
// waiting window thread with a client message sent to one of our windows
// over a second connection. That message can reach the server after the
// window thread has destroyed that very window (a dialog or menu closing),
// and Xlib's default answer to the BadWindow error that follows is to end
// the process. The late wake-up is harmless: it is ignored; every other
// error goes to the handler that was there before.
#include "platform/X11Errors.h"

//
// A connection that breaks (the server gone or reset) is fatal to Xlib: its
// own answer is exit(1) on whichever thread met it, with GameThread still
// drawing while the exit handlers free what it uses. Ours stops the
// program's threads first: the window thread runs the program's stop and
// then ends the process; any other thread waits there for that end.
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

namespace tsukimado::sdl {

namespace {

XErrorHandler previous_handler = nullptr;

struct LostDisplay {
    std::function<void()> stop;
    std::function<bool()> on_window_thread;
    std::atomic<bool> stopping{false};
    std::mutex mutex;
    std::set<std::thread::id> held;  // threads waiting for the end
};

LostDisplay& Lost() {
    static auto* lost = new LostDisplay;  // used until the very end
    return *lost;
}

[[noreturn]] void WaitForTheEnd() {
    {
        LostDisplay& lost = Lost();
        std::lock_guard<std::mutex> lock(lost.mutex);
        lost.held.insert(std::this_thread::get_id());
    }
    for (;;) ::pause();
}

int DisplayLost(Display*) {
    LostDisplay& lost = Lost();
    if (!lost.on_window_thread || !lost.on_window_thread()) WaitForTheEnd();
    // The stop itself may meet the broken connection again.
    if (lost.stopping.exchange(true)) std::_Exit(1);
    std::fputs("tsukimado: the connection to the display was lost\n", stderr);
    std::fflush(stderr);
    if (lost.stop) lost.stop();
    std::exit(1);
}

int IgnoreLateWakeUps(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previous_handler ? previous_handler(display, error) : 0;
}

}  // namespace

void IgnoreLateWakeUpErrors() {
    XErrorHandler old = XSetErrorHandler(IgnoreLateWakeUps);
    if (old != IgnoreLateWakeUps) previous_handler = old;
}

void HandleLostDisplay(std::function<void()> stop, std::function<bool()> onWindowThread) {
    LostDisplay& lost = Lost();
    lost.stop = std::move(stop);
    lost.on_window_thread = std::move(onWindowThread);
    XSetIOErrorHandler(lost.stop ? DisplayLost : nullptr);
}

bool DisplayLossHolds(std::thread::id thread) {
    LostDisplay& lost = Lost();
    std::lock_guard<std::mutex> lock(lost.mutex);
    return lost.held.count(thread) != 0;
}

}  // namespace tsukimado::sdl
