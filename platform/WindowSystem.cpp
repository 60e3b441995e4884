#include "platform/WindowSystem.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gfx/Screen.h"
#include "platform/Cursor.h"
#include "platform/Gamepads.h"
#include "platform/X11Errors.h"
#include "util/Clock.h"

namespace tsukimado {

namespace {

// Rounds towards minus infinity, where plain division rounds towards zero. With b = 2, a = -1
// gives -((1 + 1) / 2) = -1, so a pixel just left of the origin does not fall into cell 0. b must
// be positive.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Both coordinates fit in one 64-bit value, so an atomic can publish a point without x and y
// coming from different moves. The cast through uint32_t matters for negative y: without it sign
// extension would overwrite x in the upper half.
std::uint64_t PackPoint(Point p) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32) | static_cast<std::uint32_t>(p.y);
}
Point UnpackPoint(std::uint64_t v) {
    return {static_cast<int>(static_cast<std::uint32_t>(v >> 32)), static_cast<int>(static_cast<std::uint32_t>(v))};
}

// The comparisons include equality, so rectangles that merely share an edge count as touching and
// get merged. (0,0,10,10) and (10,0,20,10) become one strip.
bool Touches(const Rect& a, const Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Few rectangles are kept apart; beyond that they are merged into one, which
// costs a larger copy but never an unbounded list.
constexpr std::size_t kMaxDamageRects = 8;

}  // namespace

// --- FrontBuffer -------------------------------------------------------------

bool PictureBuffer::Create(int width, int height, bool keepPixels, bool keepScreen, int scale) {
    if (width <= 0 || height <= 0) return false;
    if (!keepPixels) return true;
    if (!image.Create(32, width, height, -1)) return false;
    if (keepScreen) {
        screen_width = width * scale;
        screen.assign(static_cast<std::size_t>(screen_width) * static_cast<std::size_t>(height * scale), 0);
    }
    return true;
}

// Adds an area to present, from whichever thread drew it. The damage lock is released before Wake,
// which may take the window system's own mutex.
void PictureBuffer::AddDamage(const Rect& rect) {
    if (rect.IsEmpty()) return;
    {
        std::lock_guard<std::mutex> lock(damage_mutex);
        bool merged = false;
        // Only the first touching entry grows. It may then overlap a later entry, which costs some
        // double copying but loses no damage.
        for (Rect& r : damage) {
            if (Touches(r, rect)) {
                r = r.Union(rect);
                merged = true;
                break;
            }
        }
        if (!merged) damage.push_back(rect);
        // The ninth separate rectangle collapses the list to a single bounding box, so later
        // additions start again from one entry.
        if (damage.size() > kMaxDamageRects) {
            Rect all;
            for (const Rect& r : damage) all = all.Union(r);
            damage.assign(1, all);
        }
    }
    WindowSystem::Get().Wake();
}

// Swapping empties the list under the lock, so damage added while the caller is still presenting
// goes into the next round instead of being lost.
std::vector<Rect> PictureBuffer::TakeDamage() {
    std::lock_guard<std::mutex> lock(damage_mutex);
    std::vector<Rect> out;
    out.swap(damage);
    return out;
}

namespace {

// One row of w pixels, each written `scale` times (scale >= 2).
void WidenRow(const std::uint32_t* src, int w, int scale, std::uint32_t* out) {
    int x = 0;
#if defined(__SSE2__)
    if (scale == 2) {
        // Four pixels become eight: each pair of lanes one pixel.
        for (; x + 4 <= w; x += 4, out += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi32(v, v));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi32(v, v));
        }
    } else if (scale == 3) {
        // Four pixels become twelve: three stores of lanes picked from them.
        for (; x + 4 <= w; x += 4, out += 12) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 0, 0)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 2, 1, 1)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 3, 2)));
        }
    } else if (scale == 4) {
        for (; x + 4 <= w; x += 4, out += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 0, 0, 0)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 1, 1, 1)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 2, 2, 2)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 3, 3)));
        }
    } else {
        // Each pixel in four-pixel stores, the next pixel's first store
        // overwriting what one reaches past its own (so the last pixel,
        // which has no room beyond it, is left to the plain loop).
        for (; x + 1 < w; ++x, out += scale) {
            const __m128i v = _mm_set1_epi32(static_cast<int>(src[x]));
            for (int k = 0; k < scale; k += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), v);
        }
    }
#endif
    for (; x < w; ++x)
        for (int k = 0; k < scale; ++k) *out++ = src[x];
}

}  // namespace

void CopyScaled(const Bitmap& source, const Rect& rect, std::uint32_t* target, int pitch, int scale, int dest_x,
                int dest_y) {
    Rect r = rect.Intersect(source.Bounds());
    if (r.IsEmpty()) return;
    dest_x += (r.left - rect.left) * scale;
    dest_y += (r.top - rect.top) * scale;
    const int w = r.Width();
    const std::size_t row_bytes = static_cast<std::size_t>(w) * scale * 4;
    for (int y = r.top; y < r.bottom; ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(source.Row(y)) + r.left;
        std::uint32_t* dst = target + static_cast<std::ptrdiff_t>(dest_y + (y - r.top) * scale) * pitch + dest_x;
        if (scale == 1) {
            std::memcpy(dst, src, static_cast<std::size_t>(w) * 4);
            continue;
        }
        WidenRow(src, w, scale, dst);
        for (int k = 1; k < scale; ++k) std::memcpy(dst + static_cast<std::ptrdiff_t>(k) * pitch, dst, row_bytes);
    }
}

