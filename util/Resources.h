#pragma once
// The store of resources built into the executable (bitmaps, cursors, the
// icon), found by kind and number. Empty until a table is registered.
#include <cstddef>

namespace tsukimado {

enum class ResourceKind { Bitmap, Cursor, Icon };

// The English twin of bitmap id is bitmap kEnglishTwinOffset + id; in the
// English edition FindResource gives the twin where there is one.
inline constexpr int kEnglishTwinOffset = 100000;

struct ResourceBytes {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    explicit operator bool() const { return data != nullptr; }
};

struct ResourceEntry {
    ResourceKind kind;
    int id;
    const unsigned char* data;
    std::size_t size;
};

// Adds a table (kept, not copied). Later tables hide earlier ones of the same kind and id.
void RegisterResources(const ResourceEntry* table, std::size_t count);
ResourceBytes FindResource(ResourceKind kind, int id);

}  // namespace tsukimado
