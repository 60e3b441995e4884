#include "platform/Window.h"

#include <algorithm>

#include "platform/Cursor.h"
#include "platform/PopupMenu.h"
#include "platform/WindowSystem.h"
#include "util/Language.h"

namespace tsukimado {

namespace {
WindowSystem& Sys() { return WindowSystem::Get(); }
}  // namespace

Window::Window() = default;

// Also takes the children down: their objects are not deleted here, but are left uncreated with a
// null parent_.
Window::~Window() { Destroy(); }

bool Window::CreateTopLevel(const Rect& rect, WindowKind kind, Window* owner, const std::string& title) {
    WindowSystem& sys = Sys();
    if (!sys.OnWindowThread() || IsCreated() || rect.IsEmpty()) return false;
    auto front = std::make_shared<PictureBuffer>();
    if (!front->Create(rect.Width(), rect.Height(), sys.KeepsPixels(), sys.KeepsScreenCopy(), sys.Scale())) return false;
    const int scale = sys.Scale();
    if (!sys.Headless()) {
        Rect desktop{rect.left * scale, rect.top * scale, rect.right * scale, rect.bottom * scale};
        native_ = sdl::CreateWindow(this, desktop, kind, title, owner ? owner->TopLevel()->native_ : nullptr);
        if (!native_) return false;
        desktop_pos_ = sdl::GetPosition(native_);
    } else {
        desktop_pos_ = {rect.left * scale, rect.top * scale};
    }
    kind_ = kind;
    title_ = title;
    parent_ = nullptr;
    owner_ = owner ? owner->TopLevel() : nullptr;
    icons_ = kind == WindowKind::Normal && owner_ ? owner_->icons_ : nullptr;
    if (native_ && icons_) sdl::SetIcons(native_, *icons_);
    {
        std::lock_guard<std::mutex> lock(geometry_mutex_);
        rect_ = rect;
        front_ = std::move(front);
    }
    visible_ = false;
    minimized_ = false;
    enabled_ = true;
    active_ = false;
    id_.store(sys.Register(this), std::memory_order_release);
    return true;
}

bool Window::CreateChild(Window& parent, const Rect& rect) {
    WindowSystem& sys = Sys();
    if (!sys.OnWindowThread() || IsCreated() || !parent.IsCreated() || rect.IsEmpty()) return false;
    kind_ = WindowKind::Normal;
    parent_ = &parent;
    owner_ = nullptr;
    {
        // Both locks are held, the top-level's first, so that the shared buffer is read and stored
        // together with the rectangle.
        std::lock_guard<std::mutex> lock(parent.TopLevel()->geometry_mutex_);
        std::lock_guard<std::mutex> own(geometry_mutex_);
        front_ = parent.TopLevel()->front_;
        rect_ = rect;
    }
    parent.children_.push_back(this);
    visible_ = true;
    enabled_ = true;
    id_.store(sys.Register(this), std::memory_order_release);
    // Has to follow the id store, because Invalidate does nothing while the id is 0.
    Invalidate();
    return true;
}

void Window::Destroy() {
    if (!IsCreated()) return;
    WindowSystem& sys = Sys();
    for (Window* child : std::vector<Window*>(children_)) child->Destroy();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        if (visible_) parent_->Invalidate(RectInParent());
    }
    for (Window* w : std::vector<Window*>(sys.TopsFrontToBack())) {
        if (w->owner_ == this) w->owner_ = nullptr;
    }
    sys.Unregister(this);
    if (modal_depth_ > 0) modal_ended_ = true;
    if (native_) {
        sdl::DestroyWindow(native_);
        native_ = nullptr;
    }
    id_.store(0, std::memory_order_release);
    {
        std::lock_guard<std::mutex> lock(geometry_mutex_);
        front_.reset();
    }
    parent_ = nullptr;
    owner_ = nullptr;
    icons_.reset();
    children_.clear();
    visible_ = false;
}

// --- Geometry ---------------------------------------------------------------

Rect Window::RectInParent() const {
    std::lock_guard<std::mutex> lock(geometry_mutex_);
    return rect_;
}

// Adds up the origins recursively, taking one window's lock at a time. A child at (10, 5) inside a
// child at (20, 30) of a top-level window at (100, 100) gives left 130 and top 135.
Rect Window::WindowRect() const {
    Rect r = RectInParent();
    if (parent_) {
        Rect p = parent_->WindowRect();
        r = r.Offset(p.left, p.top);
    }
    return r;
}

Rect Window::ClientRect() const {
    Rect r = RectInParent();
    return {0, 0, r.Width(), r.Height()};
}

Point Window::ScreenToClient(Point screen) const {
    Rect r = WindowRect();
    return {screen.x - r.left, screen.y - r.top};
}

Point Window::ClientToScreen(Point client) const {
    Rect r = WindowRect();
    return {client.x + r.left, client.y + r.top};
}

