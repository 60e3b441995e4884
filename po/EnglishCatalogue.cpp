/*
 * Parses the built-in message bytes once, on the first call, and then shares that one read-only
 * object with every caller.
 */
#include "po/EnglishCatalogue.h"

#include <span>

extern "C" {
extern const unsigned char tsukimado_english_mo[];
extern const unsigned char tsukimado_english_mo_end[];
}

namespace tsukimado {

const Catalogue& EnglishCatalogue() {
    static const Catalogue catalogue = [] {
        // The length is the distance between the two symbols.
        std::span<const unsigned char> bytes(tsukimado_english_mo,
                                             static_cast<std::size_t>(tsukimado_english_mo_end - tsukimado_english_mo));
        return Catalogue::Parse(bytes).value_or(Catalogue{});
    }();
    return catalogue;
}

}  // namespace tsukimado
