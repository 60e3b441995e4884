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

}  // namespace tsukimado
