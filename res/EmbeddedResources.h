#pragma once

namespace tsukimado {

// Publishes the bitmaps, cursors and icon built into this executable
// (idempotent; call once at start-up before the first resource lookup).
void RegisterEmbeddedResources();

}  // namespace tsukimado
