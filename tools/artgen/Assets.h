#pragma once
// Where the painted art goes: each asset is reduced to its catalogue format
// and written as a .bmp under res/ through gfx's DibImage; a copy of what was
// written is kept for the contact sheet.
#include <string>
#include <vector>

#include "tools/artgen/Canvas.h"
#include "tools/artgen/Palette.h"

namespace tsukimado::art {

enum class AssetKind { Bitmap, Cursor, Icon };

struct Asset {
    AssetKind kind;
    int id;
    int bits;
    Canvas picture;  // the pixels as written
};

class AssetSink {
public:
    explicit AssetSink(std::string resRoot) : root_(std::move(resRoot)) {}
    // Writes only these bitmaps (the English twins); the others are painted
    // and dropped.
    AssetSink(std::string resRoot, std::vector<int> onlyBitmaps)
        : root_(std::move(resRoot)), only_(std::move(onlyBitmaps)), filtered_(true) {}

    // 24-bit bitmap.
    void Rgb(AssetKind kind, int id, const Canvas& c);
    void Rgb(int id, const Canvas& c) { Rgb(AssetKind::Bitmap, id, c); }
    // 4- or 8-bit bitmap with its colour table.
    void Paletted(int id, int bits, const Indexed& image);
    // Quantise and write; returns the reduced picture.
    Canvas Reduce(int id, int bits, const Canvas& c, QuantOptions o);

    const std::vector<Asset>& Written() const { return written_; }
    bool Ok() const { return ok_; }

private:
    std::string PathFor(AssetKind kind, int id) const;
    bool Wanted(AssetKind kind, int id) const;
    std::string root_;
    std::vector<int> only_;
    bool filtered_ = false;
    std::vector<Asset> written_;
    bool ok_ = true;
};

// Writes a 24-bit canvas as a .bmp file (the contact sheet).
bool SaveCanvasBmp(const std::string& path, const Canvas& c);

}  // namespace tsukimado::art
