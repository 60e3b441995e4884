#pragma once
// Text through fontconfig and FreeType. Faces are loaded once per process and
// fonts of the same description share one instance with its glyph cache.
#include <memory>
#include <string>
#include <string_view>

#include "gfx/Bitmap.h"
#include "gfx/GdiTypes.h"

namespace tsukimado {

struct LogFont;

struct TextMetrics {
    int height = 0;  // ascent + descent: the cell height of one line
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
};

class FontInstance {
public:
    // The shared instance for a description; null when no face is found.
    static std::shared_ptr<FontInstance> Get(const LogFont& lf);

    // In the English edition the Mincho and Gothic faces set Latin letters
    // in a Latin face of their class (DejaVu Serif or Sans, Condensed first)
    // and keep their own metrics and every other character.
    //
    // Font file that a face name resolves to ("ＭＳ 明朝" → IPAMincho,
    // "ＭＳ ゴシック" → IPAGothic, else fontconfig's Japanese match); empty
    // when nothing is installed.
    static std::string ResolveFaceFile(std::string_view faceName);

    virtual ~FontInstance() = default;
    virtual const TextMetrics& Metrics() const = 0;
    virtual int PixelHeight() const = 0;  // em height in pixels
    virtual bool Underline() const = 0;
    virtual bool StrikeOut() const = 0;

    // Advance width of one line of UTF-8 text (no line breaks); a tab
    // advances to the next multiple of tabWidth pixels when tabWidth > 0.
    virtual int MeasureLine(std::string_view utf8, int tabWidth = 0) const = 0;

    // Draws one line with the top of its cell at (x, y) in device
    // coordinates, clipped to clip; anti-aliased on 16/24/32-bit targets,
    // blended then mapped to the nearest table colour on palette targets.
    // Returns the touched rectangle (empty when nothing changed).
    virtual Rect DrawLine(Bitmap& target, int x, int y, std::string_view utf8, COLORREF colour,
                          const Rect& clip, int tabWidth = 0) const = 0;
};

}  // namespace tsukimado
