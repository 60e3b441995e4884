#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "TestArt.h"
#include "tests/games/TitleSetup.h"
#include "tests/games/TitleSetup.h"
#include "board/testing/BoardHarness.h"

using namespace tsukimado;
using namespace tsukimado::testing;
using testart::ArtPixel;
using Text = BoardHarness::TextCall;

namespace {

constexpr const char* kCopyright = title_text::kCopyright;

// A game that notes what the title left it and paints the whole area.
struct FakeGame : GameScript {
    using GameScript::GameScript;
    // Reads the mode while the game runs, because the title sets it back to 10 afterwards. The
    // white shape leaves a trace on the outermost pixels, which the title does not repaint.
    void Run() override {
        ++runs;
        mode = dynamic_cast<Board&>(Commands()).GameMode();
        Commands().DrawShape(0, 0, 640, 400, 8, 2);
        Commands().Wait(1000);
    }
    // Static, because the title creates the script through MakeFake and the test has no hold on
    // the object itself.
    static inline int runs = 0;
    static inline int mode = 0;
};

std::unique_ptr<GameScript> MakeFake(BoardCommands& board) { return std::make_unique<FakeGame>(board); }

// A game that fails in the middle of its match, with its music playing, a
// button and a blinking button up and the screen held.
struct FailingGame : GameScript {
    using GameScript::GameScript;
    void Run() override {
        ++runs;
        Commands().PlaySound(3, -1);
        Commands().DrawShape(0, 0, 640, 400, 8, 2);
        Commands().AddButton(500, 300, 40, 40, 9, 4);
        const BlinkButton c{400, 300, 0x2000};
        Commands().AddBlinkButtons({&c, 1});
        Commands().HoldScreen();
        Commands().Wait(1000);
        throw std::out_of_range("card index 41");
    }
    static inline int runs = 0;
};

std::unique_ptr<GameScript> MakeFailing(BoardCommands& board) { return std::make_unique<FailingGame>(board); }

class TitleTest : public ::testing::Test, protected tsukimado::testing::TitleSetup {
protected:
    static void SetUpTestSuite() { testart::Register(); }
    void SetUp() override {
        NewYearPicturePending().store(true);
        FakeGame::runs = 0;
        FakeGame::mode = 0;
    }
    void TearDown() override {
        // A failed ASSERT leaves a test before its own cleanup, so the scripts are taken out here
        // as well.
        for (int game = 1; game <= 3; ++game) RegisterGameScript(game, nullptr);
    }

    BoardHarness& h() { return *harness_; }
    void Fresh(HarnessOptions options = {}) {
        // The old harness is destroyed before the new one is built; a plain assignment would build
        // the second while the first is still alive.
        harness_.reset();
        harness_ = std::make_unique<BoardHarness>(options);
    }
    COLORREF SurfaceAt(int x, int y) { return h().SurfacePicture({x, y, x + 1, y + 1})[0]; }
    // Searches the text calls logged since the last ClearLogs, so it tells that a text was drawn,
    // not when.
    bool Drew(const Text& t) {
        const auto& texts = h().Texts();
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    }
    // Needs at least one recorded wait, since back() on an empty list is undefined.
    const WaitInfo& LastWait() { return h().player().Waits().back(); }

    std::unique_ptr<BoardHarness> harness_ = std::make_unique<BoardHarness>();
};

const std::vector<Text> kTitleTexts = {
    {171, 305, kCopyright, 5, false},
    {170, 304, kCopyright, 4, false},
    {230, 208, title_text::kInvitation1, 6, false},
    {230, 240, title_text::kInvitation2, 6, false},
};

}  // namespace

