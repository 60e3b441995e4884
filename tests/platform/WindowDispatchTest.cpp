// Dispatch of input, paint, messages and the modal loop, headless.
#include <thread>

#include "platform/Cursor.h"
#include "tests/platform/PlatformTestSupport.h"

namespace tsukimado::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives one top-level window and its child through injected input, posted messages, invalidation
// and modal loops, and checks what reaches their handlers. Both windows append strings to one
// shared log, so a test can compare the order of events across them. Injected and posted events
// wait in a queue until Pump() or a modal loop dispatches them on the test's thread; asserting
// before that would miss them. Tests steer single decisions through hooks such as hit_test,
// set_cursor and pre_translate. A second fixture repeats the coordinate checks with the platform
// started at scale 2.
class WindowDispatch : public HeadlessPlatform {
protected:
    void SetUp() override {
        HeadlessPlatform::SetUp();
        ASSERT_TRUE(top.CreateTopLevel({100, 50, 300, 200}));
        // The child's rectangle is in top's client coordinates. With top at (100,50) the child
        // covers (110,80)-(210,180) on the screen, and top's point (15,35) is the child's (5,5), a
        // pair many tests below rely on.
        ASSERT_TRUE(child.CreateChild(top, {10, 30, 110, 130}));
        top.Show();
        Pump();
        // Showing the windows paints them. The log and the painted rectangles are emptied after
        // that, because the tests match whole lists and would trip over leftovers.
        log.clear();
        top.painted.clear();
        child.painted.clear();
    }
    // Must stay declared before the windows: they hold its address, and members are destroyed in
    // reverse order, so the log outlives both.
    std::vector<std::string> log;
    RecordingWindow top{"top", &log};
    RecordingWindow child{"child", &log};
};

TEST_F(WindowDispatch, ButtonsReachTheWindowUnderThePointerInItsClientCoordinates) {
    struct Case {
        // The child's right and bottom edges are exclusive: (109,129) is its last pixel, (99,99)
        // in its own coordinates, while x = 110 already belongs to top.
        Point at;          // in top's client coordinates
        int button;
        const char* down;  // expected entries
        const char* up;
    } cases[] = {
        {{15, 35}, headless::kLeft, "child:LDown 5,5", "child:LUp 5,5"},
        {{109, 129}, headless::kRight, "child:RDown 99,99", "child:RUp 99,99"},
        {{110, 35}, headless::kLeft, "top:LDown 110,35", "top:LUp 110,35"},  // just right of the child
        {{5, 5}, headless::kRight, "top:RDown 5,5", "top:RUp 5,5"},
    };
    for (const Case& c : cases) {
        // ElementsAre compares the whole log, so the previous case's entries must go first.
        log.clear();
        headless::Click(top, c.at, c.button);
        Pump();
        EXPECT_THAT(log, ElementsAre(c.down, c.up)) << c.at.x << "," << c.at.y;
    }
}

TEST_F(WindowDispatch, InjectingThroughAChildUsesItsClientCoordinates) {
    headless::Click(child, {3, 4});
    Pump();
    EXPECT_THAT(log, ElementsAre("child:LDown 3,4", "child:LUp 3,4"));
}

TEST_F(WindowDispatch, HiddenChildLetsThePointerThroughToItsParent) {
    child.Hide();
    Pump();
    // Hiding the child can make top repaint; clearing keeps that apart from the click.
    log.clear();
    headless::Click(top, {15, 35});
    Pump();
    EXPECT_THAT(Filter(log, "top:L"), ElementsAre("top:LDown 15,35", "top:LUp 15,35"));
    EXPECT_THAT(Filter(log, "child:"), IsEmpty());
}

