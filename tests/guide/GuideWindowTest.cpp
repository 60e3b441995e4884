// The guide window on the headless platform and the virtual clock: the
// chapter each game mode opens, page composition (arrows, history buttons,
// title box), navigation by arrows, tabs, links and history, the blinking
// arrows, the caption (hit test, activation, close), cursors and shut-down.
// With TSUKIMADO_GUIDE_LOOK=<dir> every page is also saved there as a .bmp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/DibImage.h"
#include "guide/GuidePages.h"
#include "guide/GuideWindow.h"
#include "platform/Cursor.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "res/EmbeddedResources.h"
#include "util/Clock.h"

namespace tsukimado {
namespace {

// The history buttons in window coordinates.
constexpr Point kBack{585, 407};
// The page image starts at (2, 24) in the window, so this is page point (620, 383), inside the
// forward button drawn at (607, 371). The back point works out in the same way.
constexpr Point kForward{622, 407};

class Guide : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is replaced before any window exists, so that the timers run on virtual time
        // from the start.
        SetCurrentClock(&clock);
        RegisterEmbeddedResources();
        ASSERT_TRUE(InitPlatform({PlatformBackend::Headless, 1}));
        // The size is 644 by 426: the 640 by 400 page plus the window frame. The guide takes over
        // this rectangle.
        ASSERT_TRUE(owner.CreateTopLevel({100, 80, 744, 506}));
        owner.Show();
        ASSERT_TRUE(guide.Create(&owner));
        Pump();
    }
    // Undoes SetUp from the top: the guide before its owner, both before the platform, and the
    // clock last. One test has destroyed the guide already, so a second Destroy must be harmless.
    void TearDown() override {
        guide.Destroy();
        owner.Destroy();
        ShutdownPlatform();
        SetCurrentClock(nullptr);
    }
    static void Pump() {
        // Goes on while events turn up, but for 20 rounds at most, so that a window which keeps
        // posting events cannot hang the test.
        for (int i = 0; i < 20 && PumpEvents(0); ++i) {
        }
    }
    // Takes window coordinates: a point on the page needs (2, 24) added.
    void Click(Point window) {
        headless::Click(guide, window);
        Pump();
    }
    // Moving the clock alone delivers nothing; the pump afterwards lets due timers reach the
    // window.
    void Advance(int ms) {
        clock.Advance(ms);
        Pump();
    }
    // Scans all slots and not just the first Count() of them, so a target left over from an
    // earlier page would be found as well.
    bool HasLink(int target) const {
        for (int i = 0; i < GuideLinks::kCapacity; ++i)
            if (guide.Links().At(i).target == target) return true;
        return false;
    }
    GuidePlace Shown() const { return {guide.Chapter(), guide.Page()}; }

    // Whether the page image shows bitmap id (blue transparent) at (x, y)
    // over the guide background.
    bool PageShows(int id, int x, int y) {
        // Builds the expected picture as the guide would, background first and the bitmap over it,
        // and compares only the bitmap's rectangle. Transparent pixels are therefore checked
        // against the background.
        DibImage expected(8, 640, 400, -1), background, bitmap;
        // Uses the page's own colour table, so both images round a colour to the same entry. With
        // another table, equal pictures could differ by pixel.
        expected.SetColourTable(0, 256, guide.PageImage().GetInfo()->bmiColors);
        background.LoadResourceBitmap(144, Rgb(0, 0, 255));
        bitmap.LoadResourceBitmap(id, Rgb(0, 0, 255));
        expected.PasteImage(&background, 0, 0, 640, 400, 0, 0, SRCCOPY);
        expected.PasteImage(&bitmap, x, y, bitmap.GetWidth(), bitmap.GetHeight(), 0, 0, SRCCOPY);
        for (int j = 0; j < bitmap.GetHeight(); ++j)
            for (int i = 0; i < bitmap.GetWidth(); ++i)
                if (guide.PageImage().GetPixel(x + i, y + j) != expected.GetPixel(x + i, y + j)) return false;
        return true;
    }
    // Reads the pixels row by row in page coordinates, right and bottom excluded. Two results can
    // be compared directly when the rectangles have the same size.
    std::vector<COLORREF> PageArea(const Rect& r) {
        std::vector<COLORREF> out;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) out.push_back(guide.PageImage().GetPixel(x, y));
        return out;
    }

    // Declared first and so destroyed last, after the windows.
    VirtualClock clock;
    Window owner;
    GuideWindow guide;
};