TEST_F(TitleTest, TheTitleAndTheInvitation) {
    h().Start(Title());
    ASSERT_TRUE(h().RunUntilWaits(1));
    EXPECT_FALSE(NewYearPicturePending().load());  // not January
    EXPECT_EQ(h().Texts(), kTitleTexts);
    EXPECT_EQ(h().board().GameMode(), 10);
    EXPECT_EQ(h().board().GameSubPage(), 0);
    EXPECT_TRUE(h().sounds().IsLooping(2));
    const WaitInfo& wait = LastWait();
    EXPECT_EQ(wait.mask, 100);
    EXPECT_EQ(wait.timeoutMs, 0);
    struct Expected {
        ButtonRect rect;
        // From left to right the values are 2, 1, 3: a button carries the number of its game, not
        // its position.
        int value;
    } menu[] = {{{196, 160, 237, 177}, 2}, {{273, 160, 362, 177}, 1}, {{401, 160, 430, 177}, 3}};
    ASSERT_EQ(wait.buttons.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(wait.buttons[i].rect.left, menu[i].rect.left);
        EXPECT_EQ(wait.buttons[i].rect.top, menu[i].rect.top);
        EXPECT_EQ(wait.buttons[i].rect.right, menu[i].rect.right);
        EXPECT_EQ(wait.buttons[i].rect.bottom, menu[i].rect.bottom);
        EXPECT_EQ(wait.buttons[i].value, menu[i].value);
        EXPECT_EQ(wait.buttons[i].kind, 100);
    }
    // The picture: the frame untouched, the tile, the logo, the strip with its black see-through.
    EXPECT_EQ(SurfaceAt(0, 0), 0u);
    EXPECT_EQ(SurfaceAt(639, 399), 0u);
    EXPECT_EQ(SurfaceAt(1, 1), ArtPixel(176, 1, 1));
    EXPECT_EQ(SurfaceAt(220 + 10, 40 + 10), ArtPixel(133, 10, 10));
    EXPECT_EQ(SurfaceAt(182 + 2, 149 + 10), Rgb(240, 240, 0));
    // Column 7 of the strip is black there, so the tile shows through. Tiles are laid from the
    // Surface's origin: 189 % 32 = 29 and 159 % 32 = 31.
    EXPECT_EQ(SurfaceAt(182 + 7, 149 + 10), ArtPixel(176, (182 + 7) % 32, (149 + 10) % 32));
    EXPECT_EQ(h().WindowPicture({0, 0, 640, 400}), h().SurfacePicture({0, 0, 640, 400}));
}

TEST_F(TitleTest, EachChoiceIsConfirmedWithItsTextAndRunsInItsMode) {
    struct Case {
        int choice;
        Text confirm;
        int mode;
    } cases[] = {
        {1, {230, 208, title_text::kConfirmOichoKabu, 6, false}, 30},
        {2, {250, 208, title_text::kConfirmKingo, 6, false}, 20},
        {3, {250, 208, title_text::kConfirmSashikomi, 6, false}, 40},
    };
    for (const Case& c : cases) {
        Fresh();
        RegisterGameScript(c.choice, &MakeFake);
        FakeGame::runs = 0;
        h().player().Click(100, c.choice);
        h().Start(Title());
        ASSERT_TRUE(h().RunUntilWaits(2));
        h().ClearLogs();
        // The confirmation waits for the red A and B.
        EXPECT_EQ(LastWait().mask, 0xff000);
        ASSERT_EQ(LastWait().buttons.size(), 2u);
        EXPECT_EQ(LastWait().buttons[0].value, 0x4000);
        EXPECT_EQ(LastWait().buttons[0].rect.left, 350);
        EXPECT_EQ(LastWait().buttons[1].value, 0x8000);
        EXPECT_EQ(LastWait().buttons[1].rect.left, 270);
        EXPECT_EQ(LastWait().buttons[1].rect.top, 264);
        h().sounds().ClearEvents();
        h().Click({270 + 15, 264 + 15});  // A, during the wait
        ASSERT_TRUE(h().RunUntilWaits(1));  // the game, then the title again
        EXPECT_EQ(FakeGame::runs, 1);
        EXPECT_EQ(FakeGame::mode, c.mode);
        EXPECT_EQ(h().board().GameMode(), 10);
        EXPECT_EQ(h().Texts(), kTitleTexts);
        auto events = h().sounds().Events();
        auto stop2 = std::find(events.begin(), events.end(), SoundEvent{SoundEvent::Stop, 2, 0});
        auto stopAll = std::find(events.begin(), events.end(), SoundEvent{SoundEvent::Stop, 0, 0});
        auto play2 = std::find(events.begin(), events.end(), SoundEvent{SoundEvent::Play, 2, -1});
        EXPECT_TRUE(stop2 < stopAll && stopAll < play2);
        EXPECT_TRUE(h().sounds().IsLooping(2));
        // Nothing of the game's picture is left: the outermost pixels are
        // black again, on the Surface and in the window; the rest is the
        // title again.
        for (const Rect& edge : {Rect{0, 0, 640, 1}, Rect{0, 399, 640, 400}, Rect{0, 0, 1, 400}, Rect{639, 0, 640, 400}}) {
            for (const auto& picture : {h().SurfacePicture(edge), h().WindowPicture(edge)}) {
                ASSERT_EQ(picture.size(), static_cast<std::size_t>(edge.Width() * edge.Height()));
                EXPECT_EQ(std::count(picture.begin(), picture.end(), 0u), static_cast<long>(picture.size()))
                    << edge.left << "," << edge.top;
            }
        }
        EXPECT_EQ(SurfaceAt(1, 1), ArtPixel(176, 1, 1));
        EXPECT_EQ(h().board().Buttons().LiveCount(), 3);
        RegisterGameScript(c.choice, nullptr);
    }
}