// --- WindowSystem --------------------------------------------------------------

WindowSystem& WindowSystem::Get() {
    static WindowSystem* system = new WindowSystem;  // outlives every window
    return *system;
}

bool WindowSystem::Init(const PlatformOptions& options) {
    if (Running()) return false;
    headless_ = options.backend == PlatformBackend::Headless;
    headless_screen_ = options.headless_screen;
    headless_pixels_ = options.headless_pixels;
    scale_ = std::clamp(options.scale, 1, 8);
    window_thread_ = std::this_thread::get_id();
    error_.clear();
    if (!headless_) {
        if (!sdl::Init(&wake_event_, &error_)) return false;
        Size display = sdl::DisplaySize();
        if (display.cx > 0 && display.cy > 0) SetScreenSize(display.cx / scale_, display.cy / scale_);
    }
    wake_pending_ = false;
    pointer_ = 0;
    have_last_read_ = false;
    cursor_ = nullptr;
    drag_window_ = 0;
    drag_count_ = 0;
    capture = 0;
    app_focused_ = true;
    ever_focused_ = false;
    gamepads_started_ = false;
    running_.store(true, std::memory_order_release);
    return true;
}

// Refused while any window exists, because their buffers and desktop positions were made for the
// old scale.
bool WindowSystem::SetScale(int scale) {
    if (!Running() || !windows_.empty()) return false;
    scale_ = std::clamp(scale, 1, 8);
    if (!headless_) {
        Size display = sdl::DisplaySize();
        if (display.cx > 0 && display.cy > 0) SetScreenSize(display.cx / scale_, display.cy / scale_);
    }
    return true;
}

// Both loops end only because destroying a window takes it out of tops_ and windows_ through
// Unregister. running_ stays true until they finish, so code run by Destroy still finds a working
// system.
void WindowSystem::Shutdown() {
    if (!Running()) return;
    // Destroy what is left, tops first (which takes their children along).
    while (!tops_.empty()) tops_.back()->Destroy();
    while (!windows_.empty()) windows_.begin()->second->Destroy();
    // From here on Enqueue, Invalidate and SetTimer turn new work away, and the clearing below
    // drops what was already waiting.
    running_.store(false, std::memory_order_release);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.clear();
        timers_.clear();
        invalid_.clear();
    }
    filter_ = nullptr;
    focus_hook_ = nullptr;
    if (!headless_) sdl::Quit();
}

bool WindowSystem::OnWindowThread() const { return Running() && std::this_thread::get_id() == window_thread_; }

// Ids only grow, so a child registered after its parent has the larger id; PaintInvalid depends on
// that order. A new top-level window starts at the front of tops_, which is the top of the
// stacking order.
std::uint32_t WindowSystem::Register(Window* window) {
    std::uint32_t id = next_id_++;
    windows_[id] = window;
    if (!window->parent_) tops_.insert(tops_.begin(), window);
    return id;
}

// Removes every reference by id or pointer kept here, so the window must still hold its id. Queued
// items stay where they are: DrainQueue looks up their id, finds nothing and drops them.
void WindowSystem::Unregister(Window* window) {
    std::uint32_t id = window->id_.load();
    windows_.erase(id);
    if (capture == id) capture = 0;
    tops_.erase(std::remove(tops_.begin(), tops_.end(), window), tops_.end());
    std::lock_guard<std::mutex> lock(mutex_);
    invalid_.erase(id);
    for (auto it = timers_.begin(); it != timers_.end();) {
        it = it->first.first == id ? timers_.erase(it) : std::next(it);
    }
    if (drag_window_ == id) drag_window_ = 0;
}

Window* WindowSystem::Find(std::uint32_t id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second;
}

// The front of tops_ is the uppermost window. Hit tests walk from the front, so this decides who
// gets the pointer where windows overlap. Child windows are not in the list and are ignored.
void WindowSystem::RaiseTop(Window* top) {
    auto it = std::find(tops_.begin(), tops_.end(), top);
    if (it == tops_.end()) return;
    tops_.erase(it);
    tops_.insert(tops_.begin(), top);
}

// Ends the wait of the window thread, or keeps its next wait from starting. Must not be called
// with mutex_ held, since the headless path locks it.
void WindowSystem::Wake() {
    if (!Running()) return;
    if (!headless_) {
        // The exchange lets one wake event stand for many calls: after the first, the others see
        // true and push nothing until Pump clears the flag.
        if (!wake_pending_.exchange(true)) sdl::PushWake(wake_event_);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        headless_wake_ = true;
    }
    wake_cv_.notify_one();
}

