/*
 * Keeps the active edition and its catalogue in two atomics and looks messages up through them.
 * Start-up code turns the locale or an option word into a Language and hands it to SetEdition;
 * after that Tr and TrContext read both atomics on each call. A lookup that finds nothing falls
 * back to the message passed in.
 */
#include "util/Language.h"

#include <atomic>
#include <cstdlib>

#include "util/Catalogue.h"

namespace tsukimado {

namespace {

std::atomic<Language> g_language{Language::Japanese};
std::atomic<const Catalogue*> g_catalogue{nullptr};

}  // namespace

Language LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (!value || !*value) continue;
        // "ja_JP.UTF-8" gives Japanese; "C" gives English and ends the search, so later variables
        // are not consulted.
        return std::string_view(value).substr(0, 2) == "ja" ? Language::Japanese : Language::English;
    }
    return Language::English;
}

Language LanguageFromEnvironment() {
    return LanguageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

std::optional<Language> ParseLanguageName(std::string_view name) {
    if (name == "ja") return Language::Japanese;
    if (name == "en") return Language::English;
    return std::nullopt;
}

void SetEdition(Language language, const Catalogue* catalogue) {
    // The catalogue goes first: a thread that sees the new language through its acquire load then
    // also sees the catalogue stored before it.
    g_catalogue.store(catalogue, std::memory_order_release);
    g_language.store(language, std::memory_order_release);
}

Language ActiveLanguage() { return g_language.load(std::memory_order_acquire); }

std::string_view Tr(std::string_view message) {
    if (ActiveLanguage() == Language::Japanese) return message;
    const Catalogue* catalogue = g_catalogue.load(std::memory_order_acquire);
    if (!catalogue) return message;
    // The fallback is a view of the caller's own text, so that text must outlive the result.
    return catalogue->Find(message).value_or(message);
}

std::string_view TrContext(std::string_view context, std::string_view message) {
    if (ActiveLanguage() == Language::Japanese) return message;
    const Catalogue* catalogue = g_catalogue.load(std::memory_order_acquire);
    if (!catalogue) return message;
    std::string key(context);
    key += '\x04';
    key += message;
    return catalogue->Find(key).value_or(message);
}

std::string FormatText(std::string_view pattern, const std::vector<std::string_view>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size()) {
            const char n = pattern[i + 1];
            if (n == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (n >= '1' && n <= '9') {
                const std::size_t index = static_cast<std::size_t>(n - '1');
                // A number beyond the arguments inserts nothing: "%2/%1%3" with "a" and "b" gives
                // "b/a". Inserted text is not scanned again, so a '%' in an argument stays as it
                // is.
                if (index < args.size()) out += args[index];
                ++i;
                continue;
            }
        }
        // A '%' at the end or before any other character is copied literally.
        out += c;
    }
    return out;
}

// The old pair is saved before the body replaces it, so nested objects restore correctly in
// reverse order.
ScopedEdition::ScopedEdition(Language language, const Catalogue* catalogue)
    : language_(ActiveLanguage()), catalogue_(g_catalogue.load(std::memory_order_acquire)) {
    SetEdition(language, catalogue);
}

ScopedEdition::~ScopedEdition() { SetEdition(language_, catalogue_); }

}  // namespace tsukimado