TEST_F(WindowDispatch, MovesAskForTheCursorFromTheTopDownThenReachTheTarget) {
    // Returning true means the cursor is settled. Top has no hook yet and declines, so the request
    // goes on to the child.
    child.set_cursor = [](Window&, int) { return true; };
    headless::MouseMove(top, {20, 40});
    Pump();
    EXPECT_THAT(log, ElementsAre("top:SetCursor 1", "child:SetCursor 1", "child:Move 10,10"));
    // The pointer position is kept in screen coordinates: top's origin plus the client point,
    // (120,90).
    EXPECT_EQ(GetCursorPos(), (Point{100 + 20, 50 + 40}));

    log.clear();
    // Now top answers first and the child is no longer asked. The move itself still goes to the
    // child, at 21 - 10 = 11.
    top.set_cursor = [](Window&, int) { return true; };
    headless::MouseMove(top, {21, 40});
    Pump();
    EXPECT_THAT(log, ElementsAre("top:SetCursor 1", "child:Move 11,10"));  // the top-level window decided
}

TEST_F(WindowDispatch, CursorFallsBackToTheArrowWhenNobodySetsOne) {
    auto up = Cursor::UpArrow();
    child.set_cursor = [&](Window&, int) {
        // The handler sets the cursor itself; its true result only keeps the fallback from
        // replacing it.
        SetCursor(up);
        return true;
    };
    headless::MouseMove(top, {20, 40});
    Pump();
    EXPECT_EQ(CurrentCursor(), up);
    headless::MouseMove(top, {5, 5});  // over top, which declines
    Pump();
    EXPECT_EQ(CurrentCursor(), Cursor::Arrow());
}

TEST_F(WindowDispatch, PreTranslationSeesTheTargetThenItsParentAndMayConsume) {
    std::vector<std::string> seen;
    // The two hooks record different fields: m.client is relative to the target, giving (5,5), and
    // m.screen is 100 + 15, 50 + 35, giving (115,85).
    child.pre_translate = [&](const MouseMessage& m) {
        seen.push_back(At("child sees", m.client));
        return false;
    };
    top.pre_translate = [&](const MouseMessage& m) {
        seen.push_back(At("top sees", m.screen));
        // Consuming the press does not swallow the release: both hooks see it as well, and since
        // neither returns true for it, it is the one entry in the log.
        return m.action == MouseAction::LButtonDown;  // eat presses
    };
    headless::Click(top, {15, 35});
    Pump();
    EXPECT_THAT(seen, ElementsAre("child sees 5,5", "top sees 115,85", "child sees 5,5", "top sees 115,85"));
    EXPECT_THAT(log, ElementsAre("child:LUp 5,5"));
}

TEST_F(WindowDispatch, CaptionPressDragsTheWindowInsteadOfReachingTheHandlers) {
    // Icon (HTMENU), a button (HTCLIENT) and the rest of the bar (HTCAPTION).
    top.hit_test = [&](Point screen) {
        // The hook gets screen coordinates. Converting them keeps the zones attached to the window
        // after the drag below has moved it.
        Point p = top.ScreenToClient(screen);
        if (p.y >= 24) return HTCLIENT;
        if (p.x >= 6 && p.x < 21) return HTMENU;
        if (p.x >= 150 && p.x < 166) return HTCLIENT;
        return HTCAPTION;
    };
    std::vector<int> pre_codes;
    top.pre_translate = [&](const MouseMessage& m) {
        pre_codes.push_back(m.hitCode);
        return false;
    };
    // Compared as a difference, so drags counted before this point do not matter.
    const int drags = headless::DragCount();

    headless::ButtonDown(top, {155, 10});  // the button: an ordinary click
    headless::ButtonUp(top, {155, 10});
    Pump();
    EXPECT_THAT(Filter(log, "top:L"), ElementsAre("top:LDown 155,10", "top:LUp 155,10"));

    log.clear();
    headless::ButtonDown(top, {60, 10});  // the bar: a drag, as a window manager does it
    // The pointer moves by (30,20) between press and release, so the window goes from (100,50) to
    // (130,70) and keeps its 200x150 size.
    headless::MouseMove(top, {90, 30});
    headless::ButtonUp(top, {90, 30});
    Pump();
    EXPECT_EQ(headless::DragCount(), drags + 1);
    EXPECT_THAT(Filter(log, "top:L"), IsEmpty());
    EXPECT_EQ(top.WindowRect(), (Rect{130, 70, 330, 220}));

    log.clear();
    headless::ButtonDown(top, {10, 10});  // the icon: the system menu
    Pump();
    EXPECT_EQ(top.system_menu_opened, 1);
    // The drag has moved the window, so the expected point is worked out from its present
    // position: (140,80).
    EXPECT_EQ(top.system_menu_at, top.ClientToScreen({10, 10}));
    EXPECT_THAT(Filter(log, "top:L"), IsEmpty());
    EXPECT_EQ(pre_codes.front(), HTCLIENT);
    // Entries 0 and 1 are the button's press and release, so 2 is the caption press. Injecting
    // another mouse event earlier in this test would shift the index.
    EXPECT_EQ(pre_codes[2], HTCAPTION);  // pre-translation still sees the caption press
}

