// Play by keys: the focus stops of a wait, the ring over the picture, and
// presses through the click path.
#include <gtest/gtest.h>

#include <cmath>

#include "TestArt.h"
#include "tests/games/TitleSetup.h"
#include "board/KeyboardFocus.h"
#include "tests/games/TitleSetup.h"
#include "board/testing/BoardHarness.h"
#include "platform/Platform.h"

using namespace tsukimado;
using namespace tsukimado::testing;

namespace {

constexpr Rect kAll{0, 0, 640, 400};

struct QuietGame : GameScript {
    using GameScript::GameScript;
    void Run() override {
        ++runs;
        Commands().Wait(1000);
    }
    static inline int runs = 0;
};

class KeyboardTest : public ::testing::Test, protected tsukimado::testing::TitleSetup {
protected:
    static void SetUpTestSuite() { testart::Register(); }
    void SetUp() override {
        NewYearPicturePending().store(true);
        QuietGame::runs = 0;
        for (int game = 1; game <= 3; ++game)
            RegisterGameScript(game, [](BoardCommands& b) -> std::unique_ptr<GameScript> {
                return std::make_unique<QuietGame>(b);
            });
    }
    void TearDown() override {
        for (int game = 1; game <= 3; ++game) RegisterGameScript(game, nullptr);
    }

    std::vector<int> StopValues() {
        std::vector<int> values;
        for (const FocusStop& s : FocusStops(h.board().Buttons(), h.board().WaitMask())) values.push_back(s.value);
        return values;
    }
    Rect StopRing(int n) {
        return MarkAround(FocusStops(h.board().Buttons(), h.board().WaitMask()), static_cast<std::size_t>(n)).Bounds();
    }
    bool WindowShowsSurface() { return h.WindowPicture(kAll) == h.SurfacePicture(kAll); }
    // At the next wait: held at its start.
    void NextWait() { ASSERT_TRUE(h.RunUntilWaits(1)); }

