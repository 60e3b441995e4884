#pragma once
#include <string>
#include <vector>

namespace tsukimado::art {

// The bitmaps that carry words, which have English twins.
const std::vector<int>& EnglishTwinIds();
// Paints the twins into resRoot/bitmaps (res/en); false when a write failed.
bool PaintEnglishTwins(const std::string& resRoot);

}  // namespace tsukimado::art
