#include "platform/WaylandCanvas.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <string_view>

namespace tsukimado::sdl {

namespace {

// The compositor reads a buffer until a later one replaces it, and draws
// may come faster than it answers: a few buffers take turns.
constexpr std::size_t kMaxBuffers = 3;
// Rectangles a buffer lacks beyond this many become their bounding box.
constexpr std::size_t kMaxOwedRects = 8;

// The compositor's interfaces that the canvases use (buffers, the overlays'
// surfaces), bound on a queue of our own so that their events never wait
// for SDL's dispatch, nor SDL's for ours.
struct Globals {
    wl_display* display = nullptr;
    wl_event_queue* queue = nullptr;
    wl_shm* shm = nullptr;
    wl_compositor* compositor = nullptr;
    wl_subcompositor* subcompositor = nullptr;
};
Globals shared;  // window thread

void OnGlobal(void*, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
    const std::string_view id(interface);
    if (id == wl_shm_interface.name) {
        shared.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (id == wl_compositor_interface.name && version >= 4) {
        shared.compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    } else if (id == wl_subcompositor_interface.name) {
        shared.subcompositor =
            static_cast<wl_subcompositor*>(wl_registry_bind(registry, name, &wl_subcompositor_interface, 1));
    }
}
void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

bool BindGlobals(wl_display* display) {
    if (shared.display == display && shared.shm) return true;
    if (shared.display) return false;  // one display per run
    shared.display = display;
    shared.queue = wl_display_create_queue(display);
    if (!shared.queue) return false;
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    if (!wrapper) return false;
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), shared.queue);
    wl_registry* registry = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    if (!registry) return false;
    wl_registry_add_listener(registry, &kRegistryListener, nullptr);
    wl_display_roundtrip_queue(display, shared.queue);
    wl_registry_destroy(registry);
    return shared.shm != nullptr;
}

}  // namespace

struct WaylandCanvas::Buffer {
    wl_buffer* buffer = nullptr;
    void* memory = MAP_FAILED;
    std::size_t bytes = 0;
    int width = 0, height = 0;
    bool busy = false;  // the compositor may still read it
    bool whole_owed = true;
    std::vector<Rect> owed;

    ~Buffer() {
        if (buffer) wl_buffer_destroy(buffer);
        if (memory != MAP_FAILED) ::munmap(memory, bytes);
    }

    void Owe(const Rect& r) {
        if (whole_owed) return;
        owed.push_back(r);
        if (owed.size() > kMaxOwedRects) {
            Rect all;
            for (const Rect& o : owed) all = all.Union(o);
            owed.assign(1, all);
        }
    }
};

namespace {

void OnRelease(void* data, wl_buffer*) { static_cast<WaylandCanvas::Buffer*>(data)->busy = false; }
const wl_buffer_listener kBufferListener = {OnRelease};

std::unique_ptr<WaylandCanvas::Buffer> NewBuffer(int width, int height) {
    auto b = std::make_unique<WaylandCanvas::Buffer>();
    b->width = width;
    b->height = height;
    b->bytes = static_cast<std::size_t>(width) * height * 4;
    const int fd = ::memfd_create("tsukimado-window", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    if (::ftruncate(fd, static_cast<off_t>(b->bytes)) != 0) {
        ::close(fd);
        return nullptr;
    }
    b->memory = ::mmap(nullptr, b->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    wl_shm_pool* pool = b->memory == MAP_FAILED ? nullptr : wl_shm_create_pool(shared.shm, fd, static_cast<std::int32_t>(b->bytes));
    ::close(fd);
    if (!pool) return nullptr;
    b->buffer = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    if (!b->buffer) return nullptr;
    wl_buffer_add_listener(b->buffer, &kBufferListener, b.get());
    return b;
}

}  // namespace

bool OnWayland() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) == "wayland";
}

namespace {

bool WaylandInfo(SDL_Window* window, SDL_SysWMinfo* info) {
    SDL_VERSION(&info->version);
    return window && SDL_GetWindowWMInfo(window, info) && info->subsystem == SDL_SYSWM_WAYLAND &&
           BindGlobals(info->info.wl.display);
}

}  // namespace

std::unique_ptr<WaylandCanvas> WaylandCanvas::For(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!WaylandInfo(window, &info)) return nullptr;
    return std::unique_ptr<WaylandCanvas>(new WaylandCanvas(info.info.wl.display, info.info.wl.surface));
}

