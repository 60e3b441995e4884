#include "app/StartupSettings.h"

#include <cerrno>
#include <cstring>

#include "util/FileUtil.h"
#include "util/SaveReport.h"

namespace tsukimado {

std::string StartupFilePath(std::string_view directory) {
    if (directory.empty()) return {};
    return JoinPath(directory, kStartupFileName);
}

bool StartupHasWord(std::string_view path, std::string_view word) {
    if (path.empty() || word.empty()) return false;
    return ReadSavedTextPrefix(path, kStartupSearchBytes).find(word) != std::string::npos;
}

bool StartupSaysNoWelcome(std::string_view path) { return StartupHasWord(path, kNoWelcome); }

bool StartupSaysNoSound(std::string_view path) { return StartupHasWord(path, kNoSound); }

bool StartupSaysFastPace(std::string_view path) { return StartupHasWord(path, kFastPace); }

void SaveStartupWord(std::string_view path, std::string_view word, bool on, unsigned mode) {
    if (path.empty() || word.empty()) return;
    // The file is written again with just the words that are on, so that
    // one setting never loses the other.
    std::string text;
    for (std::string_view known : kStartupWords) {
        if (known == word ? on : StartupHasWord(path, known)) text += (text.empty() ? "" : "\n") + std::string(known);
    }
    if (!text.empty()) {
        if (!WriteWholeFile(path, text.data(), text.size(), mode)) ReportSaveFailure(path, errno);
    } else if (!DeleteFileAt(path) && errno != ENOENT) {
        ReportSaveFailure(path, errno);
    }
}

void SaveNoWelcome(std::string_view path, bool noWelcome, unsigned mode) {
    SaveStartupWord(path, kNoWelcome, noWelcome, mode);
}

void SaveNoSound(std::string_view path, bool noSound, unsigned mode) { SaveStartupWord(path, kNoSound, noSound, mode); }

}  // namespace tsukimado