    BoardHarness h;
};

TEST_F(KeyboardTest, TheTitleByKeysWithTheRingOverThePicture) {
    h.Start(Title());
    ASSERT_NO_FATAL_FAILURE(NextWait());
    // The menu in the order it shows: きんご, おいちょかぶ, 指込.
    EXPECT_EQ(StopValues(), (std::vector<int>{2, 1, 3}));
    EXPECT_TRUE(h.board().Focus().Ring().IsEmpty());
    EXPECT_TRUE(WindowShowsSurface());

    const std::vector<COLORREF> surface = h.SurfacePicture(kAll);
    h.Key(kKeyTab);
    EXPECT_EQ(h.board().Focus().Ring(), StopRing(0));
    EXPECT_EQ(h.SurfacePicture(kAll), surface);  // drawn over the picture only
    EXPECT_FALSE(WindowShowsSurface());
    const Rect ring = StopRing(0);
    EXPECT_EQ(h.WindowPicture({ring.left + 1, ring.top + 1, ring.left + 2, ring.top + 2})[0], Rgb(255, 214, 0));
    // Inside the ring the picture is untouched.
    const Rect inside{ring.left + 3, ring.top + 3, ring.right - 3, ring.bottom - 3};
    EXPECT_EQ(h.WindowPicture(inside), h.SurfacePicture(inside));

    struct Step {
        int key, modifiers, stop;
    } steps[] = {
        {kKeyRight, 0, 1}, {kKeyDown, 0, 2}, {kKeyTab, 0, 0},  {kKeyLeft, 0, 2},
        {kKeyUp, 0, 1},    {kKeyTab, kModShift, 0},           {kKeyTab, kModShift, 2},
    };
    for (const Step& s : steps) {
        h.Key(s.key, s.modifiers);
        EXPECT_EQ(h.board().Focus().Ring(), StopRing(s.stop)) << s.key;
    }
    EXPECT_EQ(h.board().Pressed().kind, 0);  // moving presses nothing

    // 1 is the first name shown (きんご, value 2).
    h.Key('1');
    ASSERT_NO_FATAL_FAILURE(NextWait());
    EXPECT_EQ(h.player().Waits().back().mask, 0xff000);
    EXPECT_EQ(StopValues(), (std::vector<int>{0x8000, 0x4000}));  // A left of B
    h.Pump();
    EXPECT_EQ(h.board().Focus().Ring(), StopRing(0));  // the ring came along, on A
    EXPECT_EQ(h.sounds().PlayCount(6), 1);              // the click sound, as for a click

    // Escape answers B: back to the names.
    h.Key(kKeyEscape);
    ASSERT_NO_FATAL_FAILURE(NextWait());
    EXPECT_EQ(h.player().Waits().back().mask, 100);

    // 2: おいちょかぶ; Return on the ring's A starts it.
    h.Key('2');
    ASSERT_NO_FATAL_FAILURE(NextWait());
    h.Pump();
    h.Key(kKeyReturn);
    ASSERT_TRUE(h.RunUntil([&] { return QuietGame::runs == 1; }));
    EXPECT_EQ(h.board().GameMode(), 30);
}

TEST_F(KeyboardTest, ReturnAndLettersWithoutTheRing) {
    h.Start(Title());
    ASSERT_NO_FATAL_FAILURE(NextWait());
    h.Key('3');  // 指込
    ASSERT_NO_FATAL_FAILURE(NextWait());
    h.Key('b');
    ASSERT_NO_FATAL_FAILURE(NextWait());
    h.Key('3');
    ASSERT_NO_FATAL_FAILURE(NextWait());
    EXPECT_TRUE(h.board().Focus().Ring().IsEmpty());
    EXPECT_TRUE(WindowShowsSurface());  // no focus key yet: the picture as it is
    h.Key(kKeyReturn);                  // A, as the confirmation asks
    ASSERT_TRUE(h.RunUntil([&] { return QuietGame::runs == 1; }));
    EXPECT_EQ(h.board().GameMode(), 40);
}

TEST_F(KeyboardTest, TheRingComesBackWhereThePictureWasCopiedOverIt) {
    h.Start(Title());
    ASSERT_NO_FATAL_FAILURE(NextWait());
    h.Key(kKeyTab);
    const Rect ring = h.board().Focus().Ring();
    ASSERT_FALSE(ring.IsEmpty());
    const Rect inside{ring.left + 3, ring.top + 3, ring.right - 3, ring.bottom - 3};
    EXPECT_FALSE(h.board().Focus().Overlaps(inside));
    EXPECT_FALSE(h.board().Focus().Overlaps({0, 0, 10, 10}));
    EXPECT_TRUE(h.board().Focus().Overlaps({ring.left, ring.top, ring.left + 1, ring.top + 1}));
    // A script's copy of the picture to the window, as every drawing command makes it.
    h.board().ShowRect(0, 0, 640, 400);
    EXPECT_EQ(h.WindowPicture(kAll), h.SurfacePicture(kAll));
    h.Pump();
    EXPECT_EQ(h.WindowPicture({ring.left + 1, ring.top + 1, ring.left + 2, ring.top + 2})[0], Rgb(255, 214, 0));
}

TEST_F(KeyboardTest, AClickTakesTheRingAway) {
    h.Start(Title());
    ASSERT_NO_FATAL_FAILURE(NextWait());
    h.Key(kKeyDown);
    EXPECT_FALSE(h.board().Focus().Ring().IsEmpty());
    h.Click({10, 10});  // on no button
    EXPECT_TRUE(h.board().Focus().Ring().IsEmpty());
    EXPECT_TRUE(WindowShowsSurface());
    EXPECT_EQ(h.board().Pressed().kind, 0);
}

TEST_F(KeyboardTest, KeysDoNothingWhereNoButtonIsLive) {
    const std::initializer_list<int> keys = {'1', 'a', 'b', 'c', 'd', kKeyReturn, kKeySpace, kKeyEscape, kKeyTab, kKeyRight};
    // A wait that accepts none of the live buttons, one with no buttons,
    // and then no wait at all.
    h.player().When(0, [keys](const WaitInfo&) { return PlayerAction::Keys(keys); });
    h.player().When(0, [keys](const WaitInfo&) { return PlayerAction::Keys(keys); });
    int first = -1, second = -1;
    EXPECT_TRUE(h.RunScript([&](Board& s) {
        s.AddBlinkButton(270, 264, 0x8000);
        first = s.WaitChoice(512, 300);
        s.RemoveAllButtons();
        second = s.WaitChoice(0xff000, 300);
        s.AddBlinkButton(270, 264, 0x8000);
    }));
    for (int key : keys) EXPECT_FALSE(h.board().Key(key, 0)) << key;
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(h.sounds().PlayCount(6), 0);
    EXPECT_TRUE(h.board().Focus().Ring().IsEmpty());
    EXPECT_TRUE(WindowShowsSurface());
}

TEST_F(KeyboardTest, LettersPressTheButtonsMarkedSo) {
    // Red A, B, C, D and the blue A and B (only one of each letter shows at a time).
    struct Case {
        std::vector<int> bits;
        int key;
        int expected;
    } cases[] = {
        {{0x8000, 0x4000, 0x20000, 0x10000}, 'a', 0x8000},
        {{0x8000, 0x4000, 0x20000, 0x10000}, 'B', 0x4000},
        {{0x8000, 0x4000, 0x20000, 0x10000}, 'c', 0x20000},
        {{0x8000, 0x4000, 0x20000, 0x10000}, 'd', 0x10000},
        {{0x2000, 0x1000}, 'a', 0x2000},
        {{0x2000, 0x1000}, 'b', 0x1000},
        {{0x2000, 0x1000}, kKeyEscape, 0x1000},
        {{0x8000}, kKeyReturn, 0x8000},
        {{0x8000}, kKeySpace, 0x8000},
        {{0x8000, 0x4000}, 'c', 0},  // no C shows: the wait runs out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        BoardHarness fresh;
        fresh.player().When(0, [&c](const WaitInfo&) { return PlayerAction::Keys({c.key}); });
        int answer = -1;
        EXPECT_TRUE(fresh.RunScript([&](Board& s) {
            int y = 100;
            for (int bit : c.bits) s.AddBlinkButton(486, y += 36, bit);
            answer = s.WaitChoice(0xff000, 500);
            s.RemoveBlinkButtons(0xff000);
        }));
        EXPECT_EQ(answer, c.expected);
    }
}

// The ranking's wait has one button, the whole play area: Tab shows no ring
// round the window's edge but a caption of what Return or a click does.
TEST_F(KeyboardTest, WhereThePlayAreaIsOneButtonACaptionTakesTheRingsPlace) {
    struct Anywhere : GameScript {
        Anywhere(BoardCommands& b, int& answer) : GameScript(b), answer_(answer) {}
        void Run() override {
            Commands().AddButton(0, 0, 640, 400, 100, 0x1000);
            answer_ = Commands().WaitChoice(0x1000, 0);
        }
        int& answer_;
    };
    int answer = -1;
    h.Start([&answer](BoardCommands& b) { return std::make_unique<Anywhere>(b, answer); });
    ASSERT_NO_FATAL_FAILURE(NextWait());
    const std::vector<COLORREF> surface = h.SurfacePicture(kAll);
    h.Key(kKeyTab);
    EXPECT_TRUE(h.board().Focus().Mark().caption);
    const Rect caption = h.board().Focus().Ring();
    ASSERT_FALSE(caption.IsEmpty());
    EXPECT_GT(caption.Width(), 60);
    EXPECT_GE(caption.top, 300) << "low in the picture, clear of the ranking's rows";
    EXPECT_LE(caption.bottom, 400);
    EXPECT_EQ(h.SurfacePicture(kAll), surface);  // over the picture only
    // The edge of the play area shows the picture, the caption its text.
    const std::vector<COLORREF> window = h.WindowPicture(kAll);
    int captionLight = 0, elsewhereChanged = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * 640 + x;
            if (caption.Contains(x, y))
                captionLight += window[i] == kFocusLight;
            else
                elsewhereChanged += window[i] != surface[i];
        }
    EXPECT_EQ(elsewhereChanged, 0);
    EXPECT_GT(captionLight, 2 * caption.Width() + 40) << "a frame and the text's strokes";
    h.Key(kKeyReturn);
    ASSERT_TRUE(h.RunUntil([&] { return h.ThreadEnded(); }));
    EXPECT_EQ(answer, 100);
    EXPECT_TRUE(h.board().Focus().Ring().IsEmpty());
    EXPECT_EQ(h.WindowPicture(kAll), h.SurfacePicture(kAll));
}

