#pragma once
// Text as coverage masks, rendered by the project's own font engine (gfx)
// with the IPA faces; the art then paints, outlines or brushes the masks.
// Every text goes through Tr, so that under the English edition the same
// painters draw the English twins.
#include <string>
#include <string_view>

#include "tools/artgen/Canvas.h"

namespace tsukimado::art {

inline constexpr const char* kMincho = "ＭＳ 明朝";
inline constexpr const char* kGothic = "ＭＳ ゴシック";
// The face of the words on buttons and tags: Gothic in Japanese; the
// English twins keep the serif family of the texts beside them.
const char* ButtonFace();
// The brush-written lettering (fonts-kouzan-mouhitsu, which make_art.sh
// installs; the game itself only embeds the bitmaps).
inline constexpr const char* kBrush = "KouzanBrushFont";
// The message context of words set top to bottom (VerticalText).
inline constexpr const char* kVerticalContext = "縦";

struct FontSpec {
    int pixels = 14;            // em height
    const char* face = kMincho;
    int weight = 400;
};

// One line of text, its cell tight around the glyph cell: width is the
// advance, height the line height of the face.
Mask TextMask(std::string_view utf8, const FontSpec& font);
int TextWidth(std::string_view utf8, const FontSpec& font);

// Text centred on (cx, cy) by its inked bounds, into a mask of w x h.
Mask CentredText(int w, int h, float cx, float cy, std::string_view utf8, const FontSpec& font);
// The word VerticalText sets for a message (the English twins' own, shorter
// stacked words).
std::string StackedWord(std::string_view message);
// Characters stacked top to bottom, each centred on the column cx, starting at top.
Mask VerticalText(int w, int h, float cx, float top, float step, std::string_view utf8, const FontSpec& font);

// A word turned a quarter to the right, read top to bottom as on a book's
// spine, its ink centred on (cx, cy): the English twins' words of the
// narrow tags, which have no room for a line of Latin letters.
Mask SpineText(int w, int h, float cx, float cy, std::string_view utf8, const FontSpec& font);

// Bold by dilation (the IPA faces have no bold style).
Mask Emboldened(const Mask& m, float radius);

}  // namespace tsukimado::art

namespace tsukimado::art {

// Whether the brush face is installed; without it artgen stops.
bool BrushFaceInstalled();

// One character written with the brush face, its strokes thickened by weight,
// with a little dry brush near the stroke edges. Returns a mask of size x
// size with the glyph centred.
Mask BrushGlyph(std::string_view utf8char, int size, std::uint32_t seed, float weight = 1.0f);

}  // namespace tsukimado::art
