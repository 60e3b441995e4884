#pragma once
// Opening a web address in the desktop's browser.
#include <string>

namespace tsukimado {

// Starts `xdg-open address` without a shell (posix_spawnp with an argument
// vector, so nothing in the address is interpreted) and reaps the child in
// the background. Only http:// and https:// addresses are opened; anything
// else, or a failure to start the program, returns false and does nothing
// more.
bool OpenUrl(const std::string& address);

// The spawning part of OpenUrl, for any program found on PATH: argv[0] is
// the program. The child is reaped by a detached thread, so no zombie is
// left. Returns false when the program cannot be started.
bool SpawnDetached(const char* const* argv);

}  // namespace tsukimado