std::unique_ptr<WaylandCanvas> WaylandCanvas::OverlayFor(SDL_Window* window, SDL_Window* owner) {
    SDL_SysWMinfo info, owner_info;
    if (!WaylandInfo(window, &info) || !WaylandInfo(owner, &owner_info)) return nullptr;
    if (!shared.compositor || !shared.subcompositor) return nullptr;
    wl_surface* surface = wl_compositor_create_surface(shared.compositor);
    if (!surface) return nullptr;
    std::unique_ptr<WaylandCanvas> canvas(new WaylandCanvas(info.info.wl.display, surface));
    canvas->parent_ = owner_info.info.wl.surface;
    canvas->owner_ = owner;
    canvas->subsurface_ = wl_subcompositor_get_subsurface(shared.subcompositor, surface, canvas->parent_);
    if (!canvas->subsurface_) return nullptr;
    // Its own commits show at once, not with the owner's next one.
    wl_subsurface_set_desync(canvas->subsurface_);
    if (wl_region* none = wl_compositor_create_region(shared.compositor)) {
        wl_surface_set_input_region(surface, none);
        wl_region_destroy(none);
    }
    return canvas;
}

WaylandCanvas::WaylandCanvas(wl_display* display, wl_surface* surface) : display_(display), surface_(surface) {}

WaylandCanvas::~WaylandCanvas() {
    buffers_.clear();
    if (subsurface_) {
        wl_subsurface_destroy(subsurface_);
        wl_surface_destroy(surface_);
    }
    wl_display_flush(display_);
}

void WaylandCanvas::Place(int x, int y) {
    if (!subsurface_) return;
    int owner_x = 0, owner_y = 0;
    SDL_GetWindowPosition(owner_, &owner_x, &owner_y);
    wl_subsurface_set_position(subsurface_, x - owner_x, y - owner_y);
    // A sub-surface moves with its parent's next commit.
    wl_surface_commit(parent_);
    wl_display_flush(display_);
}

void WaylandCanvas::Hide() {
    if (!subsurface_) return;
    wl_surface_attach(surface_, nullptr, 0, 0);
    wl_surface_commit(surface_);
    wl_display_flush(display_);
}

WaylandCanvas::Buffer* WaylandCanvas::FreeBuffer(int width, int height) {
    // Releases that came in since SDL last read the connection.
    wl_display_dispatch_queue_pending(display_, shared.queue);
    std::erase_if(buffers_, [&](const std::unique_ptr<Buffer>& b) {
        return !b->busy && (b->width != width || b->height != height);
    });
    for (auto& b : buffers_)
        if (!b->busy) return b.get();
    if (buffers_.size() < kMaxBuffers) {
        if (auto b = NewBuffer(width, height)) {
            buffers_.push_back(std::move(b));
            return buffers_.back().get();
        }
        return nullptr;
    }
    // Every one is held: ask the compositor where it stands.
    wl_display_roundtrip_queue(display_, shared.queue);
    for (auto& b : buffers_)
        if (!b->busy && b->width == width && b->height == height) return b.get();
    return nullptr;
}

bool WaylandCanvas::Begin(int width, int height, std::vector<Rect>* rects, std::uint32_t** pixels, int* pitch) {
    drawing_ = width > 0 && height > 0 ? FreeBuffer(width, height) : nullptr;
    if (!drawing_) return false;
    if (drawing_->whole_owed) rects->push_back({0, 0, width, height});
    else rects->insert(rects->end(), drawing_->owed.begin(), drawing_->owed.end());
    *pixels = static_cast<std::uint32_t*>(drawing_->memory);
    *pitch = width;
    return true;
}

void WaylandCanvas::Commit(const std::vector<Rect>& rects, int scale) {
    Buffer* b = drawing_;
    drawing_ = nullptr;
    if (!b) return;
    b->whole_owed = false;
    b->owed.clear();
    for (auto& other : buffers_) {
        if (other.get() == b) continue;
        for (const Rect& r : rects) other->Owe(r);
    }
    wl_surface_attach(surface_, b->buffer, 0, 0);
    const bool buffer_damage = wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface_)) >= 4;
    for (const Rect& r : rects) {
        const int x = r.left * scale, y = r.top * scale, w = r.Width() * scale, h = r.Height() * scale;
        if (buffer_damage) wl_surface_damage_buffer(surface_, x, y, w, h);
        else wl_surface_damage(surface_, x, y, w, h);
    }
    wl_surface_commit(surface_);
    b->busy = true;
    wl_display_flush(display_);
}

void WaylandCanvas::OweAll(const std::vector<Rect>& rects) {
    for (auto& b : buffers_)
        for (const Rect& r : rects) b->Owe(r);
}

void ReleaseWaylandGlobals() {
    if (shared.subcompositor) wl_subcompositor_destroy(shared.subcompositor);
    if (shared.compositor) wl_compositor_destroy(shared.compositor);
    if (shared.shm) wl_shm_destroy(shared.shm);
    if (shared.queue) wl_event_queue_destroy(shared.queue);
    shared = {};
}

}  // namespace tsukimado::sdl
