#pragma once
// The desktop's icons: the window icon's emblem at the hicolor theme's
// sizes, as RGBA PNG files with a soft round edge.
#include <string>
#include <vector>

#include "tools/artgen/Canvas.h"

namespace tsukimado::art {

inline constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // rows top down, 4 bytes a pixel
};

// The emblem at size, transparent outside its round frame.
RgbaImage DesktopIcon(int size);

// A PNG file of the image (deflate's stored blocks: no compression library,
// and the same bytes on every machine).
std::vector<unsigned char> EncodePng(const RgbaImage& image);

// Writes DIR/NxN/apps/tsukimado.png for every size; false on a failed write.
bool WriteDesktopIcons(const std::string& directory);

}  // namespace tsukimado::art
