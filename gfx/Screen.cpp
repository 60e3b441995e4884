/*
 * Holds the screen's width, height and image pointer in three separate atomics; each load or store
 * is whole, but the size is not updated as a pair.
 */
#include "gfx/Screen.h"

#include <atomic>

namespace tsukimado {
namespace {
std::atomic<int> gWidth{1920};
std::atomic<int> gHeight{1080};
std::atomic<DibImage*> gImage{nullptr};
}  // namespace

void SetScreenSize(int width, int height) {
    gWidth.store(width > 0 ? width : 1);
    gHeight.store(height > 0 ? height : 1);
}
int ScreenWidth() { return gWidth.load(); }
int ScreenHeight() { return gHeight.load(); }
void SetScreenImage(DibImage* image) { gImage.store(image); }
DibImage* GetScreenImage() { return gImage.load(); }

}  // namespace tsukimado
