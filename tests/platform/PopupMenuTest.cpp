// The pop-up menu and the system menu, tracked in their nested loop.
#include "platform/PopupMenu.h"
#include "tests/platform/PlatformTestSupport.h"

namespace tsukimado::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test starts with the same four entries: 0 is command 10, 1 a separator, 2 command 20 and 3
// the disabled command 30. Tests pass these indexes to Middle and ItemRect, while Track returns
// the command, or 0 when nothing was chosen.
class Menus : public HeadlessPlatform {
protected:
    void SetUp() override {
        HeadlessPlatform::SetUp();
        ASSERT_TRUE(owner.CreateTopLevel({0, 0, 300, 200}));
        owner.Show();
        menu.Append("一番(&A)", 10);
        menu.AppendSeparator();
        menu.Append("二番", 20);
        menu.Append("三番", 30, false);
        // Lets the owner's first paint and activation happen now and forgets them, so the log
        // holds what the test causes.
        Pump();
        log.clear();
    }
    // Runs action inside the menu's loop, once its window exists.
    void WhileTracking(std::function<void(Window&)> action) {
        // Must be called before Track, which blocks: its nested loop is what runs this task. The
        // action is captured by copy because WhileTracking has returned by then, and it has to end
        // the tracking for Track to return.
        owner.PostTask([this, action] {
            ASSERT_TRUE(menu.TrackingWindow());
            action(*menu.TrackingWindow());
        });
    }
    Point Middle(int item) {
        Rect r = menu.ItemRect(item);
        // The point is in the menu window's client coordinates, as the mouse helpers expect when
        // they are given that window.
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    std::vector<std::string> log;
    RecordingWindow owner{"owner", &log};
    PopupMenu menu;
};

TEST_F(Menus, ReleasingOverAnItemChoosesIt) {
    WhileTracking([this](Window& w) {
        headless::MouseMove(w, Middle(2));
        headless::Click(w, Middle(2));
    });
    EXPECT_EQ(menu.Track({40, 30}, &owner), 20);
    EXPECT_FALSE(menu.TrackingWindow());
}

TEST_F(Menus, TheMenuOpensWhereAsked) {
    Rect seen;
    WhileTracking([&](Window& w) {
        // Read while the menu is open, because its window is gone once Track has returned.
        seen = w.WindowRect();
        // Keys are sent to the owner and not to the menu window; the menu takes them while it is
        // tracking.
        headless::Key(owner, kKeyEscape);
    });
    menu.Track({40, 30}, &owner);
    EXPECT_EQ(seen.left, 40);
    EXPECT_EQ(seen.top, 30);
    EXPECT_GT(seen.Height(), menu.ItemRect(3).bottom);
}

TEST_F(Menus, DisabledItemsAndSeparatorsCannotBeChosen) {
    WhileTracking([this](Window& w) {
        // Neither click may close the menu or choose anything; Escape is what ends it, with 0.
        headless::Click(w, Middle(3));  // disabled
        headless::Click(w, Middle(1));  // separator
        headless::Key(owner, kKeyEscape);
    });
    EXPECT_EQ(menu.Track({0, 0}, &owner), 0);
}

TEST_F(Menus, APressOutsideDismissesItAndIsUsedUp) {
    WhileTracking([this](Window&) { headless::Click(owner, {250, 150}); });
    EXPECT_EQ(menu.Track({0, 0}, &owner), 0);
    // Gives a press that was passed on the chance to arrive, so that the empty log means
    // something. "owner:L" covers both the press and the release.
    Pump();
    EXPECT_THAT(Filter(log, "owner:L"), IsEmpty());
}

TEST_F(Menus, KeysMoveOverEnabledItemsAndChoose) {
    WhileTracking([this](Window&) {
        headless::Key(owner, kKeyDown);    // 一番
        headless::Key(owner, kKeyDown);    // over the separator to 二番
        headless::Key(owner, kKeyDown);    // 三番 is disabled: back to 一番
        headless::Key(owner, kKeyDown);    // 二番
        headless::Key(owner, kKeyReturn);
    });
    EXPECT_EQ(menu.Track({0, 0}, &owner), 20);
    // "a" is the letter marked by & in the first item, and it chooses that item at once, without
    // Return.
    WhileTracking([this](Window&) { headless::Key(owner, 'a'); });
    EXPECT_EQ(menu.Track({0, 0}, &owner), 10);
}

TEST_F(Menus, ACloseRequestDismissesItAndStillReachesTheWindow) {
    WhileTracking([this](Window&) { headless::CloseRequest(owner); });
    EXPECT_EQ(menu.Track({0, 0}, &owner), 0);
    // There is no Pump after Track, so the close must have reached the owner by the time Track
    // returned, and once only.
    EXPECT_THAT(Filter(log, "owner:Close"), ElementsAre("owner:Close"));
}

TEST_F(Menus, PressOnTheOpenerDraggedToAnItemChoosesIt) {
    // The window pressed to open the menu still gets the pointer's input.
    WhileTracking([this](Window& w) {
        // The item's middle goes from menu to screen to owner coordinates, since the owner is sent
        // the events. The menu has to map them back to find the item; no press is sent, just the
        // release.
        Point item = w.ClientToScreen(Middle(0));
        Point on_owner = owner.ScreenToClient(item);
        headless::MouseMove(owner, on_owner);
        headless::ButtonUp(owner, on_owner);
    });
    EXPECT_EQ(menu.Track({40, 30}, &owner), 10);
}

TEST_F(Menus, EnableItemFindsItemsByCommand) {
    // The argument is a command and not an index. The result tells whether an item has that
    // command, so 99 gives false.
    EXPECT_TRUE(menu.EnableItem(30, true));
    EXPECT_FALSE(menu.EnableItem(99, true));
    WhileTracking([this](Window& w) { headless::Click(w, Middle(3)); });
    EXPECT_EQ(menu.Track({0, 0}, &owner), 30);
}

// A window that keeps the base system-menu behaviour.
class PlainWindow : public Window {
public:
    std::vector<std::string> commands;

protected:
    void OnSysCommand(int command, std::intptr_t lparam) override {
        commands.push_back(std::to_string(command));
        Window::OnSysCommand(command, lparam);
    }
    // The base class is not called, so the window survives the close and its record can still be
    // read.
    void OnClose() override { commands.push_back("close"); }
};

TEST_F(Menus, SystemMenuHasTheUsualItemsAndItsCommandsReachOnSysCommand) {
    PlainWindow w;
    ASSERT_TRUE(w.CreateTopLevel({10, 10, 200, 100}));
    w.Show();
    w.SystemMenu().AppendSeparator();
    w.SystemMenu().Append("ようこそ(&W)...", 32);
    const auto& items = w.SystemMenu().Items();
    // Five standard entries, then the separator and the item appended above, which puts command 32
    // at index 6.
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0].command, SC_RESTORE);
    EXPECT_FALSE(items[0].enabled);
    EXPECT_EQ(items[1].command, SC_MOVE);
    EXPECT_EQ(items[2].command, SC_MINIMIZE);
    EXPECT_EQ(items[4].command, SC_CLOSE);

    headless::Key(w, kKeySpace, kModAlt);
    // Queued behind Alt+Space, so the menu that the key opens is already tracking when this runs.
    // The single Pump below covers both.
    w.PostTask([&] {
        Window* m = w.SystemMenu().TrackingWindow();
        ASSERT_TRUE(m);
        Rect r = w.SystemMenu().ItemRect(6);
        headless::Click(*m, {r.left + 5, r.top + 5});
    });
    Pump();
    headless::Key(w, kKeySpace, kModAlt);
    w.PostTask([&] { headless::Key(w, 'c'); });  // 閉じる(&C)
    Pump();
    // Command 32 ends at OnSysCommand, whereas the base class answers SC_CLOSE by calling OnClose,
    // hence the "close" after it.
    EXPECT_THAT(w.commands, ElementsAre("32", std::to_string(SC_CLOSE), "close"));
}

TEST_F(Menus, MoveFollowsThePointerUntilAClickAndEscapePutsItBack) {
    PlainWindow w;
    ASSERT_TRUE(w.CreateTopLevel({10, 10, 200, 100}));
    w.Show();
    w.PostTask([&] {
        headless::MouseMove(w, {95 + 30, 12 + 20});  // the pointer starts at the middle of the top band
        headless::ButtonDown(w, {95 + 30, 12 + 20});
    });
    w.Post(WM_SYSCOMMAND, SC_MOVE);
    Pump();
    // The pointer went from 95,12 to 125,32, so the window moves by 30,20 from 10,10 and keeps its
    // size of 190 by 90.
    EXPECT_EQ(w.WindowRect(), (Rect{40, 30, 230, 120}));

    w.PostTask([&] {
        headless::MouseMove(w, {0, 0});
        headless::Key(w, kKeyEscape);
    });
    w.Post(WM_SYSCOMMAND, SC_MOVE);
    Pump();
    // Escape goes back to where this move began, 40,30, and not to the place before the first
    // move.
    EXPECT_EQ(w.WindowRect(), (Rect{40, 30, 230, 120}));
}

}  // namespace
}  // namespace tsukimado::test
