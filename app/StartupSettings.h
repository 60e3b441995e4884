#pragma once
// startup.ini, the welcome dialog's one setting: the dialog stays closed at
// start when the file's text holds "NoWelcome" anywhere.
#include <string>
#include <string_view>

namespace tsukimado {

inline constexpr const char* kStartupFileName = "startup.ini";
inline constexpr const char* kNoWelcome = "NoWelcome";

// directory/startup.ini; "" for an empty directory.
std::string StartupFilePath(std::string_view directory);
// True when the file exists and holds "NoWelcome". A file that cannot be
// read counts as absent; a file of any size is searched without being held
// in memory whole.
bool StartupSaysNoWelcome(std::string_view path);
// Ticked: the file holds just "NoWelcome" (written with mode); cleared: the
// file is deleted. A failure prints its line on standard error (see
// util/SaveReport.h).
void SaveNoWelcome(std::string_view path, bool noWelcome, unsigned mode = 0666);

}  // namespace tsukimado