// The inner scope releases mutex_ before Wake, which locks it again when headless; a std::mutex
// cannot be locked twice by one thread.
void WindowSystem::Enqueue(Item&& item) {
    if (!Running()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(item));
    }
    Wake();
}

// Queues the message and returns at once. It is delivered in queue order by DrainQueue on the
// window thread, or dropped if the window is gone by then. Id 0 means no window.
void WindowSystem::PostMessage(std::uint32_t window, int message, std::intptr_t wparam, std::intptr_t lparam) {
    if (!window) return;
    Item item;
    item.kind = Item::Message;
    item.window = window;
    item.message = message;
    item.wparam = wparam;
    item.lparam = lparam;
    Enqueue(std::move(item));
}

// The window id ties the task to a lifetime: the task runs only if that window still exists when
// its turn comes, so one that captures the window does not run after it was unregistered.
void WindowSystem::PostTask(std::uint32_t window, std::function<void()> task) {
    if (!window || !task) return;
    Item item;
    item.kind = Item::Task;
    item.window = window;
    item.task = std::move(task);
    Enqueue(std::move(item));
}

void WindowSystem::PostInput(const RawInput& input) {
    Item item;
    item.kind = Item::Input;
    item.input = input;
    Enqueue(std::move(item));
}

// Starts a timer, or restarts the one with the same window and id, counting from now. Periods
// under 10 ms are raised to 10.
void WindowSystem::SetTimer(std::uint32_t window, int id, int period_ms) {
    if (!window || !Running()) return;
    period_ms = std::max(period_ms, 10);
    std::int64_t now = CurrentClock().NowMs();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Timer& timer = timers_[{window, id}];
        timer.period = period_ms;
        timer.due = now + period_ms;
        // A fresh generation marks a restart, so a tick that FireTimers collected for the earlier
        // setting is recognised as stale and skipped.
        timer.generation = ++timer_generation_;
    }
    Wake();  // the window thread may be waiting for a later deadline
}

// Also stops a tick already collected in the current round, since FireTimers looks the timer up
// again before each call.
void WindowSystem::KillTimer(std::uint32_t window, int id) {
    std::lock_guard<std::mutex> lock(mutex_);
    timers_.erase({window, id});
}

void WindowSystem::KillTimers(std::uint32_t window) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = timers_.begin(); it != timers_.end();) {
        it = it->first.first == window ? timers_.erase(it) : std::next(it);
    }
}

// Keeps one bounding box per window until it is painted. (0,0,10,10) followed by (50,50,60,60)
// leaves (0,0,60,60), so the space between them is repainted too.
void WindowSystem::Invalidate(std::uint32_t window, const Rect& client) {
    if (!window || client.IsEmpty() || !Running()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Rect& r = invalid_[window];
        r = r.Union(client);
    }
    Wake();
}

// Takes effect at once on the window thread. Other threads queue the move, because it walks the
// window list and calls window handlers.
void WindowSystem::RequestPointerMove(Point screen) {
    if (OnWindowThread()) {
        MovePointerNow(screen);
        return;
    }
    // Published before the item is handled, so a thread that sets the position and reads it
    // straight back gets the new value.
    pointer_.store(PackPoint(screen));
    Item item;
    item.kind = Item::PointerMove;
    item.point = screen;
    Enqueue(std::move(item));
}

Point WindowSystem::CursorPos() {
    // Inside our windows every move reaches us, so the cached position is
    // exact (also right after a warp, which the display reports late);
    // outside them, ask the display, if it tells (else the last position
    // seen stays).
    Point desktop;
    if (!headless_ && OnWindowThread() && !sdl::PointerInOurWindow() && sdl::GlobalMouse(&desktop)) {
        Point screen{FloorDiv(desktop.x, scale_), FloorDiv(desktop.y, scale_)};
        for (Window* top : tops_) {
            if (!top->visible_ || top->minimized_) continue;
            Rect r = top->WindowRect();
            Rect d{top->desktop_pos_.x, top->desktop_pos_.y, top->desktop_pos_.x + r.Width() * scale_,
                   top->desktop_pos_.y + r.Height() * scale_};
            if (d.Contains(desktop.x, desktop.y)) {
                screen = {r.left + (desktop.x - d.left) / scale_, r.top + (desktop.y - d.top) / scale_};
                break;
            }
        }
        last_read_screen_ = screen;
        last_read_desktop_ = desktop;
        have_last_read_ = true;
        pointer_.store(PackPoint(screen));
        return screen;
    }
    return UnpackPoint(pointer_.load());
}