Window* Window::TopLevel() {
    Window* w = this;
    while (w->parent_) w = w->parent_;
    return w;
}

const Window* Window::TopLevel() const {
    const Window* w = this;
    while (w->parent_) w = w->parent_;
    return w;
}

void Window::AbsoluteOffset(int* x, int* y) const {
    *x = 0;
    *y = 0;
    // Stops before adding the top-level window's own rectangle, which is in screen coordinates. In
    // the example at WindowRect the result is (30, 35), the place in the buffer.
    for (const Window* w = this; w->parent_; w = w->parent_) {
        Rect r = w->RectInParent();
        *x += r.left;
        *y += r.top;
    }
}

void Window::Move(int x, int y) {
    if (!IsCreated() || !Sys().OnWindowThread()) return;
    Rect old = RectInParent();
    {
        std::lock_guard<std::mutex> lock(geometry_mutex_);
        // Shifts by the difference, so the size is kept: with left at 50 and x of 80, both sides
        // move by 30.
        rect_ = rect_.Offset(x - rect_.left, y - rect_.top);
    }
    if (parent_) {
        // The union covers both the area uncovered and the area newly covered.
        parent_->Invalidate(old.Union(RectInParent()));
        return;
    }
    const int scale = Sys().Scale();
    desktop_pos_ = {x * scale, y * scale};
    if (native_) sdl::SetPosition(native_, desktop_pos_.x, desktop_pos_.y);
}

void Window::SetSize(int width, int height) {
    if (!IsCreated() || !Sys().OnWindowThread() || width <= 0 || height <= 0) return;
    Rect old = RectInParent();
    if (old.Width() == width && old.Height() == height) return;
    if (parent_) {
        {
            std::lock_guard<std::mutex> lock(geometry_mutex_);
            rect_.right = rect_.left + width;
            rect_.bottom = rect_.top + height;
        }
        parent_->Invalidate(old.Union(RectInParent()));
        return;
    }
    auto front = std::make_shared<PictureBuffer>();
    if (!front->Create(width, height, Sys().KeepsPixels(), Sys().KeepsScreenCopy(), Sys().Scale())) return;
    {
        std::lock_guard<std::mutex> lock(geometry_mutex_);
        rect_.right = rect_.left + width;
        rect_.bottom = rect_.top + height;
        front_ = front;
    }
    // Children draw into the new buffer from now on.
    std::vector<Window*> stack(children_);
    while (!stack.empty()) {
        Window* w = stack.back();
        stack.pop_back();
        {
            std::lock_guard<std::mutex> lock(w->geometry_mutex_);
            w->front_ = front;
        }
        stack.insert(stack.end(), w->children_.begin(), w->children_.end());
    }
    if (native_) sdl::SetSize(native_, width * Sys().Scale(), height * Sys().Scale());
    Invalidate();
    front->AddDamage({0, 0, width, height});
}

// --- State --------------------------------------------------------------------

void Window::Show() {
    if (!IsCreated() || !Sys().OnWindowThread()) return;
    bool was = visible_;
    visible_ = true;
    if (parent_) {
        if (!was) Invalidate();
        return;
    }
    if (native_) sdl::ShowWindow(native_, true);
    Sys().RaiseTop(this);
    if (!was) {
        // Must come before the lock below: Invalidate calls ClientRect, which takes the same
        // mutex, and the thread would deadlock on itself.
        Invalidate();
        std::lock_guard<std::mutex> lock(geometry_mutex_);
        if (front_) front_->AddDamage({0, 0, front_->Width(), front_->Height()});
    }
}

// For a child this is the same as Show, as a child has no native window to activate.
void Window::ShowNoActivate() {
    if (!IsCreated() || !Sys().OnWindowThread()) return;
    if (parent_) {
        Show();
        return;
    }
    bool was = visible_;
    visible_ = true;
    if (native_) sdl::ShowWindow(native_, false);
    Sys().RaiseTop(this);
    if (!was) {
        Invalidate();
        std::lock_guard<std::mutex> lock(geometry_mutex_);
        if (front_) front_->AddDamage({0, 0, front_->Width(), front_->Height()});
    }
}

void Window::Hide() {
    if (!IsCreated() || !Sys().OnWindowThread() || !visible_) return;
    visible_ = false;
    if (parent_) {
        parent_->Invalidate(RectInParent());
        return;
    }
    if (native_) sdl::HideWindow(native_);
}

// Minimizing does not count here: a minimized window that was shown still reports true.
bool Window::IsVisible() const {
    if (!IsCreated()) return false;
    for (const Window* w = this; w; w = w->parent_) {
        if (!w->visible_) return false;
    }
    return true;
}