TEST(FocusStops, ReadingOrderOneStopPerValue) {
    ButtonTable table;
    // A menu line: its blinking button and its text line share a value.
    table.Add(516, 204, 90, 16, 0x4000, 0x4800);
    table.Add(486, 198, 32, 32, 0x4000, 0x4800);
    table.Add(516, 176, 90, 16, 0x8000, 0x8800);
    table.Add(486, 170, 32, 32, 0x8000, 0x8800);
    // Four boxes in a row, added right to left, and a button of another kind.
    for (int k = 3; k >= 0; --k) table.Add(60 + 100 * k, 160, 47, 119, 100 + k, 0x1000);
    table.Add(0, 0, 640, 400, 7, 0x40000);

    std::vector<FocusStop> menu = FocusStops(table, 0x800);
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0].value, 0x8000);
    EXPECT_EQ(menu[1].value, 0x4000);
    // The stop is the button and its line; a press lands on the first entry.
    EXPECT_EQ(menu[1].box, (Rect{486, 198, 516 + 89, 198 + 31}));
    EXPECT_EQ(menu[1].parts, (std::vector<FocusPart>{{{516, 204, 516 + 89, 204 + 15}, false}, {{486, 198, 486 + 31, 198 + 31}, true}}));
    EXPECT_EQ(menu[1].hit.left, 516);

    std::vector<FocusStop> boxes = FocusStops(table, 0x1000);
    ASSERT_EQ(boxes.size(), 4u);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(boxes[k].value, 100 + k);

    std::vector<FocusStop> both = FocusStops(table, 0x1000 | 0x800);
    ASSERT_EQ(both.size(), 6u);
    EXPECT_EQ(both[0].value, 100);  // the boxes' row starts above the menu
    EXPECT_EQ(both[4].value, 0x8000);

    std::vector<FocusStop> anywhere = FocusStops(table, 0x40000);
    ASSERT_EQ(anywhere.size(), 1u);
    EXPECT_EQ(anywhere[0].box, (Rect{0, 0, 639, 399}));
    EXPECT_TRUE(FocusStops(table, 0).empty());
}

