#pragma once
// A speech sink for tests: nothing is heard, every line and cancel is kept.
#include <mutex>
#include <string>
#include <vector>

#include "util/SpeechSink.h"

namespace tsukimado::testing {

class RecordingSpeech : public SpeechSink {
public:
    // A cancel is kept as this line.
    static constexpr const char* kCancelled = "<cancel>";

    void Speak(std::string_view text) override;
    void Cancel() override;

    // Everything in order, cancels as kCancelled.
    std::vector<std::string> Events() const;
    // The lines spoken, from index `from` of Events() on, cancels left out.
    std::vector<std::string> LinesFrom(std::size_t from) const;
    std::size_t Size() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

}  // namespace tsukimado::testing
