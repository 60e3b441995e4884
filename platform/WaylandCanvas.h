#pragma once
// The picture of a window under SDL's Wayland video. That driver has no
// software window surface (SDL would draw through OpenGL instead, some
// 100 MB and 30 threads for copying a few rectangles), so the window's own
// wl_surface is given shared-memory buffers of ours. Window thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/GdiTypes.h"

struct SDL_Window;
struct wl_display;
struct wl_surface;
struct wl_subsurface;

namespace tsukimado::sdl {

// Whether SDL's video is its Wayland driver.
bool OnWayland();

class WaylandCanvas {
public:
    // The canvas of a window of SDL's Wayland video; null on another driver.
    static std::unique_ptr<WaylandCanvas> For(SDL_Window* window);
    // A tooltip's or menu's: this SDL's Wayland popups break the connection
    // (their positioner lacks a size), so the picture is a surface of ours
    // above the owner's, placed in its coordinates, taking no input (the
    // owner gets the pointer over it). The SDL window is never shown.
    static std::unique_ptr<WaylandCanvas> OverlayFor(SDL_Window* window, SDL_Window* owner);
    ~WaylandCanvas();

    bool IsOverlay() const { return subsurface_ != nullptr; }
    // An overlay's place, at desktop (x, y) as SDL has its owner.
    void Place(int x, int y);
    void Hide();

    // The next buffer to draw into, width x height pixels (ARGB with the
    // alpha byte ignored). Adds to *rects, in picture pixels, what that
    // buffer lacks of the picture shown so far (everything for a new one).
    // False when the compositor holds every buffer still.
    bool Begin(int width, int height, std::vector<Rect>* rects, std::uint32_t** pixels, int* pitch);
    // Shows the buffer of Begin, rects (picture pixels, scale times larger
    // in the buffer) being what changed.
    void Commit(const std::vector<Rect>& rects, int scale);
    // What could not be drawn for want of a free buffer: every buffer owes
    // it, so the next draw brings it.
    void OweAll(const std::vector<Rect>& rects);

    struct Buffer;

private:
    WaylandCanvas(wl_display* display, wl_surface* surface);
    Buffer* FreeBuffer(int width, int height);

    wl_display* display_;
    wl_surface* surface_;
    // An overlay's own: the sub-surface role of surface_ on the owner's.
    wl_subsurface* subsurface_ = nullptr;
    wl_surface* parent_ = nullptr;
    SDL_Window* owner_ = nullptr;
    std::vector<std::unique_ptr<Buffer>> buffers_;
    Buffer* drawing_ = nullptr;
};

// Before SDL's video closes the display: what the canvases share on it.
void ReleaseWaylandGlobals();

}  // namespace tsukimado::sdl
