#include "app/AppIcon.h"

#include "gfx/DibImage.h"
#include "res/ResourceIds.h"
#include "util/Resources.h"

namespace tsukimado {

namespace {

bool LoadIcon(DibImage& image, int id, int key) {
    constexpr std::size_t kFileHeader = 14;
    ResourceBytes bytes = FindResource(ResourceKind::Icon, id);
    if (!bytes || bytes.size <= kFileHeader) return false;
    return image.CreateFromPackedDib(bytes.data + kFileHeader, bytes.size - kFileHeader, key) != 0;
}

}  // namespace

bool LoadAppIcon(DibImage& image) { return LoadIcon(image, kAppIconId, static_cast<int>(kAppIconTransparent)); }

std::vector<WindowIcon> LoadWindowIcons() {
    std::vector<WindowIcon> icons;
    for (int size : kWindowIconSizes) {
        DibImage image;
        if (!LoadIcon(image, kWindowIconBase + size, -1)) continue;
        WindowIcon icon = WindowIconFromBitmap(*image.GetSafeHandle());
        if (!icon.argb.empty()) icons.push_back(std::move(icon));
    }
    return icons;
}

}  // namespace tsukimado
