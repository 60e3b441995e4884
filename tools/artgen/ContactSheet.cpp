/*
 * Works in two passes: the first gives each asset a position and finds the total height, the
 * second paints labels and pictures on a canvas of that size.
 */
#include "tools/artgen/ContactSheet.h"

#include <algorithm>
#include <string>

#include "tools/artgen/Text.h"

namespace tsukimado::art {

Canvas ContactSheet(const std::vector<Asset>& assets) {
    // Shelf packing: pictures left to right in rows, each with a label strip.
    const int width = 1320, gap = 10, label = 16;
    struct Place {
        const Asset* a;
        int x, y;
    };
    std::vector<Place> places;
    int x = gap, y = gap, rowH = 0;
    for (const Asset& a : assets) {
        // A 32-pixel cursor still takes 84 pixels, leaving its label more room.
        int w = std::max(a.picture.W(), 84), h = a.picture.H() + label;
        // Without x > gap, a picture wider than 1300 pixels at the start of a row would leave an
        // empty row above it.
        if (x + w + gap > width && x > gap) {
            x = gap;
            y += rowH + gap;
            rowH = 0;
        }
        places.push_back({&a, x, y});
        x += w + gap;
        rowH = std::max(rowH, h);
    }
    // The last row was never added to y, so rowH is added here; an empty list gives height 20.
    Canvas sheet(width, y + rowH + gap, Rgb(96, 96, 96));
    for (const Place& p : places) {
        std::string name = std::to_string(p.a->id);
        if (p.a->kind == AssetKind::Cursor) name = "cur " + name;
        if (p.a->kind == AssetKind::Icon) name = "icon " + name;
        name += " (" + std::to_string(p.a->bits) + ")";
        Mask t = TextMask(name, {12, kGothic});
        sheet.Paint(t, Rgb(255, 255, 255), p.x, p.y);
        sheet.Paste(p.a->picture, p.x, p.y + label);
    }
    return sheet;
}

}  // namespace tsukimado::art