TEST_F(WindowDispatch, RightPressOnTheCaptionIsAnOrdinaryPress) {
    top.hit_test = [](Point) { return HTCAPTION; };
    const int drags = headless::DragCount();
    headless::ButtonDown(top, {60, 10}, headless::kRight);
    Pump();
    EXPECT_EQ(headless::DragCount(), drags);
    EXPECT_THAT(log, ElementsAre("top:RDown 60,10"));
}

TEST_F(WindowDispatch, HitTestNowhereDropsTheClick) {
    top.hit_test = [](Point) { return HTNOWHERE; };
    headless::Click(top, {5, 5});
    Pump();
    EXPECT_THAT(Filter(log, "top:L"), IsEmpty());
}

TEST_F(WindowDispatch, CloseArrivesFromAltF4TheWindowManagerAndAPostedMessage) {
    headless::Key(top, kKeyF4, kModAlt);
    headless::CloseRequest(top);
    top.Post(WM_CLOSE);
    Pump();
    EXPECT_THAT(Filter(log, "top:Close"), ElementsAre("top:Close", "top:Close", "top:Close"));
    headless::Key(top, kKeyF4);  // F4 alone is just a key
    Pump();
    EXPECT_THAT(Filter(log, "top:Key"), ElementsAre("top:Key " + std::to_string(kKeyF4)));
}

TEST_F(WindowDispatch, AltSpaceOpensTheSystemMenuAtTheWindowCorner) {
    headless::Key(top, kKeySpace, kModAlt);
    Pump();
    EXPECT_EQ(top.system_menu_opened, 1);
    EXPECT_EQ(top.system_menu_at, (Point{100, 50}));
}

TEST_F(WindowDispatch, DisabledWindowTakesNoInputButStillPaintsAndTicks) {
    top.Enable(false);
    // The point lies over the child, so this also shows that disabling top blocks input to its
    // child.
    headless::Click(top, {15, 35});
    headless::Key(top, kKeyF4, kModAlt);
    headless::CloseRequest(top);
    top.SetTimer(3, 100);
    top.Invalidate();
    // Moves the test clock by the timer's full period, so the timer is due when Pump() runs.
    clock_.Advance(100);
    Pump();
    EXPECT_THAT(log, ElementsAre("top:Timer 3", "top:Paint", "child:Paint"));
}

TEST_F(WindowDispatch, ActivationChangesReachOnNcActivate) {
    headless::Activate(top, true);
    headless::Activate(top, false);
    Pump();
    EXPECT_THAT(log, ElementsAre("top:Activate", "top:Deactivate"));
    EXPECT_FALSE(top.IsActive());
}

TEST_F(WindowDispatch, PostedMessagesFromAnotherThreadArriveInOrderOnTheWindowThread) {
    std::thread::id seen_on;
    std::thread other([&] {
        top.Post(WM_SYSCOMMAND, 32, 1234);
        top.Post(WM_USER + 5, 6, 7);
        top.PostTask([&] { seen_on = std::this_thread::get_id(); });
    });
    // Joining before Pump() ensures that all three posts are queued, and that nothing touches the
    // captured locals from the other thread any more.
    other.join();
    Pump();
    // WM_USER is 1024, so WM_USER + 5 is logged as 1029.
    EXPECT_THAT(log, ElementsAre("top:SysCommand 32 1234", "top:Message 1029 6 7"));
    EXPECT_EQ(seen_on, std::this_thread::get_id());
}

