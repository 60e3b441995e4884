#pragma once
// The program's icon (icon resource kAppIconId, magenta clear) and the
// window manager's icons with their alpha.
#include <vector>

#include "platform/Window.h"

namespace tsukimado {

class DibImage;

constexpr unsigned kAppIconTransparent = 0xFF00FF;

// False when the resource is missing or unreadable.
bool LoadAppIcon(DibImage& image);

// The window icons at every size that is there (none when all are missing).
std::vector<WindowIcon> LoadWindowIcons();

}  // namespace tsukimado
