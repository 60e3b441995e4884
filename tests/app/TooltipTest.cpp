// The caption tooltip on the headless platform and the virtual clock: its
// show delay and display time, where it appears, and the rules of the relay.
#include <gtest/gtest.h>

#include "app/CaptionBar.h"
#include "app/CaptionTooltip.h"
#include "gfx/DeviceContext.h"
#include "tests/platform/PlatformTestSupport.h"

namespace tsukimado {
namespace {

class Tooltip : public test::HeadlessPlatform {
protected:
    void SetUp() override {
        HeadlessPlatform::SetUp();
        ASSERT_TRUE(owner.CreateTopLevel({100, 50, 744, 476}));
        owner.Show();
        ASSERT_TRUE(tip.Create(owner));
        const CaptionLayout l = ComputeCaptionLayout(644);
        tip.AddTool("閉じる", l.close, 100);
        tip.AddTool("最小化", l.minimise, 101);
        tip.AddTool("ヘルプ", l.help, 102);
        Pump();
    }
    void TearDown() override {
        tip.DestroyTooltip();
        owner.Destroy();
        HeadlessPlatform::TearDown();
    }
    // A point of the owner's window on the screen.
    static Point Screen(int x, int y) { return {100 + x, 50 + y}; }
    void Advance(int ms) {
        clock_.Advance(ms);
        Pump();
    }
    Size TextSize(const std::string& text) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&tip.Font());
        return dc.GetTextExtent(text);
    }

    Window owner;
    CCaptionTooltip tip;
};

TEST_F(Tooltip, RestingOnTheCloseButtonShowsItsNameAfter1200msFor3000ms) {
    const Point pointer = Screen(630, 12);
    tip.Relay(MouseAction::Move, pointer);
    EXPECT_EQ(tip.Hovered(), 0);
    EXPECT_TRUE(tip.Pending());
    Advance(1199);
    EXPECT_FALSE(tip.IsVisible());
    Advance(1);
    ASSERT_TRUE(tip.IsVisible());
    EXPECT_FALSE(tip.Pending());
    EXPECT_EQ(tip.TextControl().GetWindowText(), "閉じる");

    // Centred on the pointer, 20 pixels below it, 10 and 4 pixels larger than the text.
    const Size text = TextSize("閉じる");
    ASSERT_GT(text.cx, 0);
    EXPECT_EQ(tip.WindowRect(), (Rect{pointer.x - text.cx / 2, pointer.y + 20, pointer.x - text.cx / 2 + text.cx + 10,
                                      pointer.y + 20 + text.cy + 4}));
    EXPECT_EQ(tip.FrontBufferPixel(0, 0), Rgb(0, 0, 0));  // the border
    EXPECT_EQ(tip.FrontBufferPixel(2, 2), kTooltipBackground);
    // The text child at (0, 1) of the client area inside the border, as
    // large as the whole tooltip; the client area clips it, so the border
    // stays whole on every side.
    const Window& client = *tip.TextControl().Parent();
    EXPECT_EQ(client.RectInParent(), (Rect{1, 1, text.cx + 9, text.cy + 3}));
    EXPECT_EQ(tip.TextControl().RectInParent(), (Rect{0, 1, text.cx + 10, text.cy + 5}));
    const int right = text.cx + 9, bottom = text.cy + 3;
    for (int y = 0; y <= bottom; ++y) {
        EXPECT_EQ(tip.FrontBufferPixel(0, y), Rgb(0, 0, 0)) << y;
        EXPECT_EQ(tip.FrontBufferPixel(right, y), Rgb(0, 0, 0)) << y;
    }
    for (int x = 0; x <= right; ++x) EXPECT_EQ(tip.FrontBufferPixel(x, bottom), Rgb(0, 0, 0)) << x;
    EXPECT_EQ(tip.FrontBufferPixel(1, 1), kTooltipBackground);
    EXPECT_EQ(tip.FrontBufferPixel(right - 1, bottom - 1), kTooltipBackground);

    Advance(2999);
    EXPECT_TRUE(tip.IsVisible());
    Advance(1);
    EXPECT_FALSE(tip.IsVisible());
    // Still on the same tool: it does not come back.
    tip.Relay(MouseAction::Move, Screen(631, 12));
    Advance(5000);
    EXPECT_FALSE(tip.IsVisible());
}

