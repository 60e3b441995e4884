#pragma once
// Where spoken lines go: the desktop's speech service, a recording in tests,
// or nowhere. Lines arrive in the order they are to be heard; Cancel drops
// what is still being said or waits to be said, for a line that makes it out
// of date. Either may be called from any thread.
#include <string_view>

namespace tsukimado {

class SpeechSink {
public:
    virtual ~SpeechSink() = default;
    virtual void Speak(std::string_view text) = 0;
    virtual void Cancel() = 0;
};

}  // namespace tsukimado
