#pragma once
// The one sign of a save that failed: the game itself stays silent, but a
// ranking or a setting that cannot be stored prints one line on standard
// error naming the file and the reason, once per file and run.
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace tsukimado {

// Remembers which files were reported and writes each one's line once.
class SaveFailureLog {
public:
    // action: what failed, as in "cannot save" (or "cannot load sound").
    explicit SaveFailureLog(std::FILE* out, std::string_view action = "save") : out_(out), action_(action) {}
    // Writes "tsukimado: cannot ACTION PATH: REASON" unless PATH was
    // reported before; true when the line was written.
    bool Report(std::string_view path, std::string_view reason);

private:
    std::FILE* out_;
    std::string action_;
    std::mutex mutex_;
    std::set<std::string, std::less<>> reported_;
};

// The process-wide log on standard error.
void ReportSaveFailure(std::string_view path, std::string_view reason);
// The same, with the reason taken from an errno value.
void ReportSaveFailure(std::string_view path, int error);

// The system's text for an errno value, thread-safe.
std::string SystemErrorText(int error);

// Inside a catch block: what the exception being handled says (a
// std::exception's what(), or that it is of another type).
std::string CurrentExceptionText();

// "tsukimado: TEXT" on standard error, once per text and run.
void ReportOnce(std::string_view text);

}  // namespace tsukimado