// Moves the pointer to a logical screen position and lets the window there react as if the mouse
// had moved. Runs on the window thread only.
void WindowSystem::MovePointerNow(Point screen) {
    Window* top = nullptr;
    for (Window* t : tops_) {
        if (t->visible_ && !t->minimized_ && t->WindowRect().Contains(screen.x, screen.y)) {
            top = t;
            break;
        }
    }
    Point offset;  // window pixels of the pointer in top
    Point desktop{screen.x * scale_, screen.y * scale_};
    if (top) {
        Rect r = top->WindowRect();
        // Converts through the window's real desktop position. For a window at logical x 40 and
        // desktop x 81, scale 2, screen x 43 gives offset 6 and desktop x 87, not 86.
        offset = {(screen.x - r.left) * scale_, (screen.y - r.top) * scale_};
        desktop = {top->desktop_pos_.x + offset.x, top->desktop_pos_.y + offset.y};
    }
    // Setting the position just read asks for a fresh move and cursor there,
    // not for a warp: the pointer may have moved on since, its motion still
    // queued, and warping it back would undo the player's move (a click
    // meant for the close button then lands where the pointer was before).
    const bool stay = have_last_read_ && screen == last_read_screen_;
    if (stay) {
        // Restores the part lost to rounding. If desktop x 87 was read as a screen x that converts
        // back to 86, the offset grows by 1, so the synthetic move names the pixel really under
        // the pointer.
        if (top) offset = {offset.x + (last_read_desktop_.x - desktop.x), offset.y + (last_read_desktop_.y - desktop.y)};
        desktop = last_read_desktop_;
    }
    pointer_.store(PackPoint(screen));
    if (!headless_ && !stay) sdl::WarpMouse(desktop.x, desktop.y);
    if (top) {
        // Handled directly instead of waiting for a motion event, which neither a headless run nor
        // the stay case would cause here. Hover state and cursor shape are thus up to date on
        // return.
        RawInput move;
        move.type = RawInput::Motion;
        move.window = top->id_.load();
        move.x = offset.x;
        move.y = offset.y;
        HandleInput(move);
    }
}

// Handles the items that were queued on entry, in order, and tells whether there were any. mutex_
// is held only to take an item out, so handlers are free to post more.
bool WindowSystem::DrainQueue() {
    // One item at a time: a handler may run a nested loop (a modal dialog, a
    // menu), which must see the items queued behind the one it came from.
    // Items queued while draining wait for the next round.
    std::size_t count;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        count = queue_.size();
    }
    std::size_t handled = 0;
    for (; handled < count && Running(); ++handled) {
        Item item;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // A nested loop inside a handler may already have consumed items that were part of
            // count.
            if (queue_.empty()) break;
            item = std::move(queue_.front());
            queue_.pop_front();
        }
        switch (item.kind) {
        case Item::Input:
            HandleInput(item.input);
            break;
        case Item::PointerMove:
            MovePointerNow(item.point);
            break;
        case Item::Task:
            if (Find(item.window)) item.task();
            break;
        case Item::Message: {
            Window* w = Find(item.window);
            if (!w) break;
            if (item.message == WM_CLOSE) w->OnClose();
            else if (item.message == WM_SYSCOMMAND) w->OnSysCommand(static_cast<int>(item.wparam), item.lparam);
            else w->OnMessage(item.message, item.wparam, item.lparam);
            break;
        }
        }
    }
    return handled > 0;
}

// Works in two passes: due timers are collected and rearmed under the lock, then called without
// it, because OnTimer may set or kill timers and those calls lock mutex_.
bool WindowSystem::FireTimers() {
    std::int64_t now = CurrentClock().NowMs();
    std::vector<std::pair<std::pair<std::uint32_t, int>, std::uint64_t>> due;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [key, timer] : timers_) {
            // With a period of 100, a timer due at 1000 and looked at when now is 1350 ticks once
            // and is next due at 1450. Rearming before the call also keeps a nested loop in the
            // handler from firing the same tick again.
            if (timer.due <= now) {
                due.push_back({key, timer.generation});
                // One tick however late: ticks do not pile up.
                timer.due = now + timer.period;
            }
        }
    }
    for (auto& [key, generation] : due) {
        {
            // A handler earlier in this round may have killed or restarted it.
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = timers_.find(key);
            if (it == timers_.end() || it->second.generation != generation) continue;
        }
        if (Window* w = Find(key.first)) w->OnTimer(key.second);
    }
    return !due.empty();
}

