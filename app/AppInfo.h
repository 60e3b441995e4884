#pragma once
// What the shell shows about the program: its version (read from the
// executable's own version block), the caption text, and the home page.
#include <string>

namespace tsukimado {

inline constexpr const char* kHomePageAddress = "https://bright-oak.example/gagakudo/";

struct ProgramVersion {
    int major = 0;
    int minor = 0;
};
// The first two numbers of the executable's "FileVersion"; 0.0 when it
// cannot be read.
ProgramVersion ReadProgramVersion();

// "月窓（雅楽堂選集）version 10.0"
std::string CaptionTextFor(const ProgramVersion& version);
// "雅楽堂選集\n   月窓 Version 10.0"
std::string AboutVersionTextFor(const ProgramVersion& version);

// Opens the home page in the desktop's browser (no shell); false when it
// could not be started.
bool OpenHomePage();

}  // namespace tsukimado