TEST_F(Guide, CreatedHiddenOverTheOwnerWithAnEightBitPage) {
    EXPECT_FALSE(guide.IsVisible());
    EXPECT_EQ(guide.WindowRect(), (Rect{100, 80, 744, 506}));
    EXPECT_EQ(guide.Owner(), &owner);
    const BitmapInfo* info = guide.PageImage().GetInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(guide.PageImage().GetWidth(), 640);
    EXPECT_EQ(guide.PageImage().GetHeight(), 400);
    EXPECT_EQ(info->bmiHeader.biBitCount, 8);
    // Until the first Open there is no chapter and the history is empty.
    EXPECT_EQ(Shown(), (GuidePlace{0, 0}));
    EXPECT_EQ(guide.History().Top(), -1);
}

TEST_F(Guide, OpeningPlacesItOverTheOwnerWhereverTheOwnerWasMoved) {
    guide.Open(10, 0);
    Pump();
    EXPECT_EQ(guide.WindowRect(), (Rect{100, 80, 744, 506}));
    guide.Hide();
    owner.Move(300, 200);
    // Opening the hidden guide fetches the owner's position anew; the size stays, so the right
    // edge is 300 + 644 = 944.
    guide.Open(20, 0);
    Pump();
    EXPECT_EQ(guide.WindowRect(), (Rect{300, 200, 944, 626}));
    // Moved by the player while open, it stays put for its own links and tabs.
    guide.Move(50, 60);
    headless::Click(guide, {597, 50});  // the tab of chapter 30
    Pump();
    EXPECT_EQ(guide.Chapter(), 30);
    // The tab changed the chapter, but the window was already visible and keeps the place it was
    // moved to.
    EXPECT_EQ(guide.WindowRect().left, 50);
    EXPECT_EQ(guide.WindowRect().top, 60);
}

TEST_F(Guide, EachGameModeOpensItsChapterOnPageZeroWithTheBackButtonGreyed) {
    struct Case {
        int mode, pages;
    } cases[] = {{10, 2}, {20, 3}, {30, 4}, {40, 3}};
    for (const Case& c : cases) {
        // A new window for each mode, as the history count of 1 would not hold in one that had
        // shown a chapter before.
        GuideWindow fresh;
        ASSERT_TRUE(fresh.Create(&owner));
        fresh.Open(c.mode, 0);
        Pump();
        EXPECT_TRUE(fresh.IsVisible()) << c.mode;
        EXPECT_EQ(fresh.Chapter(), c.mode);
        EXPECT_EQ(fresh.Page(), 0);
        EXPECT_EQ(fresh.PageCount(), c.pages);
        EXPECT_EQ(fresh.History().Count(), 1);
        EXPECT_TRUE(fresh.Arrows().next);
        EXPECT_FALSE(fresh.Arrows().previous);
        fresh.Destroy();
    }
    guide.Open(20, 0);
    Pump();
    // One history entry leaves nothing to go back to, so the button is greyed and has no link
    // either.
    EXPECT_TRUE(PageShows(152, 568, 371)) << "back greyed";
    EXPECT_FALSE(HasLink(kGuideBack));
    // Forward is live with a single history entry because it depends on there being a next page,
    // not on the history.
    EXPECT_TRUE(PageShows(153, 607, 371)) << "forward live";
    EXPECT_TRUE(HasLink(kGuideForward));
    EXPECT_TRUE(PageShows(145, 530, 11)) << "next arrow";
    // Bitmap 144 is the background itself, so a match over the whole page would mean that nothing
    // was drawn on it.
    EXPECT_TRUE(PageShows(144, 0, 0) == false) << "the page is not bare";
}

TEST_F(Guide, ArrowsAndForwardButtonFollowThePage) {
    guide.Open(30, 0);
    // The second opening adds a history entry, which is what makes the back button live below.
    guide.Open(30, 3);
    Pump();
    EXPECT_FALSE(guide.Arrows().next) << "last page";
    EXPECT_TRUE(guide.Arrows().previous);
    EXPECT_TRUE(PageShows(154, 607, 371)) << "forward greyed";
    EXPECT_FALSE(HasLink(kGuideForward));
    EXPECT_TRUE(PageShows(146, 372, 11));
    EXPECT_TRUE(PageShows(151, 568, 371)) << "back live: the history holds two pages";

    guide.Open(30, 1);
    Pump();
    EXPECT_TRUE(guide.Arrows().next);
    EXPECT_TRUE(guide.Arrows().previous);
    EXPECT_TRUE(PageShows(145, 530, 11));
    EXPECT_TRUE(PageShows(146, 372, 11));
}