// Moves the invalid areas of visible windows into a local map, then paints from it without the
// lock. Areas invalidated by a paint handler go into invalid_ and wait for the next round, so
// painting cannot loop on itself.
bool WindowSystem::PaintInvalid() {
    std::map<std::uint32_t, Rect> work;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = invalid_.begin(); it != invalid_.end();) {
            Window* w = Find(it->first);
            if (!w) {
                it = invalid_.erase(it);
            } else if (w->IsVisible()) {
                work[it->first] = it->second;
                it = invalid_.erase(it);
            } else {
                ++it;  // painted once shown
            }
        }
    }
    if (work.empty()) return false;
    // Ascending ids: a parent is painted before its children, and the area
    // it painted is passed on to the children it covers.
    while (!work.empty()) {
        auto it = work.begin();
        Window* w = Find(it->first);
        Rect area = it->second;
        work.erase(it);
        if (!w) continue;
        area = area.Intersect(w->ClientRect());
        if (area.IsEmpty()) continue;
        // Painting the parent overwrites the pixels of its visible children, so each covered part
        // is added to the child's own work. Parent area (0,0,100,100) over a child at
        // (20,30,60,70) adds (0,0,40,40) in the child's coordinates.
        for (Window* child : w->children_) {
            if (!child->visible_) continue;
            Rect cr = child->RectInParent();
            Rect part = area.Intersect(cr);
            if (part.IsEmpty()) continue;
            Rect& slot = work[child->id_.load()];
            slot = slot.Union(part.Offset(-cr.left, -cr.top));
        }
        std::unique_ptr<CDC> dc = w->GetDC();
        if (!dc) continue;
        int ox = 0, oy = 0;
        w->AbsoluteOffset(&ox, &oy);
        // The clip is set with the window's offset added, while the fill and OnPaint go on using
        // client coordinates. Intersecting with the existing clip box keeps the painting within
        // what the DC already allowed.
        Rect box;
        dc->GetClipBox(&box);
        dc->SetClipRect(area.Intersect(box).Offset(ox, oy));
        // Filled before OnPaint, so the handler draws on top of it. CLR_INVALID means the window
        // has no background and must cover the area itself.
        if (w->background_ != CLR_INVALID) dc->FillSolidRect(area, w->background_);
        w->OnPaint(*dc, area);
    }
    return true;
}

bool WindowSystem::PresentAll() {
    bool any = false;
    for (Window* top : std::vector<Window*>(tops_)) {
        std::shared_ptr<PictureBuffer> front;
        {
            std::lock_guard<std::mutex> lock(top->geometry_mutex_);
            front = top->front_;
        }
        if (!front) continue;
        std::vector<Rect> rects = front->TakeDamage();
        if (rects.empty()) continue;
        any = true;
        if (!top->visible_) continue;  // shown whole when it is shown
        if (headless_) {
            if (front->screen.empty()) continue;
            ImageLockGuard guard(front->lock);
            for (const Rect& r : rects) {
                CopyScaled(*front->Pixels(), r, front->screen.data(), front->screen_width, scale_,
                           r.left * scale_, r.top * scale_);
            }
        } else if (top->native_) {
            sdl::Present(top->native_, *front, rects, scale_, false);
        }
    }
    return any;
}

// Returns -1 with no timers and 0 when one is overdue, so callers must test the sign before using
// the result as a wait.
std::int64_t WindowSystem::MsUntilDue() {
    std::int64_t now = CurrentClock().NowMs();
    std::int64_t best = -1;
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [key, timer] : timers_) {
        std::int64_t d = std::max<std::int64_t>(0, timer.due - now);
        if (best < 0 || d < best) best = d;
    }
    return best;
}

bool WindowSystem::WorkDue() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!queue_.empty() || !invalid_.empty()) return true;
    }
    return TimerDue();
}

// Tells Pump whether it may sleep. mutex_ is released before the end because MsUntilDue locks it
// itself.
bool WindowSystem::SomethingPending() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!queue_.empty()) return true;
        // Areas of hidden windows do not count: PaintInvalid leaves them in place, so counting
        // them would keep Pump from ever waiting.
        for (auto& [id, r] : invalid_) {
            Window* w = Find(id);
            if (w && w->IsVisible()) return true;
        }
    }
    // Takes geometry_mutex_ before damage_mutex, the same order as the Expose case in HandleInput;
    // reversing it in one place could deadlock.
    for (Window* top : tops_) {
        std::lock_guard<std::mutex> lock(top->geometry_mutex_);
        if (!top->front_) continue;
        std::lock_guard<std::mutex> damage(top->front_->damage_mutex);
        if (!top->front_->damage.empty()) return true;
    }
    return MsUntilDue() == 0;
}

// The predicate is checked before sleeping, so a wake-up that came before this call ends it at
// once.
void WindowSystem::WaitHeadless(int ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_cv_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return headless_wake_ || !queue_.empty(); });
    headless_wake_ = false;
}

bool WindowSystem::Pump(int wait_ms) {
    if (!OnWindowThread()) return false;
    // Cleared before the look at what is pending: a change made after the
    // look then finds the flag clear and pushes a wake-up, which ends the
    // wait below; cleared after it, that change would sleep until the
    // wait's end.
    if (!headless_) {
        wake_pending_.store(false);
        std::atomic_thread_fence(std::memory_order_seq_cst);
    }
    int wait = 0;
    if (wait_ms > 0 && !SomethingPending()) {
        std::int64_t due = MsUntilDue();
        wait = (due >= 0 && due < wait_ms) ? static_cast<int>(due) : wait_ms;
    }
    bool handled = false;
    if (!headless_) {
        handled |= sdl::PumpEvents(wait, wake_event_);
    } else {
        if (wait > 0) WaitHeadless(wait);
        std::lock_guard<std::mutex> lock(mutex_);
        headless_wake_ = false;
    }
    if (!Running()) return handled;
    handled |= DrainQueue();
    if (!Running()) return handled;
    handled |= FireTimers();
    handled |= PaintInvalid();
    handled |= PresentAll();
    // After the whole round: the focus passing between two of our windows
    // is no loss of it.
    NoteFocus();
    StartGamepadsAfterFirstFrame();
    return handled;
}

