#include "board/Board.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "board/PrivateCopy.h"
#include "platform/Cursor.h"
#include "gfx/Screen.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "res/ResourceIds.h"
#include "util/Clock.h"
#include "util/GameRandom.h"
#include "util/Language.h"

namespace tsukimado {

namespace {

// Drawing commands name a colour by its index here. Initialise makes pens_ from the same table, so
// a shape's pen and its fill agree.
constexpr std::array<COLORREF, 16> kDefaultColours = {
    Rgb(0, 0, 0),       Rgb(128, 0, 255),   Rgb(240, 0, 0),    Rgb(240, 192, 0),
    Rgb(255, 204, 128), Rgb(128, 112, 0),   Rgb(240, 224, 0),  Rgb(64, 144, 240),
    Rgb(255, 255, 255), Rgb(0, 128, 0),     Rgb(160, 0, 0),    Rgb(240, 160, 192),
    Rgb(0, 160, 0),     Rgb(48, 80, 80),    Rgb(160, 128, 0),  Rgb(128, 64, 0),
};

// Two rows of two, 82 pixels apart across and 27 down: index 0 is top left, 1 top right, 2 bottom
// left, 3 bottom right.
constexpr Point kMarkerPositions[4] = {{472, 85}, {554, 85}, {472, 112}, {554, 112}};
constexpr int kMarkerSize = 13;

// The grid panel's frame in the side panel.
constexpr int kPanelX = 471, kPanelY = 143, kPanelWidth = 158, kPanelHeight = 194;
constexpr int kPanelColumn = 165;  // first column of the panel in the bitmap

// Widths of a turning card in pixels. Flip runs through them forwards for the back and then
// backwards from index 7 for the face, so the narrowest, 2, shows once.
constexpr int kFlipWidths[9] = {46, 44, 40, 36, 30, 23, 16, 8, 2};

// Threads that did not end at shut-down, with their scripts and Boards: left
// to the end of the process, still reachable.
struct Abandoned {
    std::mutex mutex;
    std::vector<std::pair<std::unique_ptr<GameThread>, std::unique_ptr<GameScript>>> threads;
    std::vector<std::unique_ptr<Board>> boards;
};

Abandoned& AbandonedThreads() {
    static auto* abandoned = new Abandoned;
    return *abandoned;
}

void Abandon(std::unique_ptr<GameThread> thread, std::unique_ptr<GameScript> script) {
    Abandoned& abandoned = AbandonedThreads();
    std::lock_guard<std::mutex> lock(abandoned.mutex);
    thread->Detach();
    abandoned.threads.emplace_back(std::move(thread), std::move(script));
}

void ReportScriptFailure(const std::string& reason, bool backToTitle) {
    const std::string line =
        "tsukimado: a script failed: " + reason + (backToTitle ? "; back to the title\n" : "\n");
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

bool ValidColour(int index) { return index >= 0 && index < 16; }

// The remainder in C++ takes the sign of a: -5 % 64 is -5, which becomes 59 here. b must be
// positive.
int PositiveMod(int a, int b) {
    int r = a % b;
    return r < 0 ? r + b : r;
}

// Cuts cells of (w, h) from source at (x0 + step * k, y0) into images.
template <std::size_t N>
void CutCells(DibImage& source, std::array<DibImage, N>& images, int x0, int y0, int step, int w, int h,
              int key) {
    // Without a source the images stay as they were; the card and mark drawing tests IsValid
    // before pasting.
    if (!source.IsValid()) return;
    for (std::size_t k = 0; k < N; ++k) {
        DibImage& image = images[k];
        if (!image.Create(24, w, h, -1)) continue;
        image.PasteImage(&source, 0, 0, w, h, x0 + step * static_cast<int>(k), y0, SRCCOPY);
        if (key != -1) image.SetColorKey(key);
    }
}

}  // namespace

Board::Board() = default;

Board::~Board() {
    // Not shut down: a thread still running is left with its script (a
    // BoardOwner keeps the Board alive too).
    if (thread_ && !thread_->Ended()) {
        DetachWindow();
        Abandon(std::move(thread_), TakeScript());
    }
}

BoardOwner::~BoardOwner() {
    if (!board_->ThreadAbandoned() && !(board_->Thread() && !board_->Thread()->Ended())) return;
    Abandoned& abandoned = AbandonedThreads();
    std::lock_guard<std::mutex> lock(abandoned.mutex);
    abandoned.boards.push_back(std::move(board_));
}

// --- window thread ---------------------------------------------------------

void Board::Initialise(Window* window, BoardConfig config) {
    seed_ = config.seed ? *config.seed : static_cast<std::uint32_t>(CurrentClock().WallTime());
    SharedRandom().Seed(seed_);
    window_ = window;
    choosing_.store(false);
    hold_.store(false);
    abort_.store(false);
    ui_thread_ = std::this_thread::get_id();
    LoadCursors();
    buttons_.RemoveAll();
    sounds_ = config.sounds ? std::move(config.sounds) : MakeSlotSounds(std::move(config.soundDirectory));
    make_script_ = std::move(config.script);
    demo_ = config.demo;
    replay_ = config.replay;
    fast_.store(config.fastPace);
    skip_.store(false);
    animation_depth_ = 0;
    suggestion_.store(0);
    ranking_ = std::move(config.ranking);
    statistics_ = std::move(config.statistics);
    cards_ = config.cards ? std::move(config.cards) : std::make_shared<CardSet>();
    sounds_->LoadAll();
    // Point sizes scaled so that the fonts keep 14 and 12 pixels at any dpi.
    large_font_.CreatePointFont(MulDiv(105, 96, kScreenDpi), "ＭＳ 明朝");
    small_font_.CreatePointFont(MulDiv(90, 96, kScreenDpi), "ＭＳ 明朝");
    CutImages();
    surface_.Create(24, kBoardWidth, kBoardHeight, -1);
    saved_.Clear();
    texture_.LoadResourceBitmap(kFirstClothBitmap, -1);
    colours_ = kDefaultColours;
    for (int i = 0; i < 16; ++i) pens_[i].CreatePen(PS_SOLID, 1, colours_[i]);
    for (auto& slot : blink_) slot.index.store(-1);
    script_.reset();
    thread_.reset();
    active_.store(true, std::memory_order_release);
    // The blink timer starts with the first blinking button (which restarts
    // it anyway): until then its ticks would find nothing to blink.
    if (window_ && demo_) window_->SetTimer(DemoPlayer::kTimer, DemoPlayer::kPeriodMs);
}

void Board::CutImages() {
    cards_->Load();

    DibImage strip;
    strip.LoadResourceBitmap(kButtonStripBitmap, -1);
    CutCells(strip, blink_images_, 96, 0, 32, 32, 32, kMagenta);
    CutCells(strip, coins_, 288, 0, 32, 32, 32, kMagenta);

    DibImage chips, arrows, labels;
    chips.LoadResourceBitmap(kChipBarsBitmap, -1);
    CutCells(chips, chip_bars_, 0, 0, 32, 32, 11, kMagenta);
    arrows.LoadResourceBitmap(kArrowButtonsBitmap, -1);
    CutCells(arrows, arrows_, 0, 0, 47, 47, 35, kMagenta);
    labels.LoadResourceBitmap(kCallLabelsBitmap, -1);
    CutCells(labels, call_labels_, 0, 0, 40, 40, 22, kMagenta);

    marker_.LoadResourceBitmap(kPositionMarkerBitmap, kMagenta);
    panel_.LoadResourceBitmap(kSidePanelBitmap, -1);
    for (auto& slot : blink_) slot.background.Create(24, kBlinkSize, kBlinkSize, -1);
}

void Board::StartGameThread() {
    if (thread_) return;
    thread_ = std::make_unique<GameThread>([this] { ThreadProcedure(); },
                                           [this](const std::string& reason) {
                                               ReportScriptFailure(reason, false);
                                               sounds_->UnloadAll();
                                           });
    if (make_script_) script_ = make_script_(*this);
    thread_->Resume();
}

void Board::ThreadProcedure() {
    for (;;) {
        answered_ = false;
        GameScript* script = Script();
        if (!script) return;
        try {
            script->Run();
            return;
        } catch (const GameThreadAbort&) {
            throw;
        } catch (...) {
            // A script that fails again before anyone answers it would only
            // fail over and over: that one ends the thread.
            if (!ReplacesFailedScript()) throw;
            ReportScriptFailure(GameThread::CurrentFailure(), true);
        }
        ReplaceFailedScript();
    }
}

void Board::ReplaceFailedScript() {
    StopSound(0);
    RemoveBlinkButtons(~0);
    RemoveAllButtons();
    DropSavedAreas();
    hold_.store(false, std::memory_order_release);
    ReleaseAnswered();
    choosing_.store(false, std::memory_order_release);
    suggestion_.store(0, std::memory_order_release);
    pressed_.Clear();
    std::unique_ptr<GameScript> fresh = make_script_(*this);
    std::unique_ptr<GameScript> failed;
    {
        std::lock_guard<std::mutex> lock(script_mutex_);
        failed = std::move(script_);
        script_ = std::move(fresh);
    }
}

std::unique_ptr<GameScript> Board::TakeScript() {
    std::lock_guard<std::mutex> lock(script_mutex_);
    return std::move(script_);
}

void Board::DetachWindow() {
    std::lock_guard<std::mutex> lock(window_mutex_);
    window_ = nullptr;
    detached_.store(true, std::memory_order_release);
    listener_.store(nullptr, std::memory_order_release);
}

template <typename UseWindow>
void Board::WithWindow(UseWindow&& use) {
    // The window thread's own uses cannot meet its own detachment.
    std::unique_lock<std::mutex> lock(window_mutex_, std::defer_lock);
    if (std::this_thread::get_id() != ui_thread_) lock.lock();
    if (window_) use(*window_);
}

void Board::ShutDown() {
    Deactivate();
    if (sounds_) sounds_->UnloadAll();
    Clock& clock = CurrentClock();
    clock.SleepMs(1000);
    if (thread_) {
        RequestAbort();
        for (int i = 0; i < 50 && !thread_->Ended(); ++i) {
            // 100 ms a look; on real time the thread's end cuts it short.
            clock.SleepSlices(100, 100, thread_->EndWakeup(), [this] { return thread_->Ended(); }, {});
            // A short real wait as well (over at once when the thread ends),
            // so that a thread on virtual time gets the chance to reach its
            // next abort point even on a loaded machine.
            thread_->AwaitEnd(20);
        }
        if (thread_->Ended()) {
            thread_.reset();
        } else {
            DetachWindow();
            Abandon(std::move(thread_), TakeScript());
            abandoned_ = true;
            return;
        }
    }
    if (std::unique_ptr<GameScript> script = TakeScript()) script->OnStop();
}

void Board::StopForLostDisplay() {
    Deactivate();
    if (sounds_) sounds_->UnloadAll();
    if (!thread_) return;
    RequestAbort();
    const std::thread::id id = thread_->Id();
    for (int i = 0; i < 100 && !thread_->Ended() && !DisplayLossHolds(id); ++i) thread_->AwaitEnd(20);
    if (thread_->Ended()) thread_.reset();
}

void Board::Paint(CDC& dc) {
    if (!IsActive() || !window_ || !window_->IsVisible()) return;
    surface_.PaintTo(&dc, 0, 0, kBoardWidth, kBoardHeight, 0, 0, SRCCOPY);
    focus_.PaintOver(dc);
    advice_.PaintOver(dc);
}

void Board::Click(Point client) {
    if (!IsActive()) return;
    focus_.MouseUsed();
    RequestSkip();
    PressAt(client);
}

bool Board::Key(int key, int modifiers) {
    if (!IsActive()) return false;
    // S and R ask for speech again; they mean nothing while it is off.
    if (narrator_.Enabled() && !(modifiers & (kModCtrl | kModAlt))) {
        if (key == 's' || key == 'S') {
            narrator_.RepeatScoreboard();
            return true;
        }
        if (key == 'r' || key == 'R') {
            narrator_.RepeatPrompt();
            return true;
        }
    }
    if ((key == 'h' || key == 'H') && !(modifiers & (kModCtrl | kModAlt))) {
        ShowHint();
        return true;
    }
    if (key == kKeySpace && !(modifiers & (kModCtrl | kModAlt)) && FastPace() && (!IsChoosing() || notice_.load())) {
        RequestSkip();
        return true;
    }
    return focus_.Key(key, modifiers);
}

void Board::ShowHint() {
    if (!IsActive()) return;
    HintSource source;
    {
        std::lock_guard<std::mutex> lock(hint_mutex_);
        source = hint_;
    }
    if (!source || !IsChoosing()) {
        advice_.Show({std::string(Tr(kNoHintText))});
        narrator_.Read(kNoHintText);
        return;
    }
    const HintTable table = source();
    const std::vector<std::string> lines = HintLines(table);
    advice_.Show(lines);
    // Asked for: read at once, over what plays.
    narrator_.Read(JoinedLines(lines));
    if (table.best != 0) focus_.FocusValue(table.best);
}

void Board::OfferHint(HintSource source) {
    {
        std::lock_guard<std::mutex> lock(hint_mutex_);
        hint_ = std::move(source);
    }
    // The box stays while the prompt goes on through its timed waits; the
    // answer that ends the prompt takes it away (EndChoice).
}

void Board::ShowCoachWord(const std::vector<std::string>& lines) {
    if (!CoachOn()) return;
    narrator_.Line(JoinedLines(lines));
    WithWindow([this, &lines](Window& window) {
        window.PostTask([this, lines] {
            if (IsActive()) advice_.Show(lines);
        });
    });
}

void Board::PressAt(Point client) {
    if (!IsActive()) return;
    ButtonInfo info;
    // A click beside the buttons leaves the last record as it was and makes no sound.
    if (buttons_.Find(client.x, client.y, &info) < 0) return;
    // Published before the notification, so that a woken WaitChoice finds the new record. The kind
    // is not checked here: a button outside the current mask still sounds, but WaitChoice sleeps
    // on.
    pressed_.Publish(info);
    wake_.Notify();
    sounds_->Play(6, 0);
}

void Board::Timer(int id) {
    if (IsActive() && demo_ && id == DemoPlayer::kTimer) demo_player_.Tick();
    if (!IsActive() || id != kBlinkTimer) return;
    std::lock_guard<std::mutex> lock(blink_mutex_);
    bool any = false;
    // Read under the mutex that HoldBlink also takes, so a tick cannot draw a background over
    // buttons that have just been lit for a hold.
    if (blink_held_.load(std::memory_order_acquire)) return;
    const int phase = blink_phase_.load(std::memory_order_acquire);
    for (int s = 0; s < 6; ++s) {
        BlinkSlot& slot = blink_[s];
        if (slot.index.load(std::memory_order_acquire) == -1) continue;
        any = true;
        const int x = slot.x.load(std::memory_order_relaxed);
        const int y = slot.y.load(std::memory_order_relaxed);
        // The six slots share one phase and so blink together. AddBlinkButton draws the button lit
        // and sets phase 1: the first tick, after 500 ms, pastes the lit image again, and the
        // second, after 1000 ms, the background.
        DibImage& image = phase == 1 ? blink_images_[s] : slot.background;
        surface_.PasteImage(&image, x, y, kBlinkSize, kBlinkSize, 0, 0, SRCCOPY);
        ShowRect(x, y, kBlinkSize, kBlinkSize);
    }
    if (any) {
        blink_phase_.store(phase ^ 1, std::memory_order_release);
        focus_.Repaint();  // the script may have drawn over the ring
    }
}

void Board::MouseMove() {
    if (!replay_) SharedRandom().Next();
}

void Board::SetFastPace(bool fast) {
    fast_.store(fast, std::memory_order_release);
    if (!fast) skip_.store(false, std::memory_order_release);
}

void Board::RequestSkip() {
    if (!FastPace() || (IsChoosing() && !notice_.load(std::memory_order_acquire))) return;
    skip_.store(true, std::memory_order_release);
    wake_.Notify();
}

bool Board::AnimationSkipped() const { return FastPace() && skip_.load(std::memory_order_acquire); }

void Board::EndStep() {
    if (animation_depth_ == 0) skip_.store(false, std::memory_order_release);
}

void Board::EndAnimation() {
    if (animation_depth_ > 0) --animation_depth_;
    EndStep();
}

// --- shared helpers ----------------------------------------------------------

void Board::SetGameMode(int mode, int subPage) {
    game_mode_.store(mode, std::memory_order_release);
    game_sub_page_.store(subPage, std::memory_order_release);
}

// Null without a window; callers test for it and then still update surface_.
std::unique_ptr<CDC> Board::WindowDC() { return window_ ? window_->GetDC() : nullptr; }

void Board::ShowRect(int x, int y, int w, int h) { ShowRects({Rect{x, y, x + w, y + h}}); }

void Board::ShowRects(const std::vector<Rect>& rects) {
    WithWindow([&](Window& window) {
        std::unique_ptr<CDC> dc;
        bool overRing = false;
        bool overAdvice = false;
        for (const Rect& given : rects) {
            const Rect r = given.Intersect({0, 0, kBoardWidth, kBoardHeight});
            if (r.IsEmpty()) continue;
            if (!dc && !(dc = window.GetDC())) return;
            surface_.PaintTo(dc.get(), r.left, r.top, r.Width(), r.Height(), r.left, r.top, SRCCOPY);
            overRing |= focus_.Overlaps(r);
            overAdvice |= advice_.Overlaps(r);
        }
        // The picture went over part of the focus ring or the advice box:
        // the window thread draws it again.
        if (overRing)
            window.PostTask([this] {
                if (IsActive()) focus_.Repaint();
            });
        if (overAdvice)
            window.PostTask([this] {
                if (IsActive()) advice_.Repaint();
            });
    });
}

// Texts and shapes have always reached the window at once, even while the
// screen is held; cards, images and restored backgrounds wait for the release.
void Board::ShowUnheld(int x, int y, int w, int h) { ShowRect(x, y, w, h); }

COLORREF Board::Colour(int index) const { return ValidColour(index) ? colours_[index] : 0; }

int Board::BlinkSlotIndex(int slot) const {
    return slot >= 0 && slot < 6 ? blink_[slot].index.load(std::memory_order_acquire) : -1;
}

void Board::RequestAbort() {
    // The flag is set before the notification; the other way round, a woken sleeper could find no
    // request and go on sleeping.
    abort_.store(true, std::memory_order_release);
    wake_.Notify();
}

// False on the window thread, so code shared by both threads can call AbortCheck without throwing
// there.
bool Board::AbortPending() const {
    return abort_.load(std::memory_order_acquire) && std::this_thread::get_id() != ui_thread_;
}

void Board::AbortCheck() {
    if (!AbortPending()) return;
    // Cleared before the throw: one request throws once, and clean-up code that reaches another
    // abort point while the stack unwinds is not interrupted again.
    abort_.store(false, std::memory_order_release);
    throw GameThreadAbort{};
}

// --- drawing commands ---------------------------------------------------------

void Board::DrawShape(int x1, int y1, int x2, int y2, int colour, int shape) {
    // Shape 0 is a line, 1 a frame and 2 a fill.
    if (!ValidColour(colour) || shape < 0 || shape > 2) return;
    surface_.BeginDraw();
    if (DibDC* dc = surface_.GetHeldDC()) DrawShapeOn(*dc, x1, y1, x2, y2, colour, shape);
    surface_.EndDraw();
    // Lines and frames include their last pixel; a fill does not.
    const int last = shape == 2 ? 0 : 1;
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    // A frame from (10, 20) to (30, 40) touches columns 10 to 30 and is shown 21 wide; a fill with
    // the same corners covers 10 to 29 and is shown 20 wide.
    ShowUnheld(left, top, std::max(x1, x2) - left + last, std::max(y1, y2) - top + last);
}

void Board::DrawShapeOn(CDC& dc, int x1, int y1, int x2, int y2, int colour, int shape) {
    if (shape == 2) {
        // A fill needs its corners in order, upper left first; with swapped or equal ones it draws
        // nothing. Lines and frames take them in either order.
        if (x2 > x1 && y2 > y1) dc.FillSolidRect(x1, y1, x2 - x1, y2 - y1, colours_[colour]);
        return;
    }
    CPen* old = dc.SelectObject(&pens_[colour]);
    dc.MoveTo(x1, y1);
    if (shape == 0) {
        dc.LineTo(x2, y2);
    } else {
        dc.LineTo(x2, y1);
        dc.LineTo(x2, y2);
        dc.LineTo(x1, y2);
        dc.LineTo(x1, y1);
    }
    // The old pen goes back, so that a pen owned by pens_ does not stay selected in the context.
    dc.SelectObject(old);
}

void Board::DrawShapeWH(int x, int y, int w, int h, int colour, int shape) {
    // The size becomes a second corner, so a frame with w = 20 touches 21 columns.
    DrawShape(x, y, x + w, y + h, colour, shape);
}

void Board::DrawBitmap(int id, int x, int y, int w, int h, int sx, int sy, int colourKey) {
    DibImage image;
    // Loaded anew on each call and freed on return. A caller that draws the same bitmap often can
    // keep its own image and use DrawImage.
    image.LoadResourceBitmap(id, colourKey);
    DrawImage(image, x, y, w, h, sx, sy);
}

void Board::DrawImage(DibImage& image, int x, int y, int w, int h, int sx, int sy) {
    if (image.IsValid()) surface_.PasteImage(&image, x, y, w, h, sx, sy, SRCCOPY);
    // Zero sizes show everything right of x and below y.
    ShowRect(x, y, w ? w : kBoardWidth - x, h ? h : kBoardHeight - y);
}

void Board::SetBackground(int id) {
    texture_.Release();
    // Changes only the texture for later tiling; the picture stays as it is until something is
    // restored.
    texture_.LoadResourceBitmap(id, -1);
}

bool Board::TileBackground(int x1, int y1, int x2, int y2) {
    // False tells RestoreBackground that nothing was drawn and nothing needs showing.
    if (!texture_.IsValid() || x2 <= x1 || y2 <= y1) return false;
    const int tw = texture_.GetWidth(), th = texture_.GetHeight();
    // The offsets tie the pattern to the play area's origin and not to the rectangle: with x1 =
    // 100 and a texture 64 wide, tiling starts at column 36. Rectangles restored separately
    // therefore join without a seam.
    surface_.PasteImageTiled(&texture_, x1, y1, x2 - x1, y2 - y1, PositiveMod(x1, tw), PositiveMod(y1, th),
                             SRCCOPY);
    return true;
}

void Board::RestoreBackground(int x1, int y1, int x2, int y2) {
    // The tiling is the first operand, so the picture is restored even while the screen is held;
    // only the copy to the window waits.
    if (TileBackground(x1, y1, x2, y2) && !IsHeld()) ShowRect(x1, y1, x2 - x1, y2 - y1);
}

void Board::RestoreBackgroundWH(int x, int y, int w, int h) { RestoreBackground(x, y, x + w, y + h); }

// Areas come back in reverse order: each RestoreArea takes one entry off the stack, and on an
// empty stack it does nothing.
int Board::SaveArea(int x, int y, int w, int h) { return saved_.Push(surface_, x, y, w, h); }

void Board::RestoreArea() {
    SavedAreaStack::Entry entry;
    if (!saved_.Pop(&entry)) return;
    const Rect& r = entry.rect;
    if (entry.image) surface_.PasteImage(entry.image.get(), r.left, r.top, r.Width(), r.Height(), 0, 0, SRCCOPY);
    ShowRect(r.left, r.top, r.Width(), r.Height());
}

void Board::DropSavedAreas() { saved_.Clear(); }

// Only sets a flag. ShowRect does not look at it; DrawCardFrom and RestoreBackground test it
// before showing.
void Board::HoldScreen() { hold_.store(true, std::memory_order_release); }

void Board::ReleaseScreen(int left, int top, int right, int bottom) {
    hold_.store(false, std::memory_order_release);
    // Only this rectangle is shown. Whatever changed outside it during the hold stays unseen until
    // something else shows it, so the caller must pass an area that covers all of it.
    ShowRect(left, top, right - left, bottom - top);
}

void Board::DrawCardFrom(DibImage* set, int x, int y, int index, bool inverted) {
    // Makes drawing a card an abort point, before the listener hears of it or the picture changes.
    AbortCheck();
    if (BoardListener* listener = listener_.load(std::memory_order_acquire))
        listener->OnDrawCard(x, y, index, inverted, false);
    // Index 0 wipes the place with the background. An index outside 0 to 11 draws nothing, but the
    // rectangle is still shown.
    if (index == 0)
        TileBackground(x, y, x + kCardWidth, y + kCardHeight);
    else if (index >= 1 && index <= 11 && set[index].IsValid())
        surface_.PasteImage(&set[index], x, y, kCardWidth, kCardHeight, 0, 0, SRCCOPY);
    if (!IsHeld()) ShowRect(x, y, kCardWidth, kCardHeight);
}

void Board::DrawCard(int x, int y, int index) { DrawCardFrom(cards_->Cards(false), x, y, index, false); }

void Board::DrawCardInverted(int x, int y, int index) { DrawCardFrom(cards_->Cards(true), x, y, index, true); }

void Board::Flip(int x, int y, int index, int clear, bool inverted) {
    AnimationScope animation(*this);
    DibImage* set = cards_->Cards(inverted);
    if (BoardListener* listener = listener_.load(std::memory_order_acquire))
        listener->OnDrawCard(x, y, index, inverted, true);
    if (clear) TileBackground(x, y, x + kCardWidth, y + kCardHeight);
    const int faceIndex = index >= 1 && index <= 11 && set[index].IsValid() ? index : -1;
    const int backIndex = set[11].IsValid() ? 11 : -1;
    // A window that keeps no pixels gets a context that draws nothing: its
    // frames are not made, only their waits kept.
    std::unique_ptr<CDC> dc = WindowDC();
    if (dc && !dc->GetCurrentBitmap()) dc.reset();
    DibImage backdrop, frame;
    if (dc) {
        backdrop.Create(24, kCardWidth, kCardHeight, -1);
        frame.Create(24, kCardWidth, kCardHeight, -1);
        CopyToPrivateImage(surface_, x, y, kCardWidth, kCardHeight, backdrop);
    }
    auto frameOf = [&](int card, int d) {
        if (dc && !AnimationSkipped()) {
            frame.PasteImage(&backdrop, 0, 0, kCardWidth, kCardHeight, 0, 0, SRCCOPY);
            if (card >= 0) cards_->PasteTurn(inverted, card, frame, (kCardWidth - d) / 2, 0, d, kCardHeight);
            frame.PaintTo(dc.get(), x, y, kCardWidth, kCardHeight, 0, 0, SRCCOPY);
        }
        Wait(20);
    };
    for (int d : kFlipWidths) frameOf(backIndex, d);
    for (int k = 7; k >= 0; --k) frameOf(faceIndex, kFlipWidths[k]);
    frameOf(faceIndex, kCardWidth);
    if (faceIndex >= 0) surface_.PasteImage(&set[faceIndex], x, y, kCardWidth, kCardHeight, 0, 0, SRCCOPY);
    ShowRect(x, y, kCardWidth, kCardHeight);
}

void Board::FlipCard(int x, int y, int index, int clear) {
    Flip(x, y, index, clear, false);
}

void Board::FlipCardInverted(int x, int y, int index, int clear) {
    Flip(x, y, index, clear, true);
}

void Board::PasteAndShow(DibImage& image, int x, int y, int w, int h) {
    if (image.IsValid()) surface_.PasteImage(&image, x, y, w, h, 0, 0, SRCCOPY);
    ShowRect(x, y, w, h);
}

void Board::DrawPlayerMark(int x, int y, int index) {
    // An index outside the array draws and shows nothing; the three commands below keep to the
    // same rule.
    if (index >= 0 && index < 4) PasteAndShow(coins_[index], x, y, 32, 32);
}

void Board::DrawChipBar(int x, int y, int index) {
    if (index >= 0 && index < 2) PasteAndShow(chip_bars_[index], x, y, 32, 11);
}

void Board::DrawArrowButton(int x, int y, int index) {
    if (index >= 0 && index < 2) PasteAndShow(arrows_[index], x, y, 47, 35);
}

void Board::DrawCallLabel(int x, int y, int index) {
    if (index >= 0 && index < 2) PasteAndShow(call_labels_[index], x, y, 40, 22);
}

void Board::ShowPositionMarker(int position) {
    // Goes over all four places, so the old marker disappears as the new one is drawn. A position
    // outside 0 to 3, such as -1, blackens all of them.
    for (int i = 0; i < 4; ++i) {
        const Point p = kMarkerPositions[i];
        if (i == position && marker_.IsValid())
            surface_.PasteImage(&marker_, p.x, p.y, kMarkerSize, kMarkerSize, 0, 0, SRCCOPY);
        else if (i != position)
            surface_.FillSolidRect(p.x, p.y, kMarkerSize, kMarkerSize, 0);
        ShowRect(p.x, p.y, kMarkerSize, kMarkerSize);
    }
}

void Board::SlidePanelOut() {
    AnimationScope animation(*this);
    std::unique_ptr<CDC> dc = WindowDC();
    for (int n = kPanelColumn; n >= 5; n -= 8) {
        Wait(10);
        if (dc && panel_.IsValid() && !AnimationSkipped()) panel_.PaintTo(dc.get(), kPanelX, kPanelY, kPanelWidth, kPanelHeight, n, 0, SRCCOPY);
    }
    if (!panel_.IsValid()) return;
    if (dc) panel_.PaintTo(dc.get(), kPanelX, kPanelY, kPanelWidth, kPanelHeight, 0, 0, SRCCOPY);
    surface_.PasteImage(&panel_, kPanelX, kPanelY, kPanelWidth, kPanelHeight, 0, 0, SRCCOPY);
}

void Board::SlidePanelIn() {
    AnimationScope animation(*this);
    std::unique_ptr<CDC> dc = WindowDC();
    for (int n = 621, a = 8; n >= 477; n -= 8, a += 8) {
        Wait(10);
        if (dc && panel_.IsValid() && !AnimationSkipped()) panel_.PaintTo(dc.get(), n, kPanelY, a, kPanelHeight, kPanelColumn, 0, SRCCOPY);
    }
    if (!panel_.IsValid()) return;
    if (dc) panel_.PaintTo(dc.get(), kPanelX, kPanelY, kPanelWidth, kPanelHeight, kPanelColumn, 0, SRCCOPY);
    surface_.PasteImage(&panel_, kPanelX, kPanelY, kPanelWidth, kPanelHeight, kPanelColumn, 0, SRCCOPY);
}

void Board::WipeScreen() {
    AnimationScope animation(*this);
    SetBackground(kTitleTextureBitmap);
    std::unique_ptr<CDC> dc = WindowDC();
    Clock& clock = CurrentClock();
    const int th = texture_.GetHeight();
    for (int i = 0, j = kBoardHeight - 1; i <= kBoardHeight; i += 2, j -= 2) {
        if (AnimationSkipped()) {
            // The rows still open, closed at once.
            if (dc && texture_.IsValid() && i <= j)
                texture_.PaintTiledTo(dc.get(), 0, i, kBoardWidth - 1, j - i + 1, 0, PositiveMod(i, th), SRCCOPY);
            break;
        }
        if (dc && texture_.IsValid()) {
            for (int row : {i, j})
                if (row >= 0 && row < kBoardHeight)
                    texture_.PaintTiledTo(dc.get(), 0, row, kBoardWidth - 1, 1, 0, PositiveMod(row, th), SRCCOPY);
        }
        // A plain sleep: the wipe is no abort point.
        clock.SleepMs(PacedMs(5));
    }
    StopSound(0);
}

// Every text reaches the play area through these four: the English edition
// shows the catalogue's text for it.
void Board::Text(CFont& font, int x, int y, std::string_view message, int colour, bool small) {
    // An invalid colour ends the call before the listener is told, so the listener hears only of
    // text that is drawn.
    if (!ValidColour(colour)) return;
    const std::string_view text = Tr(message);
    if (BoardListener* listener = listener_.load(std::memory_order_acquire))
        listener->OnDrawText(x, y, text, colour, small);
    TextOnSurface(font, x, y, text, colours_[colour]);
}

void Board::TextOnSurface(CFont& font, int x, int y, std::string_view text, COLORREF colour) {
    surface_.BeginDraw();
    surface_.SelectFont(&font);
    surface_.SetBkMode(TRANSPARENT);
    surface_.SetTextColor(colour);
    surface_.TextOut(x, y, text);
    Size extent{};
    // Measured before EndDraw, while the font is still selected. Without a context the extent
    // stays zero and only the margin is shown.
    if (DibDC* dc = surface_.GetHeldDC()) extent = dc->GetTextExtent(text);
    surface_.EndDraw();
    // A glyph may reach a little past its cell.
    constexpr int kGlyphMargin = 2;
    // A text measuring 100 by 14 at (50, 30) is shown as 104 by 18 from (48, 28).
    ShowUnheld(x - kGlyphMargin, y - kGlyphMargin, extent.cx + 2 * kGlyphMargin, extent.cy + 2 * kGlyphMargin);
}

void Board::FillRect(int x, int y, int w, int h, int colour) {
    if (!ValidColour(colour)) return;
    surface_.FillSolidRect(x, y, w, h, colours_[colour]);
    ShowRect(x, y, w, h);
}

void Board::DrawFontText(const FontSpec& font, int x, int y, std::string_view message, COLORREF colour) {
    // Not shown: the window keeps the last step of the transient text that
    // led up to it (a fade's overlays pile up their edges, so the window's
    // copy is bolder than the picture's until the next repaint).
    surface_.TextOutWithFont(x, y, Tr(message), static_cast<int>(colour), font.pointTenths, font.face);
}

void Board::DrawFontTextBox(const FontSpec& font, const Rect& box, unsigned format, std::string_view message,
                            int colour) {
    // A copy, because the call below takes a pointer to the rectangle; the area shown is the box
    // as the caller gave it. Unlike in DrawFontText, colour is a table index here.
    Rect r = box;
    surface_.DrawTextBoxWithFont(Tr(message), &r, format, static_cast<int>(Colour(colour)), font.pointTenths,
                                 font.face);
    ShowRect(box.left, box.top, box.Width(), box.Height());
}

void Board::ShowTransientText(const FontSpec& font, int x, int y, std::string_view message, COLORREF colour) {
    const std::string_view text = Tr(message);
    // Drawn on the window alone, so the next copy of the picture over this place removes it.
    std::unique_ptr<CDC> dc = WindowDC();
    if (!dc) return;
    CFont face;
    face.CreatePointFont(font.pointTenths, font.face);
    dc->SelectObject(&face);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(colour);
    dc->TextOut(x, y, text);
}

// Reads the picture and not the window, so transient text has no effect on the result.
COLORREF Board::PicturePixel(int x, int y) { return surface_.GetPixel(x, y); }

void Board::DrawText(int x, int y, std::string_view text, int colour) { Text(large_font_, x, y, text, colour, false); }

void Board::DrawSmallText(int x, int y, std::string_view text, int colour) {
    Text(small_font_, x, y, text, colour, true);
}

// --- buttons and waits -----------------------------------------------------------

int Board::AddButton(int x, int y, int w, int h, int value, int kind) {
    return buttons_.Add(x, y, w, h, value, kind);
}

int Board::AddCardButton(int x, int y, int value, int index) {
    // Index 0 stands for the value's own image: value 3 with index 0 draws image 3, while value 3
    // with index 11 draws image 11 and still answers 3. A value of 0 draws without adding a
    // button.
    DrawCard(x, y, index ? index : value);
    if (value == 0) return -1;
    return AddButton(x, y, kCardWidth, kCardHeight, value, kCardButtonKind);
}

void Board::RemoveCardButtons(int value) {
    // 0 can mean all card buttons because AddCardButton adds none with that value.
    if (value != 0)
        buttons_.RemoveByValue(value);
    else
        buttons_.RemoveByKind(kCardButtonKind);
}

void Board::ShowAnswered(int answer) {
    std::lock_guard<std::mutex> lock(blink_mutex_);
    if (blink_held_.load(std::memory_order_relaxed)) return;
    // The answer alone stays lit; the other buttons give back what lies
    // under them, first, so that the answer's edge in a row they share with
    // it is lit again after them.
    int answered = -1;
    for (int s = 0; s < 6; ++s) {
        BlinkSlot& slot = blink_[s];
        if (slot.index.load(std::memory_order_acquire) == -1) continue;
        if (kBlinkBits[s] == answer) {
            answered = s;
            continue;
        }
        PasteBlinkSlot(s, slot.background);
    }
    if (answered >= 0) PasteBlinkSlot(answered, blink_images_[answered]);
    if (!std::any_of(blink_.begin(), blink_.end(), [](const BlinkSlot& slot) {
            return slot.index.load(std::memory_order_acquire) != -1;
        }))
        return;
    blink_held_.store(true, std::memory_order_release);
    blink_phase_.store(1, std::memory_order_release);
}

void Board::ReleaseAnswered() {
    std::lock_guard<std::mutex> lock(blink_mutex_);
    if (!blink_held_.load(std::memory_order_relaxed)) return;
    // Live again: every shown button lit, in slot order as a tick lights
    // them; the next tick after shows them lit once more.
    for (int s = 0; s < 6; ++s)
        if (blink_[s].index.load(std::memory_order_acquire) != -1) PasteBlinkSlot(s, blink_images_[s]);
    blink_held_.store(false, std::memory_order_release);
}

void Board::PasteBlinkSlot(int s, DibImage& image) {
    const int x = blink_[s].x.load(std::memory_order_relaxed);
    const int y = blink_[s].y.load(std::memory_order_relaxed);
    if (image.IsValid()) surface_.PasteImage(&image, x, y, kBlinkSize, kBlinkSize, 0, 0, SRCCOPY);
    ShowRect(x, y, kBlinkSize, kBlinkSize);
}

void Board::AddBlinkButtons(std::span<const BlinkButton> buttons) {
    std::array<const BlinkButton*, 6> bySlot{};
    for (const BlinkButton& b : buttons)
        if (const int s = BlinkSlotOf(b.bit); s >= 0) bySlot[s] = &b;
    if (std::none_of(bySlot.begin(), bySlot.end(), [](const BlinkButton* b) { return b != nullptr; })) return;
    ReleaseAnswered();  // a new prompt blinks from its start
    std::lock_guard<std::mutex> lock(blink_mutex_);
    // Every background before any button is lit: one taken after its
    // neighbour was lit would keep that neighbour's edge and show it while
    // they blink off and after they go. They are lit in slot order, as
    // the blink tick lights them, whatever order the list gives.
    for (int s = 0; s < 6; ++s)
        if (const BlinkButton* b = bySlot[s])
            CopyToPrivateImage(surface_, b->x, b->y, kBlinkSize, kBlinkSize, blink_[s].background);
    for (int s = 0; s < 6; ++s) {
        const BlinkButton* b = bySlot[s];
        if (!b) continue;
        if (blink_images_[s].IsValid())
            surface_.PasteImage(&blink_images_[s], b->x, b->y, kBlinkSize, kBlinkSize, 0, 0, SRCCOPY);
        ShowRect(b->x, b->y, kBlinkSize, kBlinkSize);
        BlinkSlot& slot = blink_[s];
        slot.x.store(b->x, std::memory_order_relaxed);
        slot.y.store(b->y, std::memory_order_relaxed);
        slot.index.store(AddButton(b->x, b->y, kBlinkSize, kBlinkSize, b->bit, BlinkKindOf(b->bit)),
                         std::memory_order_release);
    }
    blink_phase_.store(1, std::memory_order_release);
    WithWindow([](Window& window) { window.SetTimer(kBlinkTimer, kBlinkPeriodMs); });
}

void Board::RemoveBlinkButtons(int bits) {
    std::lock_guard<std::mutex> lock(blink_mutex_);
    for (int s = 0; s < 6; ++s) {
        BlinkSlot& slot = blink_[s];
        if (slot.index.load(std::memory_order_acquire) == -1 || !(kBlinkBits[s] & bits)) continue;
        WithWindow([](Window& window) { window.KillTimer(kBlinkTimer); });
        const int x = slot.x.load(std::memory_order_relaxed);
        const int y = slot.y.load(std::memory_order_relaxed);
        surface_.PasteImage(&slot.background, x, y, kBlinkSize, kBlinkSize, 0, 0, SRCCOPY);
        ShowRect(x, y, kBlinkSize, kBlinkSize);
        slot.index.store(-1, std::memory_order_release);
        buttons_.RemoveByValue(kBlinkBits[s]);
    }
    bool left = false;
    for (const BlinkSlot& slot : blink_) left |= slot.index.load(std::memory_order_acquire) != -1;
    if (!left) blink_held_.store(false, std::memory_order_release);
}

// Clears the button table only. Blinking slots keep their state and go on being drawn until
// RemoveBlinkButtons.
void Board::RemoveAllButtons() { buttons_.RemoveAll(); }

void Board::RemoveButtonsByValue(int value) { buttons_.RemoveByValue(value); }

void Board::RemoveButtonsByKind(int kind) { buttons_.RemoveByKind(kind); }

void Board::Nudge() {
    // Done by the window thread, which reads where the pointer really is
    // (another thread only knows where it was last seen over our windows).
    // The focus ring follows the wait's start and end there as well.
    bool posted = false;
    WithWindow([&](Window& window) {
        window.PostTask([this] {
            SetCursorPos(GetCursorPos());
            if (IsActive()) focus_.PromptChanged();
        });
        posted = true;
    });
    if (!posted && !detached_.load(std::memory_order_acquire)) SetCursorPos(GetCursorPos());
    if (BoardListener* listener = listener_.load(std::memory_order_acquire)) listener->OnPointerNudged();
}

int Board::WaitChoice(int mask, int timeoutMs) {
    // Nothing the player does before a decision carries past it.
    skip_.store(false, std::memory_order_release);
    return WaitFor(mask, timeoutMs, false);
}

int Board::WaitNotice(int mask, int timeoutMs) {
    if (!FastPace()) return WaitChoice(mask, timeoutMs);
    struct NoticeFlag {
        std::atomic<bool>& flag;
        explicit NoticeFlag(std::atomic<bool>& f) : flag(f) { flag.store(true, std::memory_order_release); }
        ~NoticeFlag() { flag.store(false, std::memory_order_release); }
    } noticeFlag(notice_);
    const int value = WaitFor(mask, timeoutMs, true);
    EndStep();
    return value;
}

int Board::WaitFor(int mask, int timeoutMs, bool notice) {
    wait_mask_.store(mask, std::memory_order_release);
    ReleaseAnswered();
    choosing_.store(true, std::memory_order_release);
    Nudge();
    pressed_.Clear();
    narrator_.WaitStarted([&] { return FocusStops(buttons_, mask); });
    if (BoardListener* listener = listener_.load(std::memory_order_acquire))
        listener->OnWaitChoiceStarted(mask, timeoutMs);
    auto accepted = [&] { return (pressed_.Read().kind & mask) != 0; };
    // Seen from outside, the record is polled every 100 ms: the generator
    // moves once a slice and a timeout lasts whole slices. Only the click
    // itself ends the sleep at once instead of at the slice's end. A notice
    // in the fast pace keeps its slices, each a third as long, so that the
    // generator moves as often as in the normal pace.
    const int slice = notice ? PacedMs(100) : 100;
    const std::int64_t slices = timeoutMs == 0 ? -1 : std::max<std::int64_t>(1, (std::int64_t{timeoutMs} + 99) / 100);
    const int total =
        slices < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(slices * slice, INT32_MAX / 100 * slice));
    CurrentClock().SleepSlices(
        total, slice, wake_, [&] { return accepted() || AbortPending() || (notice && AnimationSkipped()); },
        [this] {
            if (!replay_) SharedRandom().Next();
            AbortCheck();
        });
    AbortCheck();
    const ButtonInfo info = pressed_.Read();
    const bool answered = (info.kind & mask) != 0;
    answered_ = answered_ || answered;
    narrator_.WaitEnded(answered);
    EndChoice(answered ? info.value : 0, answered);
    return answered ? info.value : 0;
}

void Board::EndChoice(int value, bool answered) {
    choosing_.store(false, std::memory_order_release);
    if (answered) suggestion_.store(0, std::memory_order_release);
    // An answer is being carried out: until the next wait the buttons still
    // shown stand still, the answer's alone lit. (A timed wait that ran out
    // is one step of a prompt that keeps blinking.)
    if (answered) ShowAnswered(value);
    // A hint or the coach's word goes with the prompt it was shown at.
    if (answered && advice_.AnyShown())
        WithWindow([this](Window& window) {
            window.PostTask([this] {
                if (IsActive()) advice_.Erase();
            });
        });
    Nudge();
}

void Board::Wait(int ms) {
    if (ms <= 0) return;
    const int paced = PacedMs(ms);
    if (paced <= 0 || AnimationSkipped()) {
        AbortCheck();  // still an abort point
    } else {
        const int slept = CurrentClock().SleepSlices(
            paced, 100, wake_, [this] { return AbortPending() || AnimationSkipped(); }, [this] { AbortCheck(); });
        if (slept < paced) AbortCheck();
    }
    EndStep();
}

void Board::PlaySound(int slot, int mode) {
    if (sounds_) sounds_->Play(slot, mode);
}

void Board::StopSound(int slot) {
    if (sounds_) sounds_->Stop(slot);
}

// Holds until a choice is answered, so it has to be set again for each new prompt.
void Board::SuggestChoice(int value) { suggestion_.store(value, std::memory_order_release); }

void Board::RecordMatch(const MatchSummary& match) {
    if (demo_) return;  // a demo's matches count for nobody
    if (statistics_) statistics_(*this, match);
}

void Board::ShowRanking(int won, int first, int second, int game) {
    if (demo_) return;  // a demo's matches are nobody's
    if (ranking_) ranking_(*this, won, first, second, game);
}

}  // namespace tsukimado