TEST_F(Guide, NextArrowThenBackThenForward) {
    guide.Open(30, 0);
    Pump();
    // Page point (535, 26), inside the arrow picture drawn at (530, 11).
    Click({537, 50});  // the next arrow
    EXPECT_EQ(Shown(), (GuidePlace{30, 1}));
    EXPECT_TRUE(HasLink(kGuideBack));
    EXPECT_EQ(guide.History().Count(), 2);

    Click(kBack);  // back
    EXPECT_EQ(Shown(), (GuidePlace{30, 0}));
    // Back lowers the top without adding an entry.
    EXPECT_EQ(guide.History().Top(), 0);
    EXPECT_FALSE(HasLink(kGuideBack));

    Click(kForward);  // forward
    // Forward turns to the next page and pushes it: the new {30, 1} lands at index 1, above the
    // top that Back had lowered.
    EXPECT_EQ(Shown(), (GuidePlace{30, 1}));
    EXPECT_EQ(guide.History().Top(), 1);
    EXPECT_EQ(guide.History().At(1), (GuidePlace{30, 1}));

    Click({380, 50});  // the previous arrow
    EXPECT_EQ(Shown(), (GuidePlace{30, 0}));
    // The previous arrow returns to an earlier page but still pushes, so the top rises to 2
    // instead of falling to 0.
    EXPECT_EQ(guide.History().Top(), 2);
}

TEST_F(Guide, KeysTurnThePagesGoBackAndClose) {
    guide.Open(30, 0);
    Pump();
    // The arrow keys push and Backspace walks the history. The pushes are pages 0, 1, 2, 3, 2, so
    // three Backspaces show 3, 2, 1. Had the refused key on the last page pushed as well, the
    // second Backspace would show page 3 again.
    struct Step {
        int key;
        GuidePlace shown;
    } steps[] = {
        {kKeyLeft, {30, 0}},   // no page before the first
        {kKeyRight, {30, 1}},  {kKeyDown, {30, 2}}, {kKeyDown, {30, 3}},
        {kKeyRight, {30, 3}},  // nor after the last
        {kKeyUp, {30, 2}},     {kKeyBackspace, {30, 3}}, {kKeyBackspace, {30, 2}},
        {kKeyBackspace, {30, 1}},
    };
    for (const Step& s : steps) {
        headless::Key(guide, s.key);
        Pump();
        EXPECT_EQ(Shown(), s.shown) << s.key;
    }
    EXPECT_TRUE(guide.IsVisible());
    headless::Key(guide, kKeyEscape);
    Pump();
    EXPECT_FALSE(guide.IsVisible());
}

TEST_F(Guide, ArrowsAreDeadWhereNotShown) {
    guide.Open(10, 0);
    Pump();
    Click({380, 50});  // no previous arrow on page 0
    EXPECT_EQ(Shown(), (GuidePlace{10, 0}));
    guide.Open(10, 1);
    Pump();
    Click({537, 50});  // no next arrow on the last page
    Click(kForward);  // forward greyed
    EXPECT_EQ(Shown(), (GuidePlace{10, 1}));
    // The two entries come from the two openings; the three dead clicks added none.
    EXPECT_EQ(guide.History().Count(), 2);
}

TEST_F(Guide, TabsOpenTheirChaptersAndTheShownTabPushesNothing) {
    guide.Open(10, 0);
    Pump();
    const int tabs[4] = {10, 20, 30, 40};
    for (int i = 0; i < 4; ++i) {
        const Rect& r = kGuideTabs[i];
        const int before = guide.History().Count();
        Click({r.left + 5, r.top + 20});
        EXPECT_EQ(Shown(), (GuidePlace{tabs[i], 0}));
        // The first tab belongs to the page already shown and adds nothing; the other three push
        // one entry each.
        EXPECT_EQ(guide.History().Count(), before + (i == 0 ? 0 : 1)) << tabs[i];
    }
    Click({615, 50});  // the fourth tab again
    EXPECT_EQ(guide.History().Count(), 4);
    guide.Open(40, 2);
    Pump();
    Click({615, 50});
    EXPECT_EQ(Shown(), (GuidePlace{40, 0}));
    // Four entries from the tabs, one from opening page 2 and one from the tab that leads back to
    // page 0.
    EXPECT_EQ(guide.History().Count(), 6) << "from another page of the same chapter it does push";
}