// --- Input ---------------------------------------------------------------------

void WindowSystem::HandleInput(const RawInput& input) {
    // The filter sees all input first, including events for windows that no longer exist, and
    // returning true swallows the event.
    if (filter_) {
        auto filter = filter_;  // the filter may remove itself
        if (filter(input)) return;
    }
    Window* top = Find(input.window);
    if (!top || top->parent_) return;
    switch (input.type) {
    case RawInput::Motion:
    case RawInput::ButtonDown:
    case RawInput::ButtonUp:
        HandleMouse(top, input);
        break;
    case RawInput::Key:
        // A disabled window, such as one behind a modal dialog, gets neither keys nor the close
        // and menu shortcuts.
        if (!top->enabled_) break;
        if ((input.modifiers & kModAlt) && input.key == kKeyF4) {
            // Without a window manager X11 delivers Alt+F4 to us as a key.
            top->OnClose();
        } else if ((input.modifiers & kModAlt) && input.key == kKeySpace) {
            Rect r = top->WindowRect();
            top->OnSystemMenu({r.left, r.top});
        } else {
            top->OnKeyDown(input.key, input.modifiers);
        }
        break;
    case RawInput::Activate:
    case RawInput::Deactivate:
        if (top->kind_ != WindowKind::Normal) {
            // Tooltips and menus never hold the focus (without a window
            // manager SDL gives it to every window it shows): back to the owner.
            if (input.type == RawInput::Activate && top->owner_ && top->owner_->native_) {
                sdl::FocusWindow(top->owner_->native_);
            }
            break;
        }
        // Only notes the state of this window. Whether the application as a whole gained or lost
        // focus is settled by NoteFocus at the end of the round.
        top->active_ = input.type == RawInput::Activate;
        top->OnNcActivate(top->active_);
        break;
    case RawInput::Close:
        if (top->enabled_) top->OnClose();
        break;
    case RawInput::Expose: {
        // Asks for a repaint, while the full-size damage below presents the pixels already in the
        // buffer, so the exposed window is refilled without depending on new drawing.
        top->Invalidate();
        std::lock_guard<std::mutex> lock(top->geometry_mutex_);
        if (top->front_) top->front_->AddDamage({0, 0, top->front_->Width(), top->front_->Height()});
        break;
    }
    case RawInput::Minimized:
        top->minimized_ = true;
        break;
    case RawInput::Restored:
        top->minimized_ = false;
        break;
    case RawInput::Moved: {
        // Keeps the exact desktop pixel, as the logical rectangle only holds the rounded position:
        // x 101 at scale 2 moves its left edge to 50. The size does not change.
        top->desktop_pos_ = {input.x, input.y};
        std::lock_guard<std::mutex> lock(top->geometry_mutex_);
        Rect& r = top->rect_;
        r = r.Offset(FloorDiv(input.x, scale_) - r.left, FloorDiv(input.y, scale_) - r.top);
        break;
    }
    }
}

// Controllers are a second way to play, not needed for the first frame:
// their start (a look at every input device) waits until a window shows.
void WindowSystem::StartGamepadsAfterFirstFrame() {
    if (headless_ || gamepads_started_) return;
    for (Window* top : tops_) {
        if (top->kind_ != WindowKind::Normal || !top->visible_) continue;
        gamepads_started_ = true;
        sdl::StartGamepads(wake_event_);
        return;
    }
}

void WindowSystem::NoteFocus() {
    bool focused = false;
    for (Window* top : tops_) focused |= top->kind_ == WindowKind::Normal && top->active_;
    // Until one of our windows has had the focus, nothing has been lost.
    ever_focused_ |= focused;
    if (!ever_focused_ || focused == app_focused_) return;
    app_focused_ = focused;
    if (!headless_) sdl::GamepadsFocused(focused);
    if (focus_hook_) focus_hook_(focused);
}

// Descends from top to the innermost visible child under the point and gives the point in that
// child's coordinates. If no child contains it, top is returned with the point unchanged.
Window* WindowSystem::DeepestAt(Window* top, Point client, Point* local) {
    Window* w = top;
    for (bool found = true; found;) {
        found = false;
        // Children are searched last to first, because later ones lie above earlier ones where
        // they overlap.
        for (auto it = w->children_.rbegin(); it != w->children_.rend(); ++it) {
            Window* child = *it;
            Rect r = child->RectInParent();
            if (child->visible_ && r.Contains(client.x, client.y)) {
                client = {client.x - r.left, client.y - r.top};
                w = child;
                found = true;
                break;
            }
        }
    }
    *local = client;
    return w;
}

// Takes window pixels at display scale and answers with the hit code of the innermost window
// there, without sending any mouse message.
int WindowSystem::HitTestTop(Window* top, int window_x, int window_y) {
    Point client{FloorDiv(window_x, scale_), FloorDiv(window_y, scale_)};
    Rect r = top->WindowRect();
    Point local;
    Window* target = DeepestAt(top, client, &local);
    return target->OnNcHitTest({r.left + client.x, r.top + client.y});
}

