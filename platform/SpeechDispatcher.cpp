#include "platform/SpeechDispatcher.h"

#include <dlfcn.h>
#include <libspeechd.h>

#include <cstdlib>
#include <mutex>

namespace tsukimado {

namespace {

// The client library is opened when speech is first switched on, so that a
// game without speech loads neither it nor what it brings along.
struct SpeechdLibrary {
    decltype(&spd_open2) open = nullptr;
    decltype(&spd_close) close = nullptr;
    decltype(&spd_say) say = nullptr;
    decltype(&spd_cancel) cancel = nullptr;
    decltype(&spd_set_language) setLanguage = nullptr;
    std::string error;  // why it could not be used
};

const SpeechdLibrary& Library() {
    static const SpeechdLibrary library = [] {
        SpeechdLibrary l;
        void* handle = dlopen("libspeechd.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            l.error = why ? why : "libspeechd.so.2 cannot be loaded";
            return l;
        }
        // Kept open for the process: a connection's thread runs its code.
        auto find = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
            if (!fn && l.error.empty()) l.error = std::string("libspeechd.so.2 lacks ") + name;
        };
        find(l.open, "spd_open2");
        find(l.close, "spd_close");
        find(l.say, "spd_say");
        find(l.cancel, "spd_cancel");
        find(l.setLanguage, "spd_set_language");
        return l;
    }();
    return library;
}

class SpeechDispatcherSink final : public SpeechSink {
public:
    SpeechDispatcherSink(const SpeechdLibrary& library, SPDConnection* connection)
        : library_(library), connection_(connection) {}
    ~SpeechDispatcherSink() override { library_.close(connection_); }

    void Speak(std::string_view text) override {
        if (text.empty()) return;
        const std::string line(text);
        std::lock_guard<std::mutex> lock(mutex_);
        // Queued behind what is being said: a new line never cuts the one
        // before it short unless Cancel said it is out of date.
        library_.say(connection_, SPD_MESSAGE, line.c_str());
    }
    void Cancel() override {
        std::lock_guard<std::mutex> lock(mutex_);
        library_.cancel(connection_);
    }

private:
    const SpeechdLibrary& library_;
    std::mutex mutex_;
    SPDConnection* connection_;
};

}  // namespace

std::unique_ptr<SpeechSink> OpenSpeechDispatcher(Language language, std::string* why) {
    const SpeechdLibrary& library = Library();
    if (!library.error.empty()) {
        if (why) *why = library.error;
        return nullptr;
    }
    char* error = nullptr;
    SPDConnection* connection =
        library.open("tsukimado", "main", nullptr, SPD_MODE_THREADED, nullptr, /*autospawn=*/1, &error);
    if (!connection) {
        if (why) *why = error ? error : "no connection";
        std::free(error);
        return nullptr;
    }
    std::free(error);
    library.setLanguage(connection, language == Language::English ? "en" : "ja");
    return std::make_unique<SpeechDispatcherSink>(library, connection);
}

}  // namespace tsukimado