TEST_F(Guide, TheUnderlinedLinkOpensTheOperationChapter) {
    guide.Open(10, 0);
    Pump();
    // The underline runs under the link's rectangle, in cyan.
    const COLORREF cyan = guide.PageImage().NearestColor(Rgb(0, 255, 255));
    // The link's rectangle ends at 380, exclusive, so the underline lies on the first row below
    // it. Eight points, 20 pixels apart, are sampled.
    for (int x = 50; x < 210; x += 20) EXPECT_EQ(guide.PageImage().GetPixel(x, 380), cyan) << x;
    // Page point (120, 370), inside the link, moved by the (2, 24) offset of the page in the
    // window.
    Click({2 + 120, 24 + 370});
    EXPECT_EQ(Shown(), (GuidePlace{11, 0}));
    EXPECT_TRUE(HasLink(kGuideBack));
    Click(kBack);
    EXPECT_EQ(Shown(), (GuidePlace{10, 0}));
}

TEST_F(Guide, HeadingAndTitleBoxesFollowTheChapter) {
    // Page coordinates of the two boxes. Comparing their pixels shows whether the same text was
    // drawn without reading the text itself.
    const Rect title{383, 11, 529, 47}, heading{102, 6, 347, 50};
    guide.Open(10, 0);
    Pump();
    const auto title10 = PageArea(title), heading10 = PageArea(heading);
    guide.Open(11, 0);
    Pump();
    EXPECT_EQ(PageArea(title), title10) << "chapters 10 and 11 share one title";
    EXPECT_NE(PageArea(heading), heading10);
    guide.Open(20, 0);
    Pump();
    EXPECT_NE(PageArea(title), title10);
    const auto heading20 = PageArea(heading);
    guide.Open(20, 1);
    Pump();
    EXPECT_EQ(PageArea(heading), heading20) << "the same heading on both pages";
}

TEST_F(Guide, ThePageKeepsTheColoursOfTheArtAndTheTextColoursExactly) {
    guide.Open(20, 1);
    Pump();
    DibImage background;
    ASSERT_TRUE(background.LoadResourceBitmap(144, -1));
    // The logo, the band around the boxes and the tabs: background only.
    for (const Rect& r : {Rect{0, 0, 100, 60}, Rect{350, 0, 370, 60}, Rect{545, 0, 640, 60}, Rect{0, 60, 640, 80}})
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                ASSERT_EQ(guide.PageImage().GetPixel(x, y), background.GetPixel(x, y)) << x << "," << y;
    // The yellow labels and the white body keep their colours.
    int yellow = 0, white = 0;
    // The texts of this page start at 90, and the area spans the label column and the start of the
    // body, so both colours must turn up in it.
    for (int y = 90; y < 160; ++y)
        for (int x = 50; x < 200; ++x) {
            // The comparison adds 1 for a match and 0 otherwise. An exact match is wanted, so a
            // colour rounded to a near palette entry would not be counted.
            yellow += guide.PageImage().GetPixel(x, y) == Rgb(255, 255, 0);
            white += guide.PageImage().GetPixel(x, y) == Rgb(255, 255, 255);
        }
    EXPECT_GT(yellow, 20);
    EXPECT_GT(white, 20);
}

TEST_F(Guide, AChapterWithoutTableChangesThePlaceButDrawsNothing) {
    guide.Open(20, 0);
    Pump();
    // The whole page is kept, since the old picture must stay to the last pixel.
    const auto before = PageArea({0, 0, 640, 400});
    guide.Open(50, 0);
    Pump();
    EXPECT_EQ(Shown(), (GuidePlace{50, 0}));
    EXPECT_EQ(PageArea({0, 0, 640, 400}), before);
    // The place is recorded although nothing was drawn for it.
    EXPECT_EQ(guide.History().Count(), 2);
    Click({565, 40});  // the tabs still work
    EXPECT_EQ(Shown(), (GuidePlace{10, 0}));
}