TEST_F(WindowDispatch, MessagesForADestroyedWindowAreDropped) {
    bool ran = false;
    child.Post(WM_USER);
    child.PostTask([&] { ran = true; });
    // The message and the task are both still queued here; destroying the window discards them, so
    // the lambda does not run.
    child.Destroy();
    Pump();
    EXPECT_FALSE(ran);
    EXPECT_THAT(Filter(log, "child:"), IsEmpty());
    headless::Click(top, {15, 35});  // where the child was
    Pump();
    EXPECT_THAT(Filter(log, "top:L"), ElementsAre("top:LDown 15,35", "top:LUp 15,35"));
}

TEST_F(WindowDispatch, DefaultSystemCommandsCloseAndMinimise) {
    top.Post(WM_SYSCOMMAND, SC_MINIMIZE);
    Pump();
    EXPECT_TRUE(top.IsMinimized());
    top.Post(WM_SYSCOMMAND, SC_CLOSE | 2);  // the low bits do not matter
    Pump();
    EXPECT_THAT(Filter(log, "top:Close"), ElementsAre("top:Close"));
    EXPECT_FALSE(top.IsVisible());  // the base close of a window that is not modal hides it
}

TEST_F(WindowDispatch, SettingThePointerSendsAFreshMoveAndCursorRequestEvenInPlace) {
    headless::MouseMove(top, {20, 40});
    Pump();
    log.clear();
    // From another thread the request is queued and needs Pump(). The position stays (120,90), yet
    // a cursor request and a move still follow.
    std::thread game([] { SetCursorPos(GetCursorPos()); });  // the wait's nudge
    game.join();
    Pump();
    EXPECT_THAT(log, ElementsAre("top:SetCursor 1", "child:SetCursor 1", "child:Move 10,10"));

    log.clear();
    // The screen point (105,55) is top's (5,5), left of and above the child, so top is the target.
    // No Pump() is called before the check.
    SetCursorPos({100 + 5, 50 + 5});
    EXPECT_THAT(log, ElementsAre("top:SetCursor 1", "top:Move 5,5"));  // on the window thread: at once
    EXPECT_EQ(GetCursorPos(), (Point{105, 55}));
}

TEST_F(WindowDispatch, ScreenAndClientCoordinatesOfAChild) {
    EXPECT_EQ(child.WindowRect(), (Rect{110, 80, 210, 180}));
    EXPECT_EQ(child.ScreenToClient({115, 85}), (Point{5, 5}));
    EXPECT_EQ(child.ClientToScreen({0, 0}), (Point{110, 80}));
    // The child's rectangle follows its parent: with top at the origin, the child's screen and
    // parent coordinates coincide.
    top.Move(0, 0);
    EXPECT_EQ(child.WindowRect(), (Rect{10, 30, 110, 130}));
}

// --- Painting ---

TEST_F(WindowDispatch, InvalidationPaintsOnceWithTheUnionAndPassesTheCoveredPartToChildren) {
    top.Invalidate({0, 0, 20, 20});
    top.Invalidate({15, 35, 30, 50});  // reaches into the child
    Pump();
    EXPECT_THAT(log, ElementsAre("top:Paint", "child:Paint"));
    // The union is the bounding box of both rectangles. It meets the child's area in
    // (10,30)-(30,50), which is (0,0)-(20,20) in the child's coordinates, more than the second
    // rectangle alone would give.
    EXPECT_THAT(top.painted, ElementsAre(Rect{0, 0, 30, 50}));
    EXPECT_THAT(child.painted, ElementsAre(Rect{0, 0, 20, 20}));
}

TEST_F(WindowDispatch, ChildInvalidationLeavesTheParentAlone) {
    child.Invalidate({1, 2, 3, 4});
    Pump();
    // Invalidation passes from parent to child, not the other way.
    EXPECT_THAT(log, ElementsAre("child:Paint"));
    EXPECT_THAT(child.painted, ElementsAre(Rect{1, 2, 3, 4}));
}

