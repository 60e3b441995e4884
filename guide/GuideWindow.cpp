#include "guide/GuideWindow.h"

#include "guide/GuideCaption.h"
#include "guide/GuidePages.h"
#include "platform/Cursor.h"
#include "platform/Platform.h"
#include "res/ResourceIds.h"
#include "util/Language.h"

namespace tsukimado {

namespace {

bool Inside(const Rect& r, Point p) { return r.Contains(p.x, p.y); }

// Where the page image lies in the client area. InvalidatePage and OnPaint share it, so a repaint
// request covers just what the painter copies.
constexpr Rect kPageArea{kGuidePageOrigin.x, kGuidePageOrigin.y, kGuidePageOrigin.x + kGuidePageWidth,
                         kGuidePageOrigin.y + kGuidePageHeight};
// The order matters to OnTimer: 0 and 1 are the next arrow with and without its triangle, 2 and 3
// the same for the previous arrow.
constexpr int kArrowBitmaps[4] = {kGuideNextArrowBitmap, kGuideNextArrowBlankBitmap, kGuidePreviousArrowBitmap,
                                  kGuidePreviousArrowBlankBitmap};

}  // namespace

GuideWindow::GuideWindow() = default;

GuideWindow::~GuideWindow() {
    Destroy();
    DropHandCursor();
}

// The window system must not keep showing a cursor that goes with us.
void GuideWindow::DropHandCursor() {
    // The cursor is cleared only if ours is the one showing, so a cursor set by someone else
    // stays.
    if (own_hand_ && PlatformRunning() && IsWindowThread() && CurrentCursor() == own_hand_.get()) SetCursor(nullptr);
}

bool GuideWindow::Create(Window* owner) {
    const Point at = owner ? owner->ClientToScreen({0, 0}) : Point{0, 0};
    if (!CreateTopLevel({at.x, at.y, at.x + kGuideWidth, at.y + kGuideHeight}, WindowKind::Normal, owner,
                        std::string(Tr(kGuideCaptionText))))
        return false;
    if (!page_image_.Create(8, kGuidePageWidth, kGuidePageHeight, -1)) {
        Window::Destroy();
        return false;
    }
    UseGuidePalette(page_image_);
    Initialise();
    return true;
}

void GuideWindow::Initialise() {
    composer_.CreateFonts();
    SetSize(kGuideWidth, kGuideHeight);
    arrows_ = {};
    chapter_ = 0;
    page_ = 0;
    history_ = GuideHistory{};
    // The first hand that loads, else the system's up-arrow.
    for (int id : kHandCursors) {
        own_hand_ = Cursor::LoadResource(id);
        if (own_hand_) break;
    }
    hand_ = own_hand_ ? own_hand_.get() : Cursor::UpArrow();
}

void GuideWindow::Destroy() {
    // The destructor calls this too, whether or not Create ever succeeded. own_hand_ outlives this
    // call, which is why the destructor drops the cursor once more.
    if (!IsCreated()) return;
    KillTimer(kGuideBlinkTimer);
    DropHandCursor();
    page_image_.Release();
    Window::Destroy();
}

// Back with nothing left in the history returns early and neither composes nor shows the window.
// Forward means the next page of this chapter, pushed as a new visit, not a step forward through
// the history.
void GuideWindow::Navigate(int target, int page) {
    if (target == kGuideBack) {
        GuidePlace place;
        if (!history_.Back(&place)) return;
        chapter_ = place.chapter;
        page_ = place.page;
    } else if (target == kGuideForward) {
        ++page_;
        history_.Push({chapter_, page_});
    } else {
        // Opening the place already shown adds no second entry: at chapter 20 page 0, a link to
        // 20, 0 only recomposes and raises the window.
        if (GuidePlace{target, page} != GuidePlace{chapter_, page_}) history_.Push({target, page});
        chapter_ = target;
        page_ = page;
    }
    Compose();
    ShowInFront();
}

void GuideWindow::Open(int gameMode, int subPage) {
    if (!IsCreated()) return;
    PlaceOverOwner();
    Navigate(gameMode, subPage);
}

void GuideWindow::PlaceOverOwner() {
    if (Window* owner = Owner()) {
        const Point at = owner->ClientToScreen({0, 0});
        Move(at.x, at.y);
    }
}

void GuideWindow::Compose() {
    if (!page_image_.IsValid()) return;
    const GuidePageComposer::Outcome out =
        composer_.Compose(page_image_, chapter_, page_, history_.Top() > 0, arrows_, links_);
    if (!out.composed) return;
    page_count_ = out.pageCount;
    if (page_reader_) page_reader_(out.text);
    if (out.heading) {
        KillTimer(kGuideBlinkTimer);
        blink_ = 0;
        if (arrows_.next || arrows_.previous) SetTimer(kGuideBlinkTimer, kGuideBlinkMs);
    }
}

void GuideWindow::ShowInFront() {
    ShowNoActivate();
    BringToFront();
    // Shown already, the window would keep the old page until something
    // else repaints it.
    InvalidatePage();
}

void GuideWindow::InvalidatePage() { Invalidate(kPageArea); }

void GuideWindow::OnPaint(CDC& dc, const Rect& invalid) {
    const Rect r = ClientRect();
    PaintGuideCaption(dc, r.Width(), r.Height(), active_, Tr(kGuideCaptionText));
    const Rect area = invalid.Intersect(kPageArea);
    if (area.IsEmpty() || !page_image_.IsValid()) return;
    // The source offset is the area's distance from the page origin: an invalid area starting 10
    // pixels right of the origin is copied from column 10 of the image.
    page_image_.PaintTo(&dc, area.left, area.top, area.Width(), area.Height(), area.left - kGuidePageOrigin.x,
                        area.top - kGuidePageOrigin.y, SRCCOPY);
}

void GuideWindow::OnLButtonDown(Point p) {
    if (Inside(GuideCloseButton(ClientRect().Width()), p)) Hide();
    // No check for a visible arrow is needed here, as TurnPage makes it.
    if (Inside(kGuidePreviousArrow, p)) TurnPage(-1);
    if (Inside(kGuideNextArrow, p)) TurnPage(1);
    for (int i = 0; i < 4; ++i) {
        if (!Inside(kGuideTabs[i], p)) continue;
        const GuidePlace tab{kGuideTabChapters[i], 0};
        // A tab leads to page 0 of its chapter, so clicking it on page 3 of that chapter is still
        // a move and is pushed.
        if (tab != GuidePlace{chapter_, page_}) history_.Push(tab);
        chapter_ = tab.chapter;
        page_ = 0;
        Compose();
        ShowInFront();
    }
    if (const GuideLink* link = links_.Find(p.x, p.y)) {
        const GuideLink chosen = *link;  // composing rebuilds the links
        Navigate(chosen.target, chosen.page);
        InvalidatePage();
    }
}

void GuideWindow::TurnPage(int step) {
    // The arrow flags of the last composition are the page limits for both clicks and keys; page_
    // is not compared with page_count_ here.
    if (!(step < 0 ? arrows_.previous : arrows_.next)) return;
    page_ += step;
    history_.Push({chapter_, page_});
    Compose();
    InvalidatePage();
}

void GuideWindow::OnKeyDown(int key, int modifiers) {
    if (modifiers & (kModCtrl | kModAlt)) return;
    if (key == kKeyLeft || key == kKeyUp) {
        TurnPage(-1);
    } else if (key == kKeyRight || key == kKeyDown) {
        TurnPage(1);
    } else if (key == kKeyBackspace) {
        Navigate(kGuideBack, 0);
    } else if (key == kKeyEscape) {
        Hide();
    }
}

DibImage& GuideWindow::ArrowImage(int index) {
    DibImage& image = arrow_images_[index];
    // Loaded on first use and kept. A failed load leaves the image invalid, so the next tick tries
    // again.
    if (!image.IsValid()) image.LoadResourceBitmap(kArrowBitmaps[index], kGuideTransparent);
    return image;
}

void GuideWindow::OnTimer(int) {
    ++blink_;
    const bool withTriangle = blink_ % 2 == 1;
    auto dc = GetDC();
    if (!dc) return;
    const auto draw = [&](int index, const Rect& at) {
        DibImage& image = ArrowImage(index);
        if (image.IsValid()) image.PaintTo(dc.get(), at.left, at.top, image.GetWidth(), image.GetHeight(), 0, 0, SRCCOPY);
    };
    if (arrows_.next) draw(withTriangle ? 0 : 1, kGuideNextArrow);
    if (arrows_.previous) draw(withTriangle ? 2 : 3, kGuidePreviousArrow);
}

int GuideWindow::OnNcHitTest(Point screen) {
    const int fallback = Window::OnNcHitTest(screen);
    // A point outside the window stays outside; the caption test only refines hits the base class
    // accepted.
    if (fallback == HTNOWHERE) return fallback;
    return GuideCaptionHitTest(ClientRect().Width(), ScreenToClient(screen), fallback);
}

bool GuideWindow::OverHotSpot(Point p) const {
    // Hidden arrows do not count, matching TurnPage, which ignores them.
    if (arrows_.previous && Inside(kGuidePreviousArrow, p)) return true;
    if (arrows_.next && Inside(kGuideNextArrow, p)) return true;
    for (const Rect& tab : kGuideTabs)
        if (Inside(tab, p)) return true;
    return links_.Find(p.x, p.y) != nullptr;
}

bool GuideWindow::OnSetCursor(Window&, int hitCode) {
    const bool hand = hitCode == HTCLIENT && OverHotSpot(ScreenToClient(GetCursorPos()));
    SetCursor(hand ? hand_ : Cursor::Arrow());
    return true;
}

void GuideWindow::OnNcActivate(bool active) {
    // Stored before drawing, so even without a device context the next OnPaint uses the right
    // caption colours.
    active_ = active;
    const Rect r = ClientRect();
    if (auto dc = GetDC()) PaintGuideCaption(*dc, r.Width(), r.Height(), active_, Tr(kGuideCaptionText));
}

}  // namespace tsukimado