void Window::Minimize() {
    if (!IsCreated() || parent_ || !Sys().OnWindowThread()) return;
    minimized_ = true;
    if (native_) sdl::MinimizeWindow(native_);
}

void Window::Restore() {
    if (!IsCreated() || parent_ || !Sys().OnWindowThread()) return;
    minimized_ = false;
    if (native_) sdl::RestoreWindow(native_);
}

// Called on a child, it raises the child's top-level window.
void Window::BringToFront() {
    if (!IsCreated() || !Sys().OnWindowThread()) return;
    Window* top = TopLevel();
    if (top->native_) sdl::RaiseWindow(top->native_);
    Sys().RaiseTop(top);
}

void Window::Enable(bool enabled) { enabled_ = enabled; }

void Window::SetTitle(const std::string& title) {
    if (!Sys().OnWindowThread()) return;
    title_ = title;
    if (native_) sdl::SetTitle(native_, title);
    // The windows are undecorated, so a title shown inside the window has to be painted again.
    Invalidate();
}

WindowIcon WindowIconFromBitmap(const Bitmap& bitmap) {
    WindowIcon icon;
    if (bitmap.Bits() != 32 || bitmap.Width() <= 0 || bitmap.Height() <= 0) return icon;
    icon.width = bitmap.Width();
    icon.height = bitmap.Height();
    icon.argb.reserve(static_cast<std::size_t>(icon.width) * icon.height);
    for (int y = 0; y < icon.height; ++y) {
        const std::uint8_t* p = bitmap.Row(y);
        for (int x = 0; x < icon.width; ++x, p += 4)
            icon.argb.push_back(static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) |
                                (static_cast<std::uint32_t>(p[3]) << 24));
    }
    return icon;
}

void Window::SetIcons(std::vector<WindowIcon> icons) {
    if (!IsCreated() || parent_ || !Sys().OnWindowThread()) return;
    icons_ = std::make_shared<const std::vector<WindowIcon>>(std::move(icons));
    if (native_) sdl::SetIcons(native_, *icons_);
    for (Window* top : Sys().TopsFrontToBack()) {
        if (top->owner_ != this || top->kind_ != WindowKind::Normal) continue;
        top->icons_ = icons_;
        if (top->native_) sdl::SetIcons(top->native_, *icons_);
    }
}

// --- Painting -----------------------------------------------------------------

void Window::Invalidate() { Invalidate(ClientRect()); }

// The area is cut to the client rectangle: in a 100 by 50 window, {80, 40, 140, 90} becomes {80,
// 40, 100, 50}.
void Window::Invalidate(const Rect& client) {
    std::uint32_t id = id_.load(std::memory_order_acquire);
    if (!id) return;
    Sys().Invalidate(id, client.Intersect(ClientRect()));
}

std::unique_ptr<CDC> Window::GetDC() {
    std::shared_ptr<PictureBuffer> front;
    {
        std::lock_guard<std::mutex> lock(geometry_mutex_);
        front = front_;
    }
    if (!front || !IsCreated()) return nullptr;
    auto dc = std::make_unique<CDC>();
    if (!front->Pixels()) {
        // A window without pixels: a context with no bitmap, on which every
        // drawing does nothing (and changes nothing to present).
        dc->CreateCompatibleDC(nullptr);
        return dc;
    }
    // Offset and clip: this window's area, cut by every ancestor's.
    Rect clip = ClientRect();
    int ox = 0, oy = 0;
    for (const Window* w = this; w->parent_; w = w->parent_) {
        Rect r = w->RectInParent();
        ox += r.left;
        oy += r.top;
        clip = clip.Offset(r.left, r.top).Intersect(w->parent_->ClientRect());
    }
    // clip is now in the top-level window's coordinates.
    std::weak_ptr<PictureBuffer> weak = front;
    auto damage = [weak](const Rect& r) {
        if (auto f = weak.lock()) f->AddDamage(r);
    };
    if (!dc->CreateForTarget(&front->image, {ox, oy}, clip, damage, &front->lock)) return nullptr;
    return dc;
}

DibImage* Window::FrontBuffer() const {
    std::lock_guard<std::mutex> lock(geometry_mutex_);
    return front_ && front_->Pixels() ? &front_->image : nullptr;
}

COLORREF Window::FrontBufferPixel(int x, int y) const {
    std::shared_ptr<PictureBuffer> front;
    {
        std::lock_guard<std::mutex> lock(geometry_mutex_);
        front = front_;
    }
    // Checked against this window only, not its ancestors: a point of a child that lies beyond its
    // parent but still within the buffer is read from whatever is drawn there.
    if (!front || !ClientRect().Contains(x, y)) return CLR_INVALID;
    int ox = 0, oy = 0;
    AbsoluteOffset(&ox, &oy);
    Bitmap* bitmap = front->Pixels();
    if (!bitmap || !bitmap->Bounds().Contains(x + ox, y + oy)) return CLR_INVALID;
    ImageLockGuard guard(front->lock);
    return bitmap->ColourFromRaw(bitmap->ReadRaw(x + ox, y + oy));
}