TEST_F(TitleTest, TheConfirmationTexts) {
    h().player().Click(100, 2);
    h().Start(Title());
    ASSERT_TRUE(h().RunUntilWaits(2));
    const std::vector<Text> confirm = {{250, 208, title_text::kConfirmKingo, 6, false},
                                       {230, 240, title_text::kConfirm2, 6, false},
                                       {238, 272, title_text::kAnswerLine, 6, false}};
    // The log was not cleared, so the title and the invitation come first and the confirmation is
    // its last three entries.
    EXPECT_EQ(std::vector<Text>(h().Texts().end() - 3, h().Texts().end()), confirm);
    EXPECT_NE(h().board().BlinkSlotIndex(0), -1);  // red A
    EXPECT_NE(h().board().BlinkSlotIndex(1), -1);  // red B
    // A comes from the cell at column 96 and B from the next at 128. Their centres differ only in
    // green: Rgb(200, 0, 66) against Rgb(200, 30, 66).
    EXPECT_EQ(SurfaceAt(270 + 16, 264 + 16), ArtPixel(182, 96 + 16, 16));
    EXPECT_EQ(SurfaceAt(350 + 16, 264 + 16), ArtPixel(182, 128 + 16, 16));
}

TEST_F(TitleTest, DecliningReturnsToTheInvitationWithoutRedrawingTheTitle) {
    // With a script registered, a run count of 0 shows that the refusal kept the game from
    // starting, not the lack of a script.
    RegisterGameScript(1, &MakeFake);
    h().player().Click(100, 1).Click(0xff000, 0x4000);
    h().Start(Title());
    ASSERT_TRUE(h().RunUntilWaits(2));
    h().ClearLogs();
    ASSERT_TRUE(h().RunUntilWaits(1));
    EXPECT_EQ(LastWait().mask, 100);
    EXPECT_EQ(h().Texts(), std::vector<Text>(kTitleTexts.begin() + 2, kTitleTexts.end()));
    EXPECT_EQ(FakeGame::runs, 0);
    EXPECT_EQ(h().board().GameMode(), 10);
    EXPECT_EQ(h().board().BlinkSlotIndex(0), -1);
    EXPECT_EQ(h().board().BlinkSlotIndex(1), -1);
    // What lay under the blinking buttons and the texts is the tile again.
    EXPECT_EQ(SurfaceAt(270 + 16, 264 + 16), ArtPixel(176, (270 + 16) % 32, (264 + 16) % 32));
    EXPECT_EQ(SurfaceAt(250, 215), ArtPixel(176, 250 % 32, 215 % 32));
}

TEST_F(TitleTest, AGameWithoutAScriptReturnsToTheInvitation) {
    h().player().Click(100, 3).Click(0xff000, 0x8000);
    h().Start(Title());
    // Three waits: the menu, the confirmation accepted with 0x8000, and the menu again, since game
    // 3 has no script.
    ASSERT_TRUE(h().RunUntilWaits(3));
    EXPECT_EQ(LastWait().mask, 100);
    EXPECT_EQ(h().board().GameMode(), 10);
    EXPECT_TRUE(h().sounds().IsLooping(2));
    const auto events = h().sounds().Events();
    // The events go back to the start of the test, so the title's loop was not stopped even once.
    EXPECT_EQ(std::find(events.begin(), events.end(), SoundEvent{SoundEvent::Stop, 2, 0}), events.end());
}

