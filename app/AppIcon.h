#pragma once
// The program's icon (icon resource 128, magenta clear).
namespace tsukimado {

class DibImage;

constexpr int kAppIconId = 128;
constexpr unsigned kAppIconTransparent = 0xFF00FF;

// False when the resource is missing or unreadable.
bool LoadAppIcon(DibImage& image);

}  // namespace tsukimado