// Whether the mark paints the pixel (light or dark).
bool Paints(const FocusMark& mark, int x, int y) {
    for (const auto* set : {&mark.light, &mark.dark})
        for (const Rect& r : *set)
            if (r.Contains(x, y)) return true;
    return false;
}

bool InFace(const Rect& button, int x, int y, float radius) {
    return std::hypot(x + 0.5f - (button.left + 16), y + 0.5f - (button.top + 16)) < radius;
}

// Answer lines stacked as the side panel stacks them: the mark of each
// stays off every other line's button and text and off its own, rings
// what it can of its round button and underlines its text.
TEST(FocusMarks, StackedAnswerLinesGetWhatFitsOfARingAndAnUnderline) {
    struct Layout {
        int step, stripX, stripDy, stripWidth;
    } layouts[] = {{28, 516, -2, 112}, {30, 515, 0, 90}, {32, 516, 0, 112}, {36, 515, 0, 90}};
    const int values[4] = {0x8000, 0x4000, 0x20000, 0x10000};
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.step);
        ButtonTable table;
        for (int n = 0; n < 4; ++n) {
            const int y = 220 + l.step * n;
            table.Add(l.stripX, y + l.stripDy, l.stripWidth, 16, values[n], values[n] | 0x800);
            table.Add(486, y - 8, 32, 32, values[n], values[n] | 0x800);
        }
        const std::vector<FocusStop> stops = FocusStops(table, 0x800);
        ASSERT_EQ(stops.size(), 4u);
        for (std::size_t n = 0; n < stops.size(); ++n) {
            SCOPED_TRACE(n);
            const FocusMark mark = MarkAround(stops, n);
            ASSERT_FALSE(mark.IsEmpty());
            const Rect button = stops[n].parts[1].rect, strip = stops[n].parts[0].rect;
            int left = 0, right = 0;
            for (int y = 150; y < 400; ++y)
                for (int x = 440; x < 640; ++x) {
                    if (!Paints(mark, x, y)) continue;
                    for (std::size_t o = 0; o < stops.size(); ++o) {
                        const Rect otherButton = stops[o].parts[1].rect, otherStrip = stops[o].parts[0].rect;
                        ASSERT_FALSE(InFace(otherButton, x, y, 16)) << x << "," << y;
                        ASSERT_FALSE(otherStrip.Contains(x, y)) << x << "," << y;
                    }
                    left += x < button.left + 4;
                    right += x >= button.right - 4 && y < strip.top;
                }
            EXPECT_GT(left, 10) << "the ring's left side";
            EXPECT_GT(right, 2) << "the ring's upper right";
            // Under the text, right of where the ring meets it, clear of
            // the descenders that reach two rows below the strip.
            for (int x = button.right + 3; x < strip.right; ++x) {
                EXPECT_TRUE(Paints(mark, x, strip.bottom + 2) && Paints(mark, x, strip.bottom + 4)) << x;
                for (int y = strip.bottom; y < strip.bottom + 2; ++y) EXPECT_FALSE(Paints(mark, x, y)) << x << "," << y;
            }
        }
    }
}

