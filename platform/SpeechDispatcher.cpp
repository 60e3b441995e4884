#include "platform/SpeechDispatcher.h"

#include <libspeechd.h>

#include <cstdlib>
#include <mutex>

namespace tsukimado {

namespace {

class SpeechDispatcherSink final : public SpeechSink {
public:
    explicit SpeechDispatcherSink(SPDConnection* connection) : connection_(connection) {}
    ~SpeechDispatcherSink() override { spd_close(connection_); }

    void Speak(std::string_view text) override {
        if (text.empty()) return;
        const std::string line(text);
        std::lock_guard<std::mutex> lock(mutex_);
        // Queued behind what is being said: a new line never cuts the one
        // before it short unless Cancel said it is out of date.
        spd_say(connection_, SPD_MESSAGE, line.c_str());
    }
    void Cancel() override {
        std::lock_guard<std::mutex> lock(mutex_);
        spd_cancel(connection_);
    }

private:
    std::mutex mutex_;
    SPDConnection* connection_;
};

}  // namespace

std::unique_ptr<SpeechSink> OpenSpeechDispatcher(Language language, std::string* why) {
    char* error = nullptr;
    SPDConnection* connection =
        spd_open2("tsukimado", "main", nullptr, SPD_MODE_THREADED, nullptr, /*autospawn=*/1, &error);
    if (!connection) {
        if (why) *why = error ? error : "no connection";
        std::free(error);
        return nullptr;
    }
    std::free(error);
    spd_set_language(connection, language == Language::English ? "en" : "ja");
    return std::make_unique<SpeechDispatcherSink>(connection);
}

}  // namespace tsukimado
