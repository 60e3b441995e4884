#pragma once
// The program as started from main: parses the command line, starts the
// window system and runs the main window until it closes.
#include <string>
#include <vector>

namespace tsukimado {

// Exit status: 0 after a normal end, --help or --version; 1 without a
// display; 2 for a bad command line (the usage goes to stderr).
int RunApplication(const std::string& program, const std::vector<std::string>& args);

}  // namespace tsukimado
