#pragma once
// A GNU gettext message catalogue in its compiled (.mo) form: the
// translation of each message, found by the message itself.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tsukimado {

class Catalogue {
public:
    // Reads a whole .mo file (either byte order); nothing for bytes that are
    // not one. The header entry and entries with empty translations are left
    // out; a plural entry keeps its first form.
    static std::optional<Catalogue> Parse(std::span<const unsigned char> bytes);
    // A catalogue from message and translation pairs, for words that are
    // built in rather than compiled.
    static Catalogue FromPairs(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs);

    // Takes the fallback's entries for the messages this one lacks.
    void AddMissing(const Catalogue& fallback);

    // The translation, or nothing when the message has no entry.
    std::optional<std::string_view> Find(std::string_view message) const;
    std::size_t Size() const { return entries_.size(); }

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Entries = std::unordered_map<std::string, std::string, Hash, std::equal_to<>>;
    const Entries& AllEntries() const { return entries_; }

private:
    Entries entries_;
};

// The catalogue names gettext would try for the user's locale, most
// specific first: the LANGUAGE list (colon-separated, heeded unless the
// locale is C or POSIX), then the first of LC_ALL, LC_MESSAGES and LANG that
// is set and not empty. "fr_CA.UTF-8@x" gives fr_CA@x, fr_CA, fr@x, fr; a
// name that could lead out of the locale folder is skipped.
std::vector<std::string> CatalogueNamesForLocale(const char* language, const char* lcAll, const char* lcMessages,
                                                 const char* lang);

// The first of the names whose LOCALE_DIR/NAME/LC_MESSAGES/DOMAIN.mo reads
// as a catalogue (a regular file of at most 16 MiB); nothing when none does.
std::optional<Catalogue> FindInstalledCatalogue(std::string_view localeDirectory, std::string_view domain,
                                                const std::vector<std::string>& names);

}  // namespace tsukimado
