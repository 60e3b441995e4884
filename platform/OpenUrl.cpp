#include "platform/OpenUrl.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace tsukimado {

namespace {

bool IsWebAddress(const std::string& address) {
    auto starts = [&](const char* prefix) { return address.rfind(prefix, 0) == 0; };
    if (!starts("http://") && !starts("https://")) return false;
    // Control characters have no place in an address and could confuse the
    // handlers xdg-open hands it to.
    for (unsigned char c : address) {
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

}  // namespace

bool SpawnDetached(const char* const* argv) {
    if (!argv || !argv[0]) return false;
    // The program it starts gets the usual SIGPIPE, which we ignore.
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) return false;
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], nullptr, &attributes, const_cast<char* const*>(argv), environ);
    posix_spawnattr_destroy(&attributes);
    if (rc != 0) return false;
    try {
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (...) {
        // No thread to spare: wait here rather than leave a zombie.
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    return true;
}

bool OpenUrl(const std::string& address) {
    if (!IsWebAddress(address)) return false;
    const char* argv[] = {"xdg-open", address.c_str(), nullptr};
    return SpawnDetached(argv);
}

}  // namespace tsukimado
