#pragma once
// startup.ini: the welcome dialog stays closed at start when the file's
// text holds "NoWelcome" anywhere, the sound is off when it holds "NoSound",
// the game speaks when it holds "Speech", and it goes at the fast pace when
// it holds "FastPace". Each is written or removed without touching the
// others.
#include <cstddef>
#include <string>
#include <string_view>

namespace tsukimado {

inline constexpr const char* kStartupFileName = "startup.ini";
inline constexpr const char* kNoWelcome = "NoWelcome";
inline constexpr const char* kNoSound = "NoSound";
// The coach's word after each settlement, and computer players that play by
// the odds.
inline constexpr const char* kCoachWord = "Coach";
inline constexpr const char* kStrongWord = "Strong";
inline constexpr const char* kSpeechWord = "Speech";
inline constexpr const char* kFastPace = "FastPace";
// Every word the file keeps, in the order it writes them.
inline constexpr const char* kStartupWords[] = {kNoWelcome, kNoSound, kCoachWord, kStrongWord, kSpeechWord, kFastPace};

// directory/startup.ini; "" for an empty directory.
std::string StartupFilePath(std::string_view directory);
// How much of the file is searched: the program writes a few bytes, and a
// prefix this size reads within a fraction of a frame.
inline constexpr std::size_t kStartupSearchBytes = 1024 * 1024;

// True when the file's text holds word: the text of its first
// kStartupSearchBytes, carriage returns dropped, up to a zero byte. A file
// that cannot be read, a link and anything but a regular file count as absent.
bool StartupHasWord(std::string_view path, std::string_view word);
bool StartupSaysNoWelcome(std::string_view path);
bool StartupSaysNoSound(std::string_view path);
bool StartupSaysFastPace(std::string_view path);
// Writes the file (with mode) with the words that are on: this one as
// given, the others as the file holds them, one a line; with none the file
// is deleted. Ticking the welcome box thus writes just "NoWelcome" when the
// sound is on. A failure prints its line on standard error (see
// util/SaveReport.h).
void SaveStartupWord(std::string_view path, std::string_view word, bool on, unsigned mode = 0666);
void SaveNoWelcome(std::string_view path, bool noWelcome, unsigned mode = 0666);
void SaveNoSound(std::string_view path, bool noSound, unsigned mode = 0666);

}  // namespace tsukimado
