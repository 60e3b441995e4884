#pragma once
// The welcome dialog's paragraph of text (UTF-8), starting with a line break.

namespace tsukimado {

extern const char* const kWelcomeText;

}  // namespace tsukimado