// Converts the event to logical coordinates, records the pointer, then picks a receiver: a running
// drag first, then the capturing window, then the window under the pointer.
void WindowSystem::HandleMouse(Window* top, const RawInput& input) {
    Point client{FloorDiv(input.x, scale_), FloorDiv(input.y, scale_)};
    Rect wr = top->WindowRect();
    Point screen{wr.left + client.x, wr.top + client.y};
    pointer_.store(PackPoint(screen));
    last_read_screen_ = screen;
    last_read_desktop_ = {top->desktop_pos_.x + input.x, top->desktop_pos_.y + input.y};
    have_last_read_ = true;

    if (drag_window_ && drag_window_ == input.window) {
        if (input.type == RawInput::Motion) {
            // The window is placed from where the drag began, not step by step, so no error builds
            // up. Grabbed at (110,55) with origin (100,50), a pointer at (130,60) puts the origin
            // at (120,55).
            top->Move(drag_start_origin_.x + screen.x - drag_start_pointer_.x,
                      drag_start_origin_.y + screen.y - drag_start_pointer_.y);
            wr = top->WindowRect();
            pointer_.store(PackPoint(screen));
        } else if (input.type == RawInput::ButtonUp) {
            drag_window_ = 0;
        }
        return;
    }

    Point local;
    Window* target = DeepestAt(top, client, &local);
    int hit = target->OnNcHitTest(screen);
    // A capturing window receives the event even with the pointer outside it, always as a client
    // hit, but only while the event belongs to its own top-level window.
    if (Window* held = Find(capture); held && held->TopLevel() == top) {
        target = held;
        local = held->ScreenToClient(screen);
        hit = HTCLIENT;
    }
    if (!top->enabled_) {
        if (input.type == RawInput::Motion) SetCursor(nullptr);
        // The loop below walks a copy of tops_, since bringing a window to the front reorders the
        // list.
        if (input.type == RawInput::ButtonDown) {
            // A click on a window that a modal dialog disabled brings the dialog up.
            for (Window* w : std::vector<Window*>(tops_)) {
                if (w->owner_ == top && w->IsModal() && w->visible_) w->BringToFront();
            }
        }
        return;
    }
    // Button 1 is the left one; any other button is treated as the right one.
    const bool left = input.button == 1;
    switch (input.type) {
    case RawInput::Motion:
        RequestCursor(target, hit);
        DispatchMouse(target, MouseAction::Move, local, screen, hit);
        break;
    case RawInput::ButtonDown: {
        if (hit == HTNOWHERE) break;
        MouseAction action = left ? MouseAction::LButtonDown : MouseAction::RButtonDown;
        if (left && hit == HTCAPTION) {
            MouseMessage message{action, target, local, screen, hit};
            // The target and its parents may look at a caption press, but consuming it only ends
            // this walk; a headless drag starts either way.
            for (Window* w = target; w; w = w->parent_) {
                if (w->PreTranslateMouse(message)) break;
            }
            if (headless_) {  // the window manager's part
                drag_window_ = input.window;
                drag_start_pointer_ = screen;
                drag_start_origin_ = {wr.left, wr.top};
                ++drag_count_;
            }
            break;
        }
        if (left && (hit == HTSYSMENU || hit == HTMENU)) {
            MouseMessage message{action, target, local, screen, hit};
            for (Window* w = target; w; w = w->parent_) {
                if (w->PreTranslateMouse(message)) break;
            }
            top->OnSystemMenu(screen);
            break;
        }
        DispatchMouse(target, action, local, screen, hit);
        break;
    }
    case RawInput::ButtonUp: {
        if (hit == HTNOWHERE) break;
        MouseAction action = left ? MouseAction::LButtonUp : MouseAction::RButtonUp;
        // Releases over the caption or menu areas are offered to PreTranslateMouse only. The
        // target's button-up handler is not called, just as it got no left press there.
        if (hit == HTCAPTION || hit == HTSYSMENU || hit == HTMENU) {
            MouseMessage message{action, target, local, screen, hit};
            for (Window* w = target; w; w = w->parent_) {
                if (w->PreTranslateMouse(message)) break;
            }
            break;
        }
        DispatchMouse(target, action, local, screen, hit);
        break;
    }
    default:
        break;
    }
}

// Offers the message to the target and then to each parent; the first to return true consumes it.
// Only an unclaimed message reaches the target's own handler.
void WindowSystem::DispatchMouse(Window* target, MouseAction action, Point client, Point screen, int hit) {
    MouseMessage message{action, target, client, screen, hit};
    std::uint32_t id = target->id_.load();
    for (Window* w = target; w; w = w->parent_) {
        if (w->PreTranslateMouse(message)) return;
    }
    if (Find(id) != target) return;  // gone while pre-translating
    switch (action) {
    case MouseAction::Move: target->OnMouseMove(client); break;
    case MouseAction::LButtonDown: target->OnLButtonDown(client); break;
    case MouseAction::LButtonUp: target->OnLButtonUp(client); break;
    case MouseAction::RButtonDown: target->OnRButtonDown(client); break;
    case MouseAction::RButtonUp: target->OnRButtonUp(client); break;
    }
}