TEST_F(WindowDispatch, HiddenWindowsArePaintedWhenShown) {
    top.Hide();
    top.Invalidate();
    Pump();
    EXPECT_THAT(log, IsEmpty());
    top.Show();
    Pump();
    EXPECT_THAT(log, ElementsAre("top:Paint", "child:Paint"));
}

TEST_F(WindowDispatch, ExposePaintsEverything) {
    headless::Expose(top);
    Pump();
    EXPECT_THAT(log, ElementsAre("top:Paint", "child:Paint"));
    EXPECT_THAT(top.painted, ElementsAre(top.ClientRect()));
}

TEST_F(WindowDispatch, BackgroundColourFillsTheInvalidAreaBeforePaint) {
    top.SetBackgroundColor(Rgb(1, 2, 3));
    top.Invalidate({0, 0, 4, 4});
    Pump();
    // The rectangle's far edges are exclusive: (3,3) is the last filled pixel and (4,4) keeps its
    // black.
    EXPECT_EQ(top.FrontBufferPixel(3, 3), Rgb(1, 2, 3));
    EXPECT_EQ(top.FrontBufferPixel(4, 4), Rgb(0, 0, 0));
}

TEST_F(WindowDispatch, ChildDrawingIsOffsetAndClippedToTheChild) {
    auto dc = child.GetDC();
    ASSERT_TRUE(dc);
    // The fill overshoots the 100x100 child on all four sides. In top's coordinates just (10,30)
    // to (109,129) may turn red, and the neighbouring pixels checked below must stay black.
    dc->FillSolidRect(-5, -5, 500, 500, Rgb(200, 0, 0));
    EXPECT_EQ(child.FrontBufferPixel(0, 0), Rgb(200, 0, 0));
    EXPECT_EQ(top.FrontBufferPixel(10, 30), Rgb(200, 0, 0));
    EXPECT_EQ(top.FrontBufferPixel(109, 129), Rgb(200, 0, 0));
    EXPECT_EQ(top.FrontBufferPixel(9, 30), Rgb(0, 0, 0));
    EXPECT_EQ(top.FrontBufferPixel(110, 129), Rgb(0, 0, 0));
    EXPECT_EQ(top.FrontBufferPixel(10, 130), Rgb(0, 0, 0));
    // The headless screen shows it once the window thread has presented.
    EXPECT_EQ(headless::ScreenPixel(top, 10, 30), Rgb(0, 0, 0));
    Pump();
    EXPECT_EQ(headless::ScreenPixel(top, 10, 30), Rgb(200, 0, 0));
    EXPECT_EQ(headless::ScreenPixel(top, 9, 30), Rgb(0, 0, 0));
}

// --- Modal loop ---

TEST_F(WindowDispatch, ModalRunDisablesTheOwnerAndReturnsTheResult) {
    RecordingWindow dialog("dialog", &log);
    ASSERT_TRUE(dialog.CreateTopLevel({120, 70, 220, 140}, WindowKind::Normal, &top));
    bool owner_enabled_inside = true;
    // Queued before RunModal(), so the dialog's own loop runs it, at a time when the owner is
    // already disabled.
    top.PostTask([&] {
        owner_enabled_inside = top.IsEnabled();
        headless::Click(top, {5, 5});  // blocked: the owner is disabled
        // Posted after the click, so the loop is still running when the click is injected.
        dialog.PostTask([&] { dialog.EndModal(7); });
    });
    EXPECT_EQ(dialog.RunModal(), 7);
    EXPECT_FALSE(owner_enabled_inside);
    EXPECT_TRUE(top.IsEnabled());
    EXPECT_FALSE(dialog.IsVisible());
    // Pumps once more with the owner enabled again, to show that the blocked click was dropped and
    // not merely held back.
    Pump();
    EXPECT_THAT(Filter(log, "top:L"), IsEmpty());
}