TEST_F(Guide, BackAfterTheHistoryWrappedLeadsToTheFirstEntry) {
    guide.Open(10, 0);
    // Alternates between two chapters, so that each opening differs from the place shown before
    // it. With the first one this fills the history to 255 entries.
    for (int i = 1; i < GuideHistory::kCapacity; ++i) guide.Open(i % 2 ? 20 : 30, 0);
    EXPECT_EQ(guide.History().Count(), 255);
    guide.Open(40, 1);
    Pump();
    // The push into the full table keeps only the first entry and adds its own, so Back leads
    // straight to chapter 10.
    EXPECT_EQ(guide.History().Count(), 2);
    EXPECT_TRUE(HasLink(kGuideBack));
    Click(kBack);
    EXPECT_EQ(Shown(), (GuidePlace{10, 0}));
}

TEST_F(Guide, ArrowsBlinkAfterTheFirstSecond) {
    guide.Open(30, 1);  // both arrows
    Pump();
    // A pixel of the triangle that the blank label lacks.
    DibImage with, without;
    with.LoadResourceBitmap(145, Rgb(0, 0, 255));
    without.LoadResourceBitmap(167, Rgb(0, 0, 255));
    // A negative x means "not found yet". The break leaves only the inner loop, and the condition
    // on tri.x ends the outer one.
    Point tri{-1, -1};
    for (int y = 0; y < 35 && tri.x < 0; ++y)
        for (int x = 0; x < 12; ++x)
            if (with.GetPixel(x, y) != without.GetPixel(x, y)) {
                tri = {x, y};
                break;
            }
    ASSERT_GE(tri.x, 0);
    // Reads the screen side: page point (530, 11) appears in the window at (532, 35).
    const auto at = [&] { return guide.FrontBufferPixel(532 + tri.x, 35 + tri.y); };
    EXPECT_EQ(at(), guide.PageImage().GetPixel(530 + tri.x, 11 + tri.y)) << "the composed page";
    // The count goes up every 500 ms and odd counts show the triangle. The first tick thus repeats
    // what the composed page shows, and the first visible change comes at 1000 ms.
    Advance(500);
    EXPECT_EQ(guide.BlinkCount(), 1);
    EXPECT_EQ(at(), with.GetPixel(tri.x, tri.y)) << "odd: with the triangle";
    Advance(500);
    EXPECT_EQ(guide.BlinkCount(), 2);
    EXPECT_EQ(at(), without.GetPixel(tri.x, tri.y)) << "even: without";
    Advance(500);
    EXPECT_EQ(at(), with.GetPixel(tri.x, tri.y));

    Click({537, 50});  // a new page restarts the count
    EXPECT_EQ(guide.BlinkCount(), 0);
    // The last page has only the previous arrow, which must be enough to keep the blinking going.
    guide.Open(30, 3);
    Pump();
    // Two steps with a pump after each, so that both ticks are delivered on their own.
    Advance(500);
    Advance(500);
    EXPECT_EQ(guide.BlinkCount(), 2) << "one arrow keeps the timer going";
}

TEST_F(Guide, CaptionHitTestCloseButtonAndReopening) {
    guide.Open(20, 0);
    Pump();
    // The count is a running total, so only the difference after the press is checked.
    const int drags = headless::DragCount();
    headless::ButtonDown(guide, {300, 10});
    headless::ButtonUp(guide, {300, 10});
    Pump();
    EXPECT_EQ(headless::DragCount(), drags + 1) << "the bar drags the window";
    EXPECT_TRUE(guide.IsVisible());

    Click({630, 12});  // the close button
    EXPECT_FALSE(guide.IsVisible());
    EXPECT_TRUE(guide.IsCreated()) << "closing only hides";
    // The hidden window is used again without another Create.
    guide.Open(40, 0);
    Pump();
    EXPECT_TRUE(guide.IsVisible());
    EXPECT_EQ(Shown(), (GuidePlace{40, 0}));
}

TEST_F(Guide, CaptionColoursFollowActivation) {
    guide.Open(10, 0);
    Pump();
    // This point lies in the caption and the next one on the left border; both change colour with
    // activation.
    EXPECT_EQ(guide.FrontBufferPixel(300, 12), Rgb(0, 0, 0));
    EXPECT_EQ(guide.FrontBufferPixel(0, 200), Rgb(128, 128, 128));
    headless::Activate(guide, false);
    Pump();
    EXPECT_EQ(guide.FrontBufferPixel(300, 12), Rgb(128, 128, 128));
    EXPECT_EQ(guide.FrontBufferPixel(0, 200), Rgb(170, 170, 170));
    headless::Activate(guide, true);
    Pump();
    EXPECT_EQ(guide.FrontBufferPixel(300, 12), Rgb(0, 0, 0));
}

