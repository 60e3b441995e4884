#include "util/SaveReport.h"

#include <cstring>

namespace tsukimado {

namespace {

// GNU and POSIX strerror_r differ in their result; both overloads are here
// so that either library works.
[[maybe_unused]] const char* ErrorResult(int result, const char* buffer) {
    return result == 0 ? buffer : "unknown error";
}
[[maybe_unused]] const char* ErrorResult(const char* result, const char*) { return result; }

}  // namespace

bool SaveFailureLog::Report(std::string_view path, std::string_view reason) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!reported_.emplace(path).second) return false;
    const std::string line = "tsukimado: cannot " + action_ + " " + std::string(path) + ": " +
                             std::string(reason) + "\n";
    std::fputs(line.c_str(), out_);
    std::fflush(out_);
    return true;
}

void ReportSaveFailure(std::string_view path, std::string_view reason) {
    static SaveFailureLog log(stderr);
    log.Report(path, reason);
}

void ReportSaveFailure(std::string_view path, int error) {
    ReportSaveFailure(path, SystemErrorText(error));
}

std::string SystemErrorText(int error) {
    char buffer[256] = {};
    return ErrorResult(::strerror_r(error, buffer, sizeof buffer), buffer);
}

}  // namespace tsukimado