TEST_F(Tooltip, MovingStraightToAnotherToolShowsItAtOnce) {
    tip.Relay(MouseAction::Move, Screen(630, 12));
    Advance(1200);
    ASSERT_TRUE(tip.IsVisible());
    Advance(2000);
    tip.Relay(MouseAction::Move, Screen(575, 10));  // help
    EXPECT_TRUE(tip.IsVisible());
    EXPECT_FALSE(tip.Pending());
    EXPECT_EQ(tip.Hovered(), 2);
    EXPECT_EQ(tip.TextControl().GetWindowText(), "ヘルプ");
    Advance(2999);  // a fresh 3000 ms
    EXPECT_TRUE(tip.IsVisible());
    Advance(1);
    EXPECT_FALSE(tip.IsVisible());
}

TEST_F(Tooltip, ThePendingDelayKeepsRunningWhenThePointerMovesOn) {
    tip.Relay(MouseAction::Move, Screen(630, 12));
    Advance(600);
    tip.Relay(MouseAction::Move, Screen(595, 12));  // minimise, while the delay runs
    EXPECT_TRUE(tip.Pending());
    Advance(600);
    ASSERT_TRUE(tip.IsVisible());
    EXPECT_EQ(tip.TextControl().GetWindowText(), "最小化");
}

TEST_F(Tooltip, LeavingTheToolsOrPressingAButtonHidesIt) {
    struct Case {
        const char* what;
        MouseAction action;
        Point at;
    } cases[] = {
        {"below the band", MouseAction::Move, Screen(630, 25)},
        {"on the bar between tools", MouseAction::Move, Screen(300, 12)},
        {"over the maximise button, which has no tool", MouseAction::Move, Screen(610, 12)},
        {"a press on the tool", MouseAction::LButtonDown, Screen(630, 12)},
        {"a release on the tool", MouseAction::LButtonUp, Screen(630, 12)},
        {"a right press", MouseAction::RButtonDown, Screen(630, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tip.Relay(MouseAction::Move, Screen(630, 12));
        Advance(1200);
        ASSERT_TRUE(tip.IsVisible());
        tip.Relay(c.action, c.at);
        EXPECT_FALSE(tip.IsVisible());
        EXPECT_EQ(tip.Hovered(), -1);
        EXPECT_FALSE(tip.Pending());
        Advance(5000);  // both timers stopped
        EXPECT_FALSE(tip.IsVisible());
    }
    // A press during the delay cancels it.
    tip.Relay(MouseAction::Move, Screen(630, 12));
    tip.Relay(MouseAction::LButtonDown, Screen(630, 12));
    Advance(1200);
    EXPECT_FALSE(tip.IsVisible());
}

TEST_F(Tooltip, PointsAreTakenRelativeToTheOwnerWhereverItIs) {
    owner.Move(300, 200);
    tip.Relay(MouseAction::Move, {300 + 630, 200 + 12});
    EXPECT_EQ(tip.Hovered(), 0);
    tip.Relay(MouseAction::Move, Screen(630, 12));  // where the owner used to be
    EXPECT_EQ(tip.Hovered(), -1);
}

TEST_F(Tooltip, DestroyingStopsTheTimers) {
    tip.Relay(MouseAction::Move, Screen(630, 12));
    tip.DestroyTooltip();
    EXPECT_FALSE(tip.IsCreated());
    Advance(1200);
    tip.Relay(MouseAction::Move, Screen(630, 12));  // ignored once gone
    EXPECT_FALSE(tip.IsVisible());
}

}  // namespace
}  // namespace tsukimado