TEST_F(TitleTest, ClicksOutsideTheMenuAreIgnoredAndSilent) {
    // The first point lies in the gap between the buttons ending at 237 and starting at 273; the
    // second is in the middle button's columns but above its top of 160.
    h().player().When(100, [](const WaitInfo&) { return PlayerAction::At({239, 165}).Then({300, 100}); });
    h().Start(Title());
    ASSERT_TRUE(h().RunUntilWaits(1));
    // Twenty sleeps give both clicks time to be handled; the single recorded wait then shows that
    // the menu is still in its first one.
    ASSERT_TRUE(h().RunUntil([&] { return h().GameSleeps().size() >= 20; }));
    EXPECT_EQ(h().player().Waits().size(), 1u);
    EXPECT_TRUE(h().board().IsChoosing());
    EXPECT_EQ(h().sounds().PlayCount(6), 0);
}

TEST_F(TitleTest, TheNewYearPictureShowsOnceOnTheFirstSevenDaysOfJanuary) {
    Fresh({.today = {2027, 1, 7}});
    NewYearPicturePending().store(true);
    h().player().Click(100, 2).Click(0xff000, 0x4000);
    h().Start(Title());
    // Stops at the first sleep, while the picture is still up. The queued menu answer cannot act
    // yet, because no wait with mask 100 has begun.
    ASSERT_TRUE(h().RunUntil([&] { return h().GameSleeps().size() >= 1; }));
    // Centred: (640 - 424) / 2, (400 - 292) / 2.
    EXPECT_EQ(SurfaceAt(108, 54), ArtPixel(180, 0, 0));
    EXPECT_EQ(SurfaceAt(108 + 423, 54 + 291), ArtPixel(180, 423, 291));
    EXPECT_EQ(SurfaceAt(107, 54), ArtPixel(176, 107 % 32, 54 % 32));
    EXPECT_TRUE(NewYearPicturePending().load());
    // A click on a game name while it shows sounds but chooses nothing.
    h().Click({300, 165});
    EXPECT_EQ(h().sounds().PlayCount(6), 1);
    ASSERT_TRUE(h().RunUntil([&] { return !NewYearPicturePending().load(); }));
    // Fifty slices of 100 ms.
    EXPECT_EQ(h().GameSleeps(), std::vector<int>(50, 100));  // 5 s
    EXPECT_EQ(h().board().SavedDepth(), 0);
    EXPECT_EQ(SurfaceAt(108, 54), ArtPixel(176, 108 % 32, 54 % 32));
    EXPECT_EQ(SurfaceAt(230, 60), ArtPixel(133, 10, 20));  // the logo under it is back
    EXPECT_EQ(h().player().Waits().size(), 1u);           // the menu's wait has begun
    // Kingo (not the Oicho-Kabu clicked before), declined: the invitation
    // comes back without the picture.
    ASSERT_TRUE(h().RunUntilWaits(2));
    EXPECT_TRUE(Drew({250, 208, title_text::kConfirmKingo, 6, false}));
    EXPECT_EQ(LastWait().mask, 100);
    // Two sleeps more than the picture's fifty: a second showing would have added another fifty.
    EXPECT_EQ(h().GameSleeps().size(), 50u + 2u);
    EXPECT_EQ(h().board().SavedDepth(), 0);
}

