#include "app/AppIcon.h"

#include "gfx/DibImage.h"
#include "res/ResourceIds.h"
#include "util/Resources.h"

namespace tsukimado {

bool LoadAppIcon(DibImage& image) {
    constexpr std::size_t kFileHeader = 14;
    ResourceBytes bytes = FindResource(ResourceKind::Icon, kAppIconId);
    if (!bytes || bytes.size <= kFileHeader) return false;
    return image.CreateFromPackedDib(bytes.data + kFileHeader, bytes.size - kFileHeader,
                                     static_cast<int>(kAppIconTransparent)) != 0;
}

}  // namespace tsukimado
