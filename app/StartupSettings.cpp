#include "app/StartupSettings.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "util/FileUtil.h"
#include "util/SaveReport.h"

namespace tsukimado {

std::string StartupFilePath(std::string_view directory) {
    if (directory.empty()) return {};
    return JoinPath(directory, kStartupFileName);
}

bool StartupSaysNoWelcome(std::string_view path) {
    if (path.empty()) return false;
    const std::size_t keyLength = std::strlen(kNoWelcome);
    constexpr std::size_t kChunk = 64 * 1024;
    // Each chunk keeps the last bytes of the one before, so a word that
    // straddles two reads is still found.
    std::vector<char> buffer(kChunk + keyLength);
    std::size_t carried = 0;
    std::uint64_t offset = 0;
    for (;;) {
        const std::size_t got = ReadFileRange(path, buffer.data() + carried, offset, kChunk);
        if (got == 0) return false;
        const std::string_view text(buffer.data(), carried + got);
        if (text.find(kNoWelcome) != std::string_view::npos) return true;
        offset += got;
        carried = std::min(keyLength - 1, text.size());
        std::memmove(buffer.data(), text.data() + text.size() - carried, carried);
    }
}

void SaveNoWelcome(std::string_view path, bool noWelcome, unsigned mode) {
    if (path.empty()) return;
    if (noWelcome) {
        if (!WriteWholeFile(path, kNoWelcome, std::strlen(kNoWelcome), mode))
            ReportSaveFailure(path, errno);
    } else if (!DeleteFileAt(path) && errno != ENOENT) {
        ReportSaveFailure(path, errno);
    }
}

}  // namespace tsukimado
