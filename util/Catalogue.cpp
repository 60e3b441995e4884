#include "util/Catalogue.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "util/FileUtil.h"

namespace tsukimado {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kSwappedMagic = 0xde120495;

class MoReader {
public:
    MoReader(std::span<const unsigned char> bytes, bool swapped) : bytes_(bytes), swapped_(swapped) {}

    bool Word(std::size_t offset, std::uint32_t* out) const {
        // Comparing the offset first keeps the subtraction from wrapping below zero.
        if (offset > bytes_.size() || bytes_.size() - offset < 4) return false;
        const unsigned char* p = bytes_.data() + offset;
        *out = swapped_ ? (std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3])
                        : (std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0]);
        return true;
    }

    // The string of table entry i (length, offset), checked against the file.
    bool String(std::uint32_t table, std::uint32_t i, std::string_view* out) const {
        std::uint32_t length = 0, offset = 0;
        // Widened before multiplying, so on a 64-bit host a large table offset or index does not
        // overflow.
        const std::size_t at = std::size_t{table} + std::size_t{i} * 8;
        if (!Word(at, &length) || !Word(at + 4, &offset)) return false;
        if (offset > bytes_.size() || bytes_.size() - offset < std::size_t{length}) return false;
        *out = std::string_view(reinterpret_cast<const char*>(bytes_.data()) + offset, length);
        return true;
    }

private:
    std::span<const unsigned char> bytes_;
    bool swapped_;
};

}  // namespace

std::optional<Catalogue> Catalogue::Parse(std::span<const unsigned char> bytes) {
    if (bytes.size() < 28) return std::nullopt;
    // Put together low byte first on every host, so the value tells whether the file's words need
    // swapping.
    const std::uint32_t magic = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
    if (magic != kMagic && magic != kSwappedMagic) return std::nullopt;
    MoReader reader(bytes, magic == kSwappedMagic);
    std::uint32_t revision = 0, count = 0, originals = 0, translations = 0;
    if (!reader.Word(4, &revision) || !reader.Word(8, &count) || !reader.Word(12, &originals) ||
        !reader.Word(16, &translations))
        return std::nullopt;
    // The high half is the major revision; 0 and 1 are accepted, with any minor one.
    if ((revision >> 16) > 1) return std::nullopt;
    // An entry takes 8 bytes in each of two tables, so 160 bytes allow at most 10.
    if (count > bytes.size() / 16) return std::nullopt;  // more entries than the file could hold
    Catalogue catalogue;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view original, translation;
        if (!reader.String(originals, i, &original) || !reader.String(translations, i, &translation))
            return std::nullopt;
        // "msgid\0msgid_plural" and "form0\0form1...": the singular serves.
        original = original.substr(0, original.find('\0'));
        translation = translation.substr(0, translation.find('\0'));
        if (original.empty() || translation.empty()) continue;
        // A repeated message keeps its first translation, as emplace does not overwrite.
        catalogue.entries_.emplace(original, translation);
    }
    return catalogue;
}

void Catalogue::AddMissing(const Catalogue& fallback) {
    for (const auto& [message, translation] : fallback.entries_) entries_.emplace(message, translation);
}

namespace {

bool SafeCatalogueName(std::string_view name) {
    if (name.empty() || name == "C" || name == "POSIX") return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '@' && c != '-') return false;
    return true;
}

void AddLocaleNames(std::string_view locale, std::vector<std::string>& names) {
    std::string_view modifier;
    if (const auto at = locale.find('@'); at != std::string_view::npos) {
        modifier = locale.substr(at);
        locale = locale.substr(0, at);
    }
    locale = locale.substr(0, locale.find('.'));  // the codeset does not name a catalogue
    if (!SafeCatalogueName(locale)) return;
    const std::string_view language = locale.substr(0, locale.find('_'));
    std::vector<std::string> candidates;
    if (!modifier.empty()) candidates.push_back(std::string(locale) + std::string(modifier));
    candidates.emplace_back(locale);
    if (language != locale) {
        if (!modifier.empty()) candidates.push_back(std::string(language) + std::string(modifier));
        candidates.emplace_back(language);
    }
    for (std::string& name : candidates)
        if (SafeCatalogueName(name) && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
}

}  // namespace

std::vector<std::string> CatalogueNamesForLocale(const char* language, const char* lcAll, const char* lcMessages,
                                                 const char* lang) {
    std::string_view locale;
    for (const char* value : {lcAll, lcMessages, lang})
        if (value && *value) {
            locale = value;
            break;
        }
    std::vector<std::string> names;
    const bool plain = locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.");
    if (language && *language && !plain) {
        std::string_view list = language;
        while (!list.empty()) {
            const auto colon = list.find(':');
            AddLocaleNames(list.substr(0, colon), names);
            list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
        }
    }
    if (!plain) AddLocaleNames(locale, names);
    return names;
}

std::optional<Catalogue> FindInstalledCatalogue(std::string_view localeDirectory, std::string_view domain,
                                                const std::vector<std::string>& names) {
    constexpr std::size_t kLargestCatalogue = 16u << 20;
    if (localeDirectory.empty()) return std::nullopt;
    for (const std::string& name : names) {
        if (!SafeCatalogueName(name)) continue;
        const std::string path =
            JoinPath(JoinPath(JoinPath(localeDirectory, name), "LC_MESSAGES"), std::string(domain) + ".mo");
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(path, kLargestCatalogue);
        if (!bytes) continue;
        if (std::optional<Catalogue> catalogue = Catalogue::Parse(*bytes)) return catalogue;
    }
    return std::nullopt;
}

Catalogue Catalogue::FromPairs(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) {
    Catalogue catalogue;
    for (const auto& [message, translation] : pairs) catalogue.entries_.emplace(message, translation);
    return catalogue;
}

// The returned view points into the map, so it lasts no longer than the catalogue's entry.
std::optional<std::string_view> Catalogue::Find(std::string_view message) const {
    auto it = entries_.find(message);
    if (it == entries_.end()) return std::nullopt;
    return std::string_view(it->second);
}

}  // namespace tsukimado
