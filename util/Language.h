#pragma once
// The edition the program speaks. The texts in the code are the Japanese
// edition's; the English edition translates them through its catalogue.
//
// The edition is chosen once at start, before any other thread runs, and
// stays for the life of the process (tests switch it with ScopedEdition
// while nothing else draws).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tsukimado {

class Catalogue;

enum class Language { Japanese, English };

// The locale variables in the order they count: the first one set and not
// empty decides; a value starting with "ja" gives Japanese, any other value
// (or none at all) English.
Language LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);
// LanguageFromLocale on this process's environment.
Language LanguageFromEnvironment();
// "ja" or "en" (the --lang option); nothing for any other word.
std::optional<Language> ParseLanguageName(std::string_view name);

// The active edition. Japanese needs no catalogue; English without one (or
// a message without an entry) shows the Japanese text.
void SetEdition(Language language, const Catalogue* catalogue);
Language ActiveLanguage();
inline bool EnglishEdition() { return ActiveLanguage() == Language::English; }

// The active edition's text for a message of the Japanese edition.
std::string_view Tr(std::string_view message);

// Tr for a message that a context tells apart from the same words elsewhere
// (gettext's msgctxt); the message itself when the context has no entry.
std::string_view TrContext(std::string_view context, std::string_view message);

// Marks a message for the catalogue where it is not translated on the spot
// (tables); Tr translates it where it is shown.
#define N_(message) message

// Replaces %1 to %9 in pattern by the arguments (so that a translation may
// reorder them); "%%" is one "%".
std::string FormatText(std::string_view pattern, const std::vector<std::string_view>& args);

// Switches the edition for the life of the object (tests).
class ScopedEdition {
public:
    ScopedEdition(Language language, const Catalogue* catalogue);
    ~ScopedEdition();
    ScopedEdition(const ScopedEdition&) = delete;
    ScopedEdition& operator=(const ScopedEdition&) = delete;

private:
    Language language_;
    const Catalogue* catalogue_;
};

}  // namespace tsukimado