TEST_F(WindowDispatch, ClosingAModalWindowEndsItWithCancel) {
    RecordingWindow dialog("dialog", &log);
    ASSERT_TRUE(dialog.CreateTopLevel({120, 70, 220, 140}, WindowKind::Normal, &top));
    // Closing a modal window ends its loop with IDCANCEL, whereas the same close on a window that
    // is not modal just hides it.
    dialog.PostTask([&] { headless::Key(dialog, kKeyF4, kModAlt); });
    EXPECT_EQ(dialog.RunModal(), IDCANCEL);
}

TEST_F(WindowDispatch, DestroyingAModalWindowEndsItsLoop) {
    RecordingWindow dialog("dialog", &log);
    ASSERT_TRUE(dialog.CreateTopLevel({120, 70, 220, 140}, WindowKind::Normal, &top));
    dialog.PostTask([&] { dialog.Destroy(); });
    // -1 tells destruction apart from a result given to EndModal() and from IDCANCEL; the owner
    // must be enabled again on this path too.
    EXPECT_EQ(dialog.RunModal(), -1);
    EXPECT_TRUE(top.IsEnabled());
}

// What the window thread has to do, as a thread that holds it in lock step
// sees it: a task, an invalid area, a timer once it falls due.
TEST_F(WindowDispatch, WorkDueTellsWhatTheWindowThreadWouldHandle) {
    EXPECT_FALSE(headless::WorkDue());
    top.PostTask([] {});
    EXPECT_TRUE(headless::WorkDue());
    Pump();
    EXPECT_FALSE(headless::WorkDue());
    child.Invalidate();
    EXPECT_TRUE(headless::WorkDue());
    Pump();
    top.SetTimer(1, 50);
    EXPECT_FALSE(headless::WorkDue());
    clock_.Advance(50);
    EXPECT_TRUE(headless::WorkDue());
    Pump();
    EXPECT_FALSE(headless::WorkDue());
    // Drawing alone leaves nothing to handle but its presentation.
    top.GetDC()->FillSolidRect(0, 0, 4, 4, Rgb(1, 2, 3));
    EXPECT_FALSE(headless::WorkDue());
}

// --- Keeping less ---

// A headless platform that keeps no screen copy, and maybe no pixels either;
// a shown window with a child.
class WindowKeepingLess : public HeadlessPlatform {
protected:
    void SetUp() override {}
    void Start(bool pixels) {
        PlatformOptions options{PlatformBackend::Headless, 1};
        options.headless_screen = false;
        options.headless_pixels = pixels;
        StartPlatform(options);
        ASSERT_TRUE(top.CreateTopLevel({0, 0, 40, 30}));
        ASSERT_TRUE(child.CreateChild(top, {2, 4, 22, 14}));
        top.SetBackgroundColor(Rgb(1, 2, 3));
        top.Show();
        Pump();
    }
    std::vector<std::string> log;
    RecordingWindow top{"top", &log};
    RecordingWindow child{"child", &log};
};

// The picture is drawn and presented as ever (its damage taken), only no
// copy is kept for ScreenPixel.
TEST_F(WindowKeepingLess, WithoutTheScreenCopyDrawsIntoTheFrontBuffer) {
    ASSERT_NO_FATAL_FAILURE(Start(true));
    top.GetDC()->FillSolidRect(2, 3, 4, 5, Rgb(9, 8, 7));
    EXPECT_TRUE(PumpEvents(0));
    EXPECT_FALSE(PumpEvents(0));
    EXPECT_EQ(top.FrontBufferPixel(2, 3), Rgb(9, 8, 7));
    EXPECT_EQ(headless::ScreenPixel(top, 2, 3), CLR_INVALID);
}

