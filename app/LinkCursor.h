#pragma once
// The hand cursor of the hyperlink labels: one for the whole process, made
// on first use from a built-in 16x17 pattern.
#include <cstdint>
#include <vector>

namespace tsukimado {

class Cursor;

constexpr int kLinkPatternWidth = 16;
constexpr int kLinkPatternHeight = 17;

// The pattern as two tables, row by row: the mask (1 transparent, 0 painted)
// and the colour (1 white, 0 black).
extern const std::uint8_t kLinkCursorMask[kLinkPatternHeight][kLinkPatternWidth];
extern const std::uint8_t kLinkCursorColour[kLinkPatternHeight][kLinkPatternWidth];

// AND and XOR planes of a width x height cursor (rows of width / 8 bytes)
// with the pattern at the top left and everything else transparent.
struct CursorPlanes {
    std::vector<std::uint8_t> and_plane;
    std::vector<std::uint8_t> xor_plane;
};
CursorPlanes BuildLinkCursorPlanes(int width, int height);

// The process-wide hand cursor, hot spot (0, 0); null when it cannot be made
// (a later call tries again).
const Cursor* LinkHandCursor();
// How many times the cursor has been made (for tests: once per process).
int LinkHandCursorBuildCount();

}  // namespace tsukimado