void Window::SetCapture() {
    if (IsCreated() && Sys().OnWindowThread()) Sys().capture = id_.load();
}

// Static, so it drops the capture whichever window holds it.
void Window::ReleaseCapture() {
    if (Sys().OnWindowThread()) Sys().capture = 0;
}

// IsCreated is needed because 0 means no capture and is also the id of an uncreated window;
// comparing alone would match the two.
bool Window::HasCapture() const { return IsCreated() && Sys().capture == id_.load(); }

// --- Timers and messages ------------------------------------------------------------

void Window::SetTimer(int id, int period_ms) { Sys().SetTimer(id_.load(std::memory_order_acquire), id, period_ms); }
void Window::KillTimer(int id) { Sys().KillTimer(id_.load(std::memory_order_acquire), id); }

void Window::Post(int message, std::intptr_t wparam, std::intptr_t lparam) {
    Sys().PostMessage(id_.load(std::memory_order_acquire), message, wparam, lparam);
}

void Window::PostTask(std::function<void()> task) {
    Sys().PostTask(id_.load(std::memory_order_acquire), std::move(task));
}

// --- Modal run ----------------------------------------------------------------------

int Window::RunModal() {
    WindowSystem& sys = Sys();
    // Only a created top-level window that is not already running modally may enter.
    if (!IsCreated() || !sys.OnWindowThread() || parent_ || modal_depth_ > 0) return -1;
    Window* owner = owner_;
    // Remembered so that a second modal window over an owner already disabled by the first does
    // not enable it on leaving.
    const bool owner_was_enabled = owner && owner->IsEnabled();
    if (owner) owner->Enable(false);
    ++modal_depth_;
    modal_ended_ = false;
    // Remains the result if the loop ends without EndModal, as when the window is destroyed or the
    // system stops running.
    modal_result_ = -1;
    // The loop compares against this id, so it also ends if a handler destroys the window and
    // creates it anew under another id.
    const std::uint32_t id = id_.load();
    Show();
    BringToFront();
    // Headless timers may run on a virtual clock: look again often. A real
    // loop sleeps until its next timer or until something wakes it (input,
    // a post, a change to present), so an idle program does not wake.
    const int wait = sys.Headless() ? 2 : 3'600'000;
    while (!modal_ended_ && sys.Running() && id_.load() == id) sys.Pump(wait);
    --modal_depth_;
    if (IsCreated()) Hide();
    // Uses the local pointer, since owner_ is cleared if this window was destroyed during the run.
    // The owner object itself must outlive the call, even if its window is gone.
    if (owner && owner_was_enabled && owner->IsCreated()) {
        owner->Enable(true);
        owner->BringToFront();
    }
    return modal_result_;
}

void Window::EndModal(int result) {
    if (modal_depth_ == 0) return;
    modal_result_ = result;
    modal_ended_ = true;
    // The loop may be asleep in Pump and would not see the flag until something else woke it.
    Sys().Wake();
}

// --- Default handlers ------------------------------------------------------------------

int Window::OnNcHitTest(Point screen) {
    return WindowRect().Contains(screen.x, screen.y) ? HTCLIENT : HTNOWHERE;
}

void Window::OnClose() {
    if (IsModal()) EndModal(IDCANCEL);
    else Hide();
}

void Window::OnSysCommand(int command, std::intptr_t) {
    switch (command & 0xFFF0) {
    case SC_CLOSE:
        OnClose();
        break;
    case SC_MINIMIZE:
        Minimize();
        break;
    case SC_RESTORE:
        if (minimized_) Restore();
        break;
    case SC_MOVE:
        TrackMove(*TopLevel());
        break;
    default:
        break;
    }
}

void Window::OnSystemMenu(Point screen) {
    int command = SystemMenu().Track(screen, this);
    // Zero from Track means there is no command to run.
    if (command) OnSysCommand(command, 0);
}

// Built on first use and then kept, so items the program appends stay. The labels go through Tr
// only that once.
PopupMenu& Window::SystemMenu() {
    if (!system_menu_) {
        system_menu_ = std::make_unique<PopupMenu>();
        system_menu_->Append(std::string(Tr("元のサイズに戻す(&R)")), SC_RESTORE, false);
        system_menu_->Append(std::string(Tr("移動(&M)")), SC_MOVE);
        system_menu_->Append(std::string(Tr("最小化(&N)")), SC_MINIMIZE);
        system_menu_->AppendSeparator();
        system_menu_->Append(std::string(Tr("閉じる(&C)\tAlt+F4")), SC_CLOSE);
    }
    return *system_menu_;
}

}  // namespace tsukimado
