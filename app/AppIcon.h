#pragma once
// The program's icon (icon resource kAppIconId, magenta clear).
namespace tsukimado {

class DibImage;

constexpr unsigned kAppIconTransparent = 0xFF00FF;

// False when the resource is missing or unreadable.
bool LoadAppIcon(DibImage& image);

}  // namespace tsukimado
