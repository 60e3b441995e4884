#include "board/testing/RecordingSpeech.h"

namespace tsukimado::testing {

void RecordingSpeech::Speak(std::string_view text) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.emplace_back(text);
}

void RecordingSpeech::Cancel() {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.emplace_back(kCancelled);
}

std::vector<std::string> RecordingSpeech::Events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

std::vector<std::string> RecordingSpeech::LinesFrom(std::size_t from) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> lines;
    for (std::size_t i = from; i < events_.size(); ++i)
        if (events_[i] != kCancelled) lines.push_back(events_[i]);
    return lines;
}

std::size_t RecordingSpeech::Size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_.size();
}

void RecordingSpeech::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
}

}  // namespace tsukimado::testing