TEST_F(Guide, TheHandOverArrowsTabsAndLinksOnly) {
    guide.Open(30, 0);
    // The second opening gives the back button something to return to, and the middle page gives
    // both arrows and a live forward button.
    guide.Open(30, 1);  // both arrows, both history buttons
    Pump();
    const Cursor* arrow = Cursor::Arrow();
    struct Case {
        Point at;
        bool hand;
    } cases[] = {
        {{537, 50}, true},   // next arrow
        {{380, 50}, true},   // previous arrow
        {{565, 40}, true},   // a tab
        {kBack, true},       // back, live
        {kForward, true},    // forward, live
        {{300, 200}, false}, // body
        {{300, 10}, false},  // caption
        {{630, 12}, false},  // close button
    };
    for (const Case& c : cases) {
        headless::MouseMove(guide, c.at);
        Pump();
        if (c.hand) EXPECT_NE(CurrentCursor(), arrow) << c.at.x << "," << c.at.y;
        else EXPECT_EQ(CurrentCursor(), arrow) << c.at.x << "," << c.at.y;
    }
    guide.Open(30, 0);  // no previous arrow now
    Pump();
    // The same point showed the hand before; without the arrow there it must be the plain cursor
    // again.
    headless::MouseMove(guide, {380, 50});
    Pump();
    EXPECT_EQ(CurrentCursor(), arrow);
}

TEST_F(Guide, DestroyReleasesThePageImageAndTheHandCursor) {
    guide.Open(10, 0);
    Pump();
    // Leaves the guide's own cursor current, so that Destroy has to take it away before the cursor
    // goes.
    headless::MouseMove(guide, {565, 40});  // a tab: the guide's hand
    Pump();
    ASSERT_NE(CurrentCursor(), Cursor::Arrow());
    guide.Destroy();
    EXPECT_TRUE(CurrentCursor() == nullptr || CurrentCursor() == Cursor::Arrow()) << "no cursor of a gone window";
    EXPECT_FALSE(guide.IsCreated());
    EXPECT_FALSE(guide.PageImage().IsValid());
    // A timer still running would fire into the destroyed window during this pump.
    Advance(1000);  // no timer left behind
}

TEST_F(Guide, EveryPageComposes) {
    // Null when the variable is not set; the pages are then composed and checked but not saved.
    const char* look = std::getenv("TSUKIMADO_GUIDE_LOOK");
    for (int c : {10, 11, 20, 30, 40}) {
        const GuideChapter* chapter = FindGuideChapter(c);
        for (int p = 0; p < chapter->pageCount; ++p) {
            guide.Open(c, p);
            Pump();
            EXPECT_EQ(guide.Arrows().next, p < chapter->pageCount - 1);
            EXPECT_EQ(guide.Arrows().previous, p > 0);
            if (look) {
                const std::string path = std::string(look) + "/guide-" + std::to_string(c) + "-" + std::to_string(p) + ".bmp";
                // Saves the window's front buffer, frame and caption included, under a name such
                // as guide-30-2.bmp. The pump above has to come first so that the buffer shows the
                // new page.
                guide.FrontBuffer()->SaveBmpFile(path);
            }
        }
    }
}

TEST_F(Guide, EachPageShownHandsItsTextsToTheReaderInReadingOrder) {
    std::vector<std::string> read;
    guide.SetPageReader([&read](const std::string& text) { read.push_back(text); });
    guide.Open(30, 0);
    Pump();
    headless::Key(guide, kKeyRight);
    Pump();
    ASSERT_EQ(read.size(), 2u);
    // The title box, the heading, then the body.
    EXPECT_TRUE(read[0].starts_with("おいちょ虎の巻\nおいちょかぶの進め方\n")) << read[0];
    EXPECT_TRUE(read[1].starts_with("おいちょ虎の巻\nおいちょかぶ進め方\n")) << read[1];
    guide.SetPageReader(nullptr);
}

}  // namespace
}  // namespace tsukimado
