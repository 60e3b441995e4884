#pragma once
// The desktop's icons: the window icon's emblem at the hicolor theme's
// sizes, as RGBA PNG files with a soft round edge, and the same emblems as
// the running window's icons (32-bit BMPs with alpha, embedded).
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

// A 32-bit bottom-up BMP file of the image, the fourth byte of each pixel
// its alpha.
std::vector<unsigned char> EncodeBmp32(const RgbaImage& image);

// Writes the window manager's icons, RES_DIR/icons/<kWindowIconBase + size>.bmp;
// false on a failed write.
bool WriteWindowIcons(const std::string& res_directory);

}  // namespace tsukimado::art