// Asks from the outermost parent inwards, the reverse of DispatchMouse, so a parent can decide the
// cursor before its child. If nobody does, the arrow is used.
void WindowSystem::RequestCursor(Window* target, int hit) {
    std::vector<Window*> chain;
    for (Window* w = target; w; w = w->parent_) chain.push_back(w);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if ((*it)->OnSetCursor(*target, hit)) return;
    }
    SetCursor(nullptr);
}

// Null stands for the arrow. An unchanged cursor returns early, which spares SDL a call on every
// mouse move. Only the pointer is kept, so the cursor must stay alive while it is current.
void WindowSystem::SetCursor(const Cursor* cursor) {
    if (!cursor) cursor = Cursor::Arrow();
    if (cursor == cursor_) return;
    cursor_ = cursor;
    if (!headless_) sdl::SetCursor(cursor);
}

// Reads a pixel of the headless screen in scaled coordinates: at scale 2, logical (10,5) covers x
// 20 to 21 and y 10 to 11. Gives CLR_INVALID outside the picture or when there is no headless
// screen.
COLORREF WindowSystem::HeadlessScreenPixel(const Window& top, int x, int y) const {
    std::shared_ptr<PictureBuffer> front;
    {
        std::lock_guard<std::mutex> lock(top.geometry_mutex_);
        front = top.front_;
    }
    if (!front || front->screen.empty() || x < 0 || y < 0 || x >= front->screen_width) return CLR_INVALID;
    const std::size_t index = static_cast<std::size_t>(y) * front->screen_width + x;
    if (index >= front->screen.size()) return CLR_INVALID;
    // PresentAll writes this screen under the same lock, so a reader does not meet a half-copied
    // rectangle.
    ImageLockGuard guard(front->lock);
    return front->Pixels()->ColourFromRaw(front->screen[index]);
}

// --- Platform.h ------------------------------------------------------------------

bool InitPlatform(const PlatformOptions& options) { return WindowSystem::Get().Init(options); }
std::string PlatformError() { return WindowSystem::Get().Error(); }
// Ignored on other threads, because shutting down destroys windows and these belong to the window
// thread.
void ShutdownPlatform() {
    if (WindowSystem::Get().OnWindowThread()) WindowSystem::Get().Shutdown();
}
bool PlatformRunning() { return WindowSystem::Get().Running(); }
bool IsHeadless() { return WindowSystem::Get().Headless(); }
int PlatformScale() { return WindowSystem::Get().Scale(); }
Size UsableDisplayArea() { return IsHeadless() || !PlatformRunning() ? Size{} : sdl::UsableDisplaySize(); }
bool SetPlatformScale(int scale) { return WindowSystem::Get().SetScale(scale); }
void SetFocusHook(std::function<void(bool)> hook) { WindowSystem::Get().SetFocusHook(std::move(hook)); }
bool IsWindowThread() { return WindowSystem::Get().OnWindowThread(); }

void SetDisplayLostHandler(std::function<void()> stop) {
    sdl::HandleLostDisplay(std::move(stop), [] { return IsWindowThread(); });
}

bool DisplayLossHolds(std::thread::id thread) { return sdl::DisplayLossHolds(thread); }

bool PumpEvents(int wait_ms) { return WindowSystem::Get().Pump(wait_ms); }

// Pumps until done returns true or the time is up. The limit is measured with SystemClock rather
// than CurrentClock, so it still ends when timers run on a virtual clock that stands still.
bool PumpUntil(const std::function<bool()>& done, int max_real_ms) {
    const std::int64_t start = SystemClock().NowMs();
    while (!done()) {
        std::int64_t left = max_real_ms - (SystemClock().NowMs() - start);
        // done is asked once more, as the last round may have met the condition just as time ran
        // out.
        if (left <= 0 || !PlatformRunning()) return done();
        // Headless timers may run on a virtual clock, so look again often.
        int slice = IsHeadless() ? 2 : static_cast<int>(std::min<std::int64_t>(left, 50));
        // Waiting in slices of at most 50 ms notices a condition that another thread fulfilled
        // without waking the loop.
        PumpEvents(slice);
    }
    return true;
}

Point GetCursorPos() { return WindowSystem::Get().CursorPos(); }
void SetCursorPos(Point screen) {
    if (PlatformRunning()) WindowSystem::Get().RequestPointerMove(screen);
}
void SetCursor(const Cursor* cursor) {
    // Calls from other threads are dropped, since the current cursor is kept without a lock.
    if (IsWindowThread()) WindowSystem::Get().SetCursor(cursor);
}
const Cursor* CurrentCursor() { return WindowSystem::Get().CurrentCursor(); }
Size SystemCursorSize() { return {32, 32}; }

}  // namespace tsukimado