// Both sides of the New Year week: the picture shows for 5 s from 1 to 7
// January only, a click meanwhile chooses nothing, and the flag the welcome
// dialog waits for clears when the picture has gone (at once on other days).
TEST_F(TitleTest, TheNewYearPictureShowsOnlyFromTheFirstToTheSeventhOfJanuary) {
    struct Case {
        LocalDate today;
        bool picture;
    };
    const Case cases[] = {
        {{2026, 12, 31}, false}, {{2027, 1, 1}, true},  {{2027, 1, 7}, true},
        {{2027, 1, 8}, false},   {{2028, 2, 29}, false}, {{2028, 1, 3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.today.year << "-" << c.today.month << "-" << c.today.day);
        Fresh({.today = c.today});
        NewYearPicturePending().store(true);
        std::int64_t clearedAt = -1;
        h().Start(Title());
        if (c.picture) {
            ASSERT_TRUE(h().RunUntil([&] { return h().GameSleeps().size() >= 1; }));
            EXPECT_TRUE(NewYearPicturePending().load());
            EXPECT_EQ(SurfaceAt(108, 54), ArtPixel(180, 0, 0));
            h().Click({300, 165});  // Oicho-Kabu's name under the picture
        }
        ASSERT_TRUE(h().RunUntil([&] {
            if (clearedAt < 0 && !NewYearPicturePending().load()) clearedAt = h().clock().NowMs();
            return h().player().Waits().size() >= 1;
        }));
        EXPECT_EQ(clearedAt, c.picture ? 5000 : 0);
        EXPECT_EQ(h().GameSleeps(), std::vector<int>(c.picture ? 50 : 0, 100));
        EXPECT_EQ(SurfaceAt(108, 54), ArtPixel(176, 108 % 32, 54 % 32));
        // The menu waits for a choice: the click under the picture made none.
        ASSERT_TRUE(h().RunUntil([&] { return h().GameSleeps().size() >= (c.picture ? 70u : 20u); }));
        EXPECT_EQ(h().player().Waits().size(), 1u);
        EXPECT_TRUE(h().board().IsChoosing());
    }
}

TEST_F(TitleTest, ClosingWhileTheTitleWaitsEndsTheThreadAtItsNextSlice) {
    h().Start(Title());
    ASSERT_TRUE(h().RunUntilWaits(1));
    ASSERT_TRUE(h().RunUntil([&] { return h().GameSleeps().size() >= 5; }));
    const std::int64_t closed = h().clock().NowMs();
    h().ShutDown();
    EXPECT_EQ(h().board().Thread(), nullptr);
    EXPECT_FALSE(h().sounds().IsLooping(2));
    // ShutDown pauses 1000 ms before it asks for the abort, and the thread then needs about one
    // 100-ms slice to notice.
    EXPECT_GE(h().clock().NowMs() - closed, 1100);
    EXPECT_LE(h().clock().NowMs() - closed, 1200);
}

// A fault in a match names its reason in one line, ends the match without a
// ranking, and the title comes back with only its own buttons, sounds and
// picture; the next game starts as ever.
TEST_F(TitleTest, AFailingMatchIsNamedAndTheTitleComesBack) {
    int rankings = 0;
    Fresh({.ranking = [&](BoardCommands&, int, int, int, int) { ++rankings; }});
    RegisterGameScript(2, &MakeFailing);
    FailingGame::runs = 0;
    h().player().Click(100, 2).Click(0xff000, 0x8000).Click(100, 2).Click(0xff000, 0x8000);
    h().Start(Title());
    ASSERT_TRUE(h().RunUntilWaits(2));
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(h().RunUntilWaits(1));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "tsukimado: a script failed: card index 41; back to the title\n");
    EXPECT_EQ(FailingGame::runs, 1);
    EXPECT_EQ(rankings, 0);
    EXPECT_FALSE(h().board().Thread()->Ended());
    EXPECT_EQ(LastWait().mask, 100);
    EXPECT_EQ(h().board().GameMode(), 10);
    EXPECT_FALSE(h().board().IsHeld());
    EXPECT_EQ(h().board().Buttons().LiveCount(), 3);  // the menu's alone
    for (int s = 0; s < 6; ++s) EXPECT_EQ(h().board().BlinkSlotIndex(s), -1) << s;
    EXPECT_FALSE(h().sounds().IsLooping(3));
    EXPECT_TRUE(h().sounds().IsLooping(2));
    EXPECT_TRUE(h().sounds().IsLoaded());
    // The whole title again, on the window too: the game's white is gone.
    EXPECT_EQ(SurfaceAt(1, 1), ArtPixel(176, 1, 1));
    EXPECT_EQ(h().WindowPicture({1, 1, 2, 2})[0], ArtPixel(176, 1, 1));
    EXPECT_TRUE(Drew(kTitleTexts[0]));

    // The same game again, chosen from the title that came back.
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(h().RunUntilWaits(2));
    EXPECT_EQ(FailingGame::runs, 2);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "tsukimado: a script failed: card index 41; back to the title\n");
    EXPECT_EQ(LastWait().mask, 100);
    h().ShutDown();
    EXPECT_EQ(h().board().Thread(), nullptr);
}
