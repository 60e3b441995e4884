#include "util/SaveReport.h"

#include <cstring>
#include <exception>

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
    // The return type of strerror_r selects the overload; the text is copied into a string before
    // buffer goes away.
    return ErrorResult(::strerror_r(error, buffer, sizeof buffer), buffer);
}

std::string CurrentExceptionText() {
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what()[0] ? e.what() : "an exception without a message";
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

void ReportOnce(std::string_view text) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> reported;
    std::lock_guard<std::mutex> lock(mutex);
    if (!reported.emplace(text).second) return;
    const std::string line = "tsukimado: " + std::string(text) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace tsukimado
