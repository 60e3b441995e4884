#pragma once
#include "util/Catalogue.h"

namespace tsukimado {

// The English catalogue built into the executable (po/en.po); empty if it
// could not be read.
const Catalogue& EnglishCatalogue();

}  // namespace tsukimado
