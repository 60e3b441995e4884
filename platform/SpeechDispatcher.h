#pragma once
// The desktop's speech service (speech-dispatcher) as a speech sink, so that
// the user's own voice, rate and output settings apply.
#include <memory>
#include <string>

#include "util/Language.h"
#include "util/SpeechSink.h"

namespace tsukimado {

// A connection speaking in the edition's language; null, with the service's
// reason in *why, when there is no service to talk to.
std::unique_ptr<SpeechSink> OpenSpeechDispatcher(Language language, std::string* why);

}  // namespace tsukimado
