/*
 * Keeps a list of registered tables under one mutex and searches it linearly; results point into
 * the tables' data, so that data must stay alive.
 */
#include "util/Resources.h"

#include <mutex>
#include <utility>
#include <vector>

#include "util/Language.h"

namespace tsukimado {

namespace {

std::mutex g_mutex;
std::vector<std::pair<const ResourceEntry*, std::size_t>> g_tables;

// The caller must hold g_mutex. Walking the list backwards lets the newest table win.
ResourceBytes FindLocked(ResourceKind kind, int id) {
    for (auto it = g_tables.rbegin(); it != g_tables.rend(); ++it) {
        for (std::size_t i = 0; i < it->second; ++i) {
            const ResourceEntry& entry = it->first[i];
            if (entry.kind == kind && entry.id == id) return {entry.data, entry.size};
        }
    }
    return {};
}

}  // namespace

void RegisterResources(const ResourceEntry* table, std::size_t count) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_tables.emplace_back(table, count);
}

ResourceBytes FindResource(ResourceKind kind, int id) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Bitmap 12 is tried as 100012 first, then as 12; numbers already in the twin range are not
    // shifted again.
    if (kind == ResourceKind::Bitmap && EnglishEdition() && id >= 0 && id < kEnglishTwinOffset) {
        if (ResourceBytes twin = FindLocked(kind, kEnglishTwinOffset + id)) return twin;
    }
    return FindLocked(kind, id);
}

}  // namespace tsukimado
