#pragma once
// One picture showing every written asset with its number, for review.
#include <vector>

#include "tools/artgen/Assets.h"

namespace tsukimado::art {

Canvas ContactSheet(const std::vector<Asset>& assets);

}  // namespace tsukimado::art