// Painted, clicked and resized as ever; drawing into it does nothing and
// leaves nothing to present, and there is no picture to read.
TEST_F(WindowKeepingLess, WithoutPixelsPaintsAndTakesInputButKeepsNoPicture) {
    ASSERT_NO_FATAL_FAILURE(Start(false));
    EXPECT_THAT(Filter(log, "child:Paint"), ElementsAre("child:Paint"));
    headless::Click(child, {3, 4});
    Pump();
    EXPECT_THAT(Filter(log, "child:L"), ElementsAre("child:LDown 3,4", "child:LUp 3,4"));
    std::unique_ptr<CDC> dc = child.GetDC();
    ASSERT_TRUE(dc);
    dc->FillSolidRect(0, 0, 5, 5, Rgb(9, 8, 7));
    EXPECT_FALSE(PumpEvents(0));
    EXPECT_EQ(top.FrontBuffer(), nullptr);
    EXPECT_EQ(child.FrontBufferPixel(0, 0), CLR_INVALID);
    EXPECT_EQ(headless::ScreenPixel(top, 2, 4), CLR_INVALID);
    top.SetSize(50, 40);
    log.clear();
    Pump();
    EXPECT_THAT(Filter(log, "top:Paint"), ElementsAre("top:Paint"));
    EXPECT_EQ(top.FrontBuffer(), nullptr);
}

// --- Scale ---

class ScaledWindow : public HeadlessPlatform {
protected:
    void SetUp() override {
        // Starts the platform at scale 2 before any window exists. Window rectangles below remain
        // unscaled: top is 50x30, shown as 100x60 screen pixels.
        StartPlatform(2);
        ASSERT_TRUE(top.CreateTopLevel({10, 10, 60, 40}));
        ASSERT_TRUE(child.CreateChild(top, {2, 24, 42, 29}));
        top.Show();
        Pump();
        log.clear();
    }
    std::vector<std::string> log;
    RecordingWindow top{"top", &log};
    RecordingWindow child{"child", &log};
};

TEST_F(ScaledWindow, PointerPositionsAreDividedByTheScale) {
    // Pixel (25,53) divides down to (12,26), the same point as (24,52) in the release below. Less
    // the child's origin (2,24), that is (10,2).
    headless::ButtonAtPixel(top, 2 * 12 + 1, 2 * 26 + 1, true);  // the lower right of a 2x2 block
    headless::ButtonAtPixel(top, 2 * 12, 2 * 26, false);
    // Pixel (3,47) becomes (1,23), to the left of the child and one row above it, so top gets the
    // move. On the screen that is (11,33).
    headless::MouseMoveAtPixel(top, 3, 47);
    Pump();
    EXPECT_THAT(Filter(log, "child:L"), ElementsAre("child:LDown 10,2", "child:LUp 10,2"));
    EXPECT_THAT(Filter(log, "top:Move"), ElementsAre("top:Move 1,23"));
    EXPECT_EQ(GetCursorPos(), (Point{11, 33}));
}

TEST_F(ScaledWindow, ThePictureIsShownScaled) {
    auto dc = top.GetDC();
    dc->SetPixelV(3, 4, Rgb(0, 255, 0));
    Pump();
    // Pixel (3,4) fills the block x 6 to 7, y 8 to 9; the checks after the loop look just left,
    // right and below it.
    for (int y = 8; y < 10; ++y) {
        for (int x = 6; x < 8; ++x) EXPECT_EQ(headless::ScreenPixel(top, x, y), Rgb(0, 255, 0)) << x << "," << y;
    }
    EXPECT_EQ(headless::ScreenPixel(top, 5, 8), Rgb(0, 0, 0));
    EXPECT_EQ(headless::ScreenPixel(top, 8, 9), Rgb(0, 0, 0));
    EXPECT_EQ(headless::ScreenPixel(top, 6, 10), Rgb(0, 0, 0));
}

TEST_F(ScaledWindow, ScreenCoordinatesStayInWindowPixels) {
    // A window at (10, 10) of size 50x30 covers (10, 10)-(60, 40) of the
    // screen whatever the scale, so hit tests work on unscaled rectangles.
    Point seen;
    top.hit_test = [&](Point screen) {
        seen = screen;
        return HTCLIENT;
    };
    // The last client pixel of the 50x30 window. The hook must see (10 + 49, 10 + 29), with no
    // factor of 2.
    headless::MouseMove(top, {49, 29});
    Pump();
    EXPECT_EQ(seen, (Point{59, 39}));
}

}  // namespace
}  // namespace tsukimado::test