// Round each stop of plain rectangles a full ring, as wide as the room
// between it and its neighbours allows: 3 pixels 5 off its sides and 2 off
// its top and bottom, 3 pixels 2 off it, 2 pixels 1 off it, or, where the
// neighbours leave no room, an underline alone.
TEST(FocusMarks, RectangleStopsGetTheWidestRingThatFits) {
    struct Case {
        int apart;  // between the left edges of cards 47 wide
        Rect bounds;
    } cases[] = {
        {100, {100 - 8, 100 - 5, 100 + 46 + 8, 100 + 78 + 5}},
        {56, {100 - 8, 100 - 5, 100 + 46 + 8, 100 + 78 + 5}},
        {54, {100 - 5, 100 - 5, 100 + 46 + 5, 100 + 78 + 5}},
        {52, {100 - 5, 100 - 5, 100 + 46 + 5, 100 + 78 + 5}},
        {50, {100 - 3, 100 - 3, 100 + 46 + 3, 100 + 78 + 3}},
        {48, {100, 100 + 78 + 2, 100 + 46, 100 + 78 + 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.apart);
        ButtonTable table;
        for (int k = 0; k < 3; ++k) table.Add(100 + c.apart * k - c.apart, 100, 47, 79, 1 + k, 512);
        const std::vector<FocusStop> stops = FocusStops(table, 512);
        const FocusMark mark = MarkAround(stops, 1);
        EXPECT_EQ(mark.Bounds(), c.bounds);
        EXPECT_FALSE(mark.caption);
        for (const FocusStop& other : {stops[0], stops[2]})
            for (const Rect& r : mark.light) EXPECT_TRUE(r.Intersect(other.box).IsEmpty());
    }
    // Nothing left for a ring but the edge of the play area: it stays inside.
    ButtonTable corner;
    corner.Add(0, 0, 47, 79, 1, 512);
    const FocusMark mark = MarkAround(FocusStops(corner, 512), 0);
    EXPECT_FALSE(mark.IsEmpty());
    EXPECT_TRUE(mark.Bounds().Intersect({0, 0, 640, 400}) == mark.Bounds());
}

// A button alone (次へ, 了解) gets a round ring close round its face, 3
// pixels at most beyond its square: the word above it stays clear.
TEST(FocusMarks, ALoneRoundButtonGetsARoundRing) {
    ButtonTable table;
    table.Add(528, 300, 32, 32, 0x8000, 0x8800);
    const FocusMark mark = MarkAround(FocusStops(table, 0x800), 0);
    EXPECT_EQ(mark.Bounds(), (Rect{528 - 3, 300 - 3, 528 + 32 + 3, 300 + 32 + 3}));
    int painted = 0;
    for (int y = 290; y < 345; ++y)
        for (int x = 515; x < 575; ++x) {
            if (!Paints(mark, x, y)) continue;
            ++painted;
            const float d = std::hypot(x + 0.5f - 544, y + 0.5f - 316);
            EXPECT_TRUE(d > 16 && d < 19.5f) << x << "," << y;
        }
    EXPECT_GT(painted, 150);
}

}  // namespace
