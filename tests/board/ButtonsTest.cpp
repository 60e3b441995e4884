#include <gtest/gtest.h>

#include <deque>

#include "TestArt.h"
#include "board/testing/BoardHarness.h"
#include "gfx/DibImage.h"
#include "platform/Cursor.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "util/GameRandom.h"
#include "util/Resources.h"

using namespace tsukimado;
using namespace tsukimado::testing;
using testart::ArtPixel;

namespace {

constexpr COLORREF kWhite = Rgb(255, 255, 255);
// Points 15 pixels inside the blink buttons that AskAB puts up at (270, 264) and (350, 264).
constexpr Point kA{270 + 15, 264 + 15}, kB{350 + 15, 264 + 15};

class ButtonsTest : public ::testing::Test {
protected:
    // Runs once, before the first fixture and its harness are built, so the art is there for every
    // board of the suite.
    static void SetUpTestSuite() { testart::Register(); }

    BoardHarness& h() { return *harness_; }
    // Destroys the old harness before building the next. Assigning the new one directly would
    // construct it while the old one was still alive. Tests that run several scripts call this so
    // that sounds, sleeps and the clock start again from nothing.
    void Fresh() {
        harness_.reset();
        harness_ = std::make_unique<BoardHarness>();
    }
    // Reads a rectangle of one pixel, its right and bottom edges being exclusive. This is the
    // board's surface; tests that also care about what reached the screen read WindowPicture.
    COLORREF SurfaceAt(int x, int y) { return h().SurfacePicture({x, y, x + 1, y + 1})[0]; }

    // The title's yes/no prompt: B then A, answered by the player's queue.
    int AskAB() {
        // Stays -1 if the script never gets past the wait, which neither a button's value nor the
        // 0 of a time-out can be mistaken for.
        int answer = -1;
        EXPECT_TRUE(h().RunScript([&](Board& s) {
            s.AddBlinkButton(350, 264, 0x4000);
            s.AddBlinkButton(270, 264, 0x8000);
            // The mask 0xff000 covers both 0x8000 and 0x4000. A time-out of 0 sets no limit, so
            // the script stays here until a button is clicked.
            answer = s.WaitChoice(0xff000, 0);
            s.RemoveBlinkButtons(0xff000);
        }));
        return answer;
    }

    // Built with the fixture, so a test that runs one script needs no call to Fresh.
    std::unique_ptr<BoardHarness> harness_ = std::make_unique<BoardHarness>();
};

}  // namespace

TEST_F(ButtonsTest, WaitChoiceReturnsTheValueOfTheClickedBlinkButton) {
    struct Case {
        int value;
        bool right;
        int expected;
    } cases[] = {{0x8000, false, 0x8000}, {0x4000, false, 0x4000}, {0x8000, true, 0x8000}, {0x4000, true, 0x4000}};
    for (const Case& c : cases) {
        Fresh();
        h().player().Click(0xff000, c.value, c.right);
        EXPECT_EQ(AskAB(), c.expected);
        EXPECT_EQ(h().sounds().PlayCount(6), 1);
        // One sleep of 100 ms: the wait sleeps a slice and then looks for a click, and this click
        // was made within the first slice.
        EXPECT_EQ(h().GameSleeps(), std::vector<int>{100});  // seen at the first poll
    }
}

TEST_F(ButtonsTest, AClickBetweenTheButtonsIsIgnored) {
    // x = 320 lies in the gap between the button at 270 and the one at 350.
    h().player().When(0xff000, [](const WaitInfo&) { return PlayerAction::At({320, 280}); });
    int answer = -1;
    h().Start([&](BoardCommands& board) {
        // The script hands its result out through a reference to the test's local variable, so the
        // test must let the script end before it returns.
        struct S : GameScript {
            S(BoardCommands& b, int& a) : GameScript(b), answer(a) {}
            void Run() override {
                Commands().AddBlinkButton(350, 264, 0x4000);
                Commands().AddBlinkButton(270, 264, 0x8000);
                answer = Commands().WaitChoice(0xff000, 0);
            }
            int& answer;
        };
        return std::make_unique<S>(board, answer);
    });
    // Thirty slices pass with the miss already made and the script still waiting; the click on B
    // below then ends the wait as usual.
    ASSERT_TRUE(h().RunUntil([&] { return h().GameSleeps().size() >= 30; }));
    EXPECT_EQ(h().sounds().PlayCount(6), 0);  // no hit, no sound
    h().Click(kB);
    ASSERT_TRUE(h().RunToEnd());
    EXPECT_EQ(answer, 0x4000);
}

TEST_F(ButtonsTest, TheLastOfTwoClicksInOneSliceWins) {
    // Both clicks land before the wait looks again, so B's press replaces A's in the record. Each
    // hit has still played its sound, hence a count of 2 for one answer.
    h().player().When(0xff000, [](const WaitInfo&) { return PlayerAction::At(kA).Then(kB); });
    EXPECT_EQ(AskAB(), 0x4000);
    EXPECT_EQ(h().sounds().PlayCount(6), 2);
}

TEST_F(ButtonsTest, TheLastColumnAndRowOfAButtonMiss) {
    struct Case {
        Point p;
        // An expected 0 is the time-out after 300 ms. With the button at (100, 100), 40 by 20,
        // columns 100 to 138 and rows 100 to 118 hit.
        int expected;
    } cases[] = {{{100, 100}, 5}, {{138, 118}, 5}, {{139, 110}, 0}, {{120, 119}, 0}, {{99, 110}, 0}};
    for (const Case& c : cases) {
        Fresh();
        Point p = c.p;
        h().player().When(4, [p](const WaitInfo&) { return PlayerAction::At(p); });
        int got = -1;
        ASSERT_TRUE(h().RunScript([&](Board& s) {
            s.AddButton(100, 100, 40, 20, 5, 4);
            got = s.WaitChoice(4, 300);
        }));
        EXPECT_EQ(got, c.expected) << p.x << "," << p.y;
    }
}

TEST_F(ButtonsTest, ATimeOutReturnsZeroAndOtherKindsAreIgnored) {
    h().player().Click(512, 2);  // the menu's kind 100 is not in the mask
    int got = -1;
    ASSERT_TRUE(h().RunScript([&](Board& s) {
        s.AddButton(196, 160, 42, 18, 2, 100);
        s.AddCardButton(24, 176, 3, 11);
        got = s.WaitChoice(512, 2000);
    }));
    EXPECT_EQ(got, 0);
    // The click outside the mask does not end the wait: all 2000 / 100 = 20 slices are slept.
    EXPECT_EQ(h().GameSleeps(), std::vector<int>(20, 100));
    EXPECT_EQ(h().clock().NowMs(), 2000);
    EXPECT_EQ(h().sounds().PlayCount(6), 1);  // it still sounds
    EXPECT_FALSE(h().board().IsChoosing());
}

TEST_F(ButtonsTest, TimeOutsWaitWholeSlices) {
    for (int timeout : {1, 100, 101, 250}) {
        Fresh();
        ASSERT_TRUE(h().RunScript([&](Board& s) { EXPECT_EQ(s.WaitChoice(4, timeout), 0); }));
        // Rounded up to the next 100 ms: 1 gives 100, 100 stays 100, 101 gives 200 and 250 gives
        // 300.
        EXPECT_EQ(h().clock().NowMs(), (timeout + 99) / 100 * 100) << timeout;
    }
}

TEST_F(ButtonsTest, OnlyClicksDuringTheWaitCount) {
    int got = -1;
    h().Start([&](BoardCommands& board) {
        struct S : GameScript {
            S(BoardCommands& b, int& g) : GameScript(b), got(g) {}
            void Run() override {
                Commands().AddButton(100, 100, 40, 20, 5, 4);
                Commands().Wait(300);
                got = Commands().WaitChoice(4, 200);
            }
            int& got;
        };
        return std::make_unique<S>(board, got);
    });
    ASSERT_TRUE(h().RunUntil([&] { return h().GameSleeps().size() >= 1; }));
    // Lands during the plain Wait. WaitChoice has to drop a press recorded before it began, or its
    // first look would return this 5 for a click the player made too early.
    h().Click({110, 110});
    EXPECT_EQ(h().board().Pressed().value, 5);  // recorded without a wait
    ASSERT_TRUE(h().RunToEnd());
    EXPECT_EQ(got, 0);
    EXPECT_EQ(h().sounds().PlayCount(6), 1);
}

TEST_F(ButtonsTest, EachSliceOfAWaitDrawsOneNumber) {
    SharedRandom().Seed(77);
    GameRandom reference(77);
    // 500 ms are five slices, matched by five draws from the reference generator. The pointer is
    // left alone here, because its moves over the board draw numbers as well.
    ASSERT_TRUE(h().RunScript([](Board& s) { s.WaitChoice(4, 500); }));
    for (int i = 0; i < 5; ++i) reference.Next();
    EXPECT_EQ(SharedRandom().State(), reference.State());
}

TEST_F(ButtonsTest, PointerMovesOverTheBoardChangeTheNextShuffle) {
    // Returns the six numbers drawn after a run with the given count of pointer moves. The
    // comparison relies on both runs starting from the same generator state after Fresh.
    auto draws = [this](int moves) {
        Fresh();
        h().Start([](BoardCommands& board) {
            struct S : GameScript {
                using GameScript::GameScript;
                void Run() override { Commands().Wait(100); }
            };
            return std::make_unique<S>(board);
        });
        EXPECT_TRUE(h().RunUntil([&] { return h().GameSleeps().size() >= 1; }));
        for (int i = 0; i < moves; ++i) h().MovePointer({10 + i, 10});
        EXPECT_TRUE(h().RunToEnd());
        std::vector<int> out;
        for (int i = 0; i < 6; ++i) out.push_back(SharedRandom().Next());
        return out;
    };
    std::vector<int> still = draws(0), moved = draws(3);
    EXPECT_NE(still, moved);
    // Each move used up one number, so the moved sequence is the still one shifted by three: its
    // first three numbers are the still run's fourth to sixth.
    EXPECT_EQ(std::vector<int>(still.begin() + 3, still.end()), std::vector<int>(moved.begin(), moved.begin() + 3));
}

TEST_F(ButtonsTest, ARunIsTheSameWhicheverWayItIsServed) {
    // Clicks put the pointer on the board, so the nudges at the ends of the
    // waits draw from the generator too; they must do so at the same points.
    auto run = [this](bool everySleep) {
        Fresh();
        h().player().SetPolicy(&ScriptedPlayer::FirstAccepted);
        std::vector<int> draws;
        h().Start([&draws](BoardCommands& board) {
            struct S : GameScript {
                S(BoardCommands& b, std::vector<int>& d) : GameScript(b), draws(d) {}
                void Run() override {
                    for (int i = 0; i < 5; ++i) {
                        Commands().AddButton(100 + 10 * i, 100, 40, 20, i + 1, 4);
                        Commands().AddBlinkButton(300, 300, 0x8000);
                        Commands().Wait(700);
                        // 0x804 is 0x800 | 4, so the wait accepts the plain buttons of kind 4 as
                        // well as the blink button, whose kind carries 0x800.
                        draws.push_back(Commands().WaitChoice(0x804, 0));
                        Commands().RemoveBlinkButtons(0xff000);
                        draws.push_back(SharedRandom().Next());
                        Commands().Wait(1000);
                        draws.push_back(SharedRandom().Next());
                    }
                }
                std::vector<int>& draws;
            };
            return std::make_unique<S>(board, draws);
        });
        // ThreadEnded stays false until the script is done, so RunUntil keeps stopping to test it,
        // while RunToEnd goes straight through. The results must not depend on that difference.
        if (everySleep)
            EXPECT_TRUE(h().RunUntil([&] { return h().ThreadEnded(); }));
        else
            EXPECT_TRUE(h().RunToEnd());
        return draws;
    };
    const std::vector<int> fine = run(true), coarse = run(false);
    // Five turns with three entries each: the answer, a number drawn after it and a number drawn
    // after the long wait. A nudge drawing at another point would shift the later numbers.
    EXPECT_EQ(fine.size(), 15u);
    EXPECT_EQ(fine, coarse);
}

TEST_F(ButtonsTest, CardButtonsDrawTheCardAndRegisterKind512) {
    ASSERT_TRUE(h().RunScript([](Board& s) {
        EXPECT_EQ(s.AddCardButton(10, 10, 4, 0), 0);   // the card of the value
        EXPECT_EQ(s.AddCardButton(60, 10, 7, 11), 1);  // face down
        EXPECT_EQ(s.AddCardButton(110, 10, 0, 2), -1);  // drawn, not clickable
        s.AddButton(0, 300, 10, 10, 7, 100);
        // Given a value, the removal goes by value alone: the plain button of kind 100 with value
        // 7 goes along with the card, which leaves just card 4.
        s.RemoveCardButtons(7);
        const ButtonTable& t = s.Buttons();
        EXPECT_EQ(t.LiveCount(), 1);
        EXPECT_EQ(t.Get(0).kind, 512);
        // A card is 47 pixels wide, and the hit area leaves out its last column: 10 + 47 - 1 = 56.
        EXPECT_EQ(t.Get(0).rect.right, 10 + 46);
        s.AddCardButton(60, 10, 7, 11);
        s.AddButton(0, 320, 10, 10, 8, 100);
        // Given 0, it goes by kind 512 instead: both cards are removed and the plain button of
        // value 8 stays.
        s.RemoveCardButtons(0);
        EXPECT_EQ(t.LiveCount(), 1);
        s.RemoveButtonsByKind(256);
        EXPECT_EQ(t.LiveCount(), 0);
    }));
    // Removing card buttons does not erase their pictures, so all three cards are still there.
    // They lie side by side in the art, 47 pixels apart: card 4 is sampled at x = 4 * 47 + 5 =
    // 193.
    EXPECT_EQ(SurfaceAt(10 + 5, 10 + 5), ArtPixel(181, 4 * 47 + 5, 5));
    EXPECT_EQ(SurfaceAt(60 + 5, 10 + 5), ArtPixel(181, 11 * 47 + 5, 5));
    EXPECT_EQ(SurfaceAt(110 + 5, 10 + 5), ArtPixel(181, 2 * 47 + 5, 5));
}

TEST_F(ButtonsTest, BlinkButtonsShowForTwoTicksThenBlinkInStep) {
    const COLORREF a = ArtPixel(182, 96 + 16, 16), b = ArtPixel(182, 96 + 32 + 16, 16);
    h().Start([](BoardCommands& board) {
        struct S : GameScript {
            using GameScript::GameScript;
            void Run() override {
                // Gives the buttons a white ground, so that a hidden one reads as kWhite below.
                Commands().DrawShape(0, 0, 640, 400, 8, 2);
                Commands().AddBlinkButton(270, 264, 0x8000);
                Commands().AddBlinkButton(350, 264, 0x4000);
                Commands().Wait(5000);
            }
        };
        return std::make_unique<S>(board);
    });
    ASSERT_TRUE(h().RunUntil([&] { return h().GameSleeps().size() >= 1; }));
    // Phase 1 means that the next tick shows the images. Adding the buttons has already drawn
    // them, so the first tick changes nothing visible and the second is the first to hide them.
    EXPECT_EQ(h().board().BlinkPhase(), 1);
    EXPECT_EQ(SurfaceAt(270 + 16, 264 + 16), a);
    EXPECT_EQ(SurfaceAt(350 + 16, 264 + 16), b);
    std::vector<std::int64_t> ticks;
    for (int phase : {0, 1, 0, 1}) {
        ASSERT_TRUE(h().RunUntil([&] { return h().board().BlinkPhase() == phase; }));
        ticks.push_back(h().clock().NowMs());
        const bool shown = phase == 0;  // the tick that showed the image set phase 0
        EXPECT_EQ(SurfaceAt(270 + 16, 264 + 16), shown ? a : kWhite) << ticks.back();
        EXPECT_EQ(SurfaceAt(350 + 16, 264 + 16), shown ? b : kWhite) << ticks.back();
        EXPECT_EQ(h().WindowPicture({286, 280, 287, 281})[0], shown ? a : kWhite);
    }
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        // Ticks are 500 ms apart; the extra 100 ms allow for a phase change being noticed some
        // time after its tick.
        EXPECT_GE(ticks[i] - ticks[i - 1], 500);
        EXPECT_LE(ticks[i] - ticks[i - 1], 600);
    }
    EXPECT_LE(ticks[0], 600);
}

// While an answer is carried out with its buttons still up (Kingo's next
// card, Sashikomi's exchange) they take no click: they stand still, lit,
// until the next wait, which blinks them again.
// An answered prompt that stays up while its answer is carried out shows
// the answer alone: its button lit and still, the others gone, as if only
// the answer's button had been added (an answer by another button leaves
// none). The next wait shows them all again, blinking; which clicks count
// does not change.
TEST_F(ButtonsTest, AnAnsweredPromptShowsItsAnswerAloneUntilTheNextWait) {
    const Rect r{470, 150, 540, 270};
    constexpr int kOther = 7, kOtherKind = 4;  // a strip or box of the script's own
    struct Case {
        int step, answer;
    } cases[] = {{28, 0x8000}, {28, 0x4000}, {30, 0x4000}, {30, 0x20000}, {32, 0x20000}, {30, kOther}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.step << " " << std::hex << c.answer);
        const std::array<BlinkButton, 3> list{
            {{486, 170, 0x8000}, {486, 170 + c.step, 0x4000}, {486, 170 + 2 * c.step, 0x20000}}};
        auto drawUnder = [](Board& s) { s.DrawCard(478, 160, 5); };
        std::vector<COLORREF> expected;
        Fresh();
        ASSERT_TRUE(h().RunScript([&](Board& s) {
            drawUnder(s);
            for (const BlinkButton& b : list)
                if (b.bit == c.answer) s.AddBlinkButton(b.x, b.y, b.bit);
            expected = h().SurfacePicture(r);
        }));
        Fresh();
        h().player().Click(0xff000 | kOtherKind, c.answer);
        bool answerAlone = true, darkAgain = false;
        ASSERT_TRUE(h().RunScript([&](Board& s) {
            drawUnder(s);
            const std::vector<COLORREF> under = h().SurfacePicture(r);
            s.AddButton(300, 300, 20, 20, kOther, kOtherKind);
            s.AddBlinkButtons(list);
            const std::vector<COLORREF> allLit = h().SurfacePicture(r);
            EXPECT_EQ(s.WaitChoice(0xff000 | kOtherKind, 0), c.answer);
            EXPECT_TRUE(s.BlinkHeld());
            for (int i = 0; i < 30; ++i) {
                answerAlone &= h().SurfacePicture(r) == expected && h().WindowPicture(r) == expected;
                s.Wait(100);
            }
            EXPECT_EQ(s.Buttons().LiveCount(), 4) << "the buttons stay registered";
            EXPECT_EQ(s.WaitChoice(0xff000, 1500), 0);  // no answer this time
            EXPECT_FALSE(s.BlinkHeld());
            EXPECT_TRUE(h().SurfacePicture(r) == allLit) << "live again: every button lit";
            for (int i = 0; i < 20 && !darkAgain; ++i) {
                s.Wait(100);
                darkAgain = h().SurfacePicture(r) == under;
            }
            s.RemoveBlinkButtons(0xff000);
            EXPECT_TRUE(h().SurfacePicture(r) == under);
            EXPECT_TRUE(h().WindowPicture(r) == under);
        }));
        EXPECT_TRUE(answerAlone) << "the answered prompt shows more than its answer, or blinks";
        EXPECT_TRUE(darkAgain) << "the next wait blinks them again";
        EXPECT_FALSE(h().board().BlinkHeld());
    }
}

TEST_F(ButtonsTest, RemovingBlinkButtonsRestoresThePictureEvenInTheDarkPhase) {
    std::vector<COLORREF> surface, window;
    const Rect r{250, 240, 420, 320};
    ASSERT_TRUE(h().RunScript([&](Board& s) {
        s.DrawCard(260, 250, 5);
        s.DrawText(300, 270, "下地", 2);
        // Taken after the card and the text but before the buttons, so this is the picture that
        // removal has to bring back exactly.
        surface = h().SurfacePicture(r);
        window = h().WindowPicture(r);
        s.AddBlinkButton(270, 264, 0x8000);
        s.AddBlinkButton(350, 264, 0x4000);
        // The picture is stored row by row: for the point (286, 280) in this 170 pixel wide area
        // the index is 40 * 170 + 36 = 6836.
        const COLORREF under = surface[(264 + 16 - r.top) * r.Width() + (270 + 16 - r.left)];
        bool dark = false;
        // Goes on until the button is hidden, so that the removal happens in the dark phase, when
        // the surface already shows the ground beneath it. The bound of 40 keeps a board that
        // never blinks from hanging the test.
        for (int i = 0; i < 40 && !dark; ++i) {
            s.Wait(100);
            dark = h().SurfacePicture({286, 280, 287, 281})[0] == under;
        }
        EXPECT_TRUE(dark);
        s.RemoveBlinkButtons(0xff000);
        EXPECT_EQ(h().SurfacePicture(r), surface);
        s.Wait(2000);  // the timer is stopped: nothing blinks any more
    }));
    EXPECT_EQ(h().SurfacePicture(r), surface);
    EXPECT_EQ(h().WindowPicture(r), window);
    EXPECT_EQ(h().board().Buttons().LiveCount(), 0);
    // -1 marks a free slot; all six must be free, or a later tick could draw a button that is
    // gone.
    for (int s = 0; s < 6; ++s) EXPECT_EQ(h().board().BlinkSlotIndex(s), -1);
}

// The answer lines' buttons stand 28 to 32 pixels apart and so overlap by up
// to four rows: whichever order a list gives them in, each keeps only what
// lay under the list, and the pictures lit, dark and after they go match.
TEST_F(ButtonsTest, OverlappingBlinkButtonsGiveThePictureBackInEitherOrder) {
    const Rect r{470, 150, 540, 250};
    for (int step : {28, 30, 32}) {
        const BlinkButton a{486, 170, 0x8000}, b{486, 170 + step, 0x4000};
        std::vector<COLORREF> lit[2];
        for (int order = 0; order < 2; ++order) {
            SCOPED_TRACE(::testing::Message() << step << (order == 0 ? " top first" : " bottom first"));
            Fresh();
            ASSERT_TRUE(h().RunScript([&](Board& s) {
                s.DrawCard(478, 160, 5);  // something under them
                const std::vector<COLORREF> under = h().SurfacePicture(r);
                const std::array<BlinkButton, 2> list = order == 0 ? std::array{a, b} : std::array{b, a};
                s.AddBlinkButtons(list);
                lit[order] = h().WindowPicture(r);
                s.Wait(1100);  // lit at the first tick, dark at the second
                EXPECT_EQ(s.BlinkPhase(), 1);
                EXPECT_TRUE(h().SurfacePicture(r) == under) << "dark";
                s.RemoveBlinkButtons(0xff000);
                EXPECT_TRUE(h().SurfacePicture(r) == under) << "gone";
                EXPECT_TRUE(h().WindowPicture(r) == under);
            }));
        }
        EXPECT_TRUE(lit[0] == lit[1]) << step;
    }
}

TEST_F(ButtonsTest, RemovingSomeBlinkButtonsStopsTheOthersBlinking) {
    ASSERT_TRUE(h().RunScript([&](Board& s) {
        s.AddBlinkButton(270, 264, 0x8000);
        s.AddBlinkButton(350, 264, 0x4000);
        s.AddBlinkButton(100, 100, 0x800);  // not one of the six: nothing
        EXPECT_EQ(s.Buttons().LiveCount(), 2);
        // Takes away one button but stops the blinking for both. The phase then stands still for
        // 3000 ms, in which a running timer would have changed it about six times.
        s.RemoveBlinkButtons(0x8000);
        const int phase = s.BlinkPhase();
        s.Wait(3000);
        EXPECT_EQ(s.BlinkPhase(), phase);
    }));
    EXPECT_EQ(h().board().BlinkSlotIndex(0), -1);
    EXPECT_NE(h().board().BlinkSlotIndex(1), -1);
    // 0x4800 is the button's own bit 0x4000 with the 0x800 that blink buttons share.
    EXPECT_EQ(h().board().Buttons().Get(h().board().BlinkSlotIndex(1)).kind, 0x4800);
    // The refused button at (100, 100) drew nothing either: the surface there is still 0.
    EXPECT_EQ(SurfaceAt(116, 116), 0u);
}

TEST_F(ButtonsTest, BlinkKindsAndBits) {
    // In slot order, which is not the order of the bits: slots 4 and 5 hold 0x20000 and 0x10000.
    // Slot i also picks the picture, at x = 96 + 32 * i in the art.
    const int bits[6] = {0x8000, 0x4000, 0x2000, 0x1000, 0x20000, 0x10000};
    ASSERT_TRUE(h().RunScript([&](Board& s) {
        for (int i = 0; i < 6; ++i) s.AddBlinkButton(40 * i, 0, bits[i]);
    }));
    for (int i = 0; i < 6; ++i) {
        ButtonInfo info = h().board().Buttons().Get(h().board().BlinkSlotIndex(i));
        EXPECT_EQ(info.value, bits[i]);
        EXPECT_EQ(info.kind, bits[i] | 0x800);
        // Each bit lies within 0xff000, so that one mask waits for, or removes, whichever blink
        // buttons are up.
        EXPECT_NE(info.kind & 0xff000, 0);
        EXPECT_EQ(SurfaceAt(40 * i + 16, 16), ArtPixel(182, 96 + 32 * i + 16, 16));
    }
}

TEST_F(ButtonsTest, ClicksWhileShuttingDownAreIgnored) {
    // The button outlives its script, so the click at (10, 10) would hit it and sound if the board
    // were not shutting down.
    ASSERT_TRUE(h().RunScript([](Board& s) { s.AddButton(0, 0, 100, 100, 9, 4); }));
    h().ShutDown();
    h().Click({10, 10});
    EXPECT_EQ(h().board().Pressed().kind, 0);
    EXPECT_EQ(h().sounds().PlayCount(6), 0);
}

TEST_F(ButtonsTest, TheHandShowsOnlyOverLiveButtonsDuringAWait) {
    const Cursor* hand = h().board().HandCursor();
    // Without these two checks the cursor comparisons below could pass with no hand at all.
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(hand, Cursor::Arrow());
    h().Start([](BoardCommands& board) {
        struct S : GameScript {
            using GameScript::GameScript;
            void Run() override {
                Commands().AddButton(100, 100, 40, 20, 5, 4);
                Commands().Wait(100);
                Commands().WaitChoice(8, 1000);  // another kind's wait: any live button counts
                Commands().Wait(100);
            }
        };
        return std::make_unique<S>(board);
    });
    ASSERT_TRUE(h().RunUntil([&] { return h().GameSleeps().size() >= 1; }));
    h().MovePointer({110, 110});
    EXPECT_EQ(CurrentCursor(), Cursor::Arrow());  // no wait: the arrow even over a button
    ASSERT_TRUE(h().RunUntilWaits(1));
    EXPECT_EQ(CurrentCursor(), hand);  // the nudge at the start shows it at once
    h().MovePointer({139, 110});       // the last column is no part of the button
    EXPECT_EQ(CurrentCursor(), Cursor::Arrow());
    h().MovePointer({138, 118});
    EXPECT_EQ(CurrentCursor(), hand);
    // Sent to the main window itself, as MovePointer takes points on the board and cannot reach
    // the caption.
    headless::MouseMove(h().host(), {300, 10});  // the caption of the main window
    h().Pump();
    EXPECT_EQ(CurrentCursor(), Cursor::Arrow());
    // Puts the pointer back on the button before the wait ends, so the arrow at the end comes from
    // the wait being over and not from where the pointer is.
    h().MovePointer({110, 110});
    ASSERT_TRUE(h().RunUntil([&] { return !h().board().IsChoosing(); }));
    // One sleep for the first Wait, ten for the 1000 ms of WaitChoice and one for the last Wait:
    // at the twelfth the script is past the choice.
    ASSERT_TRUE(h().RunUntil([&] { return h().GameSleeps().size() >= 12; }));
    EXPECT_EQ(CurrentCursor(), Cursor::Arrow());  // the nudge at the end
}

// Last: it replaces the cursor resources for the rest of the process.
TEST_F(ButtonsTest, TheHandIsTheFirstCursorThatLoadsElseTheUpArrow) {
    // One byte is no cursor image, so all three numbers are found but fail to load and the board
    // falls back to the up arrow.
    static const unsigned char junk[] = {'x'};
    static const ResourceEntry none[] = {{ResourceKind::Cursor, 251, junk, 1},
                                         {ResourceKind::Cursor, 250, junk, 1},
                                         {ResourceKind::Cursor, 139, junk, 1}};
    RegisterResources(none, 3);
    // The hand is chosen when a board is set up, so each change of the resources needs a new
    // harness to be seen.
    Fresh();
    EXPECT_EQ(h().board().HandCursor(), Cursor::UpArrow());

    // The resource entries keep pointers to these bytes, so they must live as long as the process.
    // Adding to the end of a deque leaves the earlier elements where they are.
    static std::deque<std::vector<std::uint8_t>> files;
    auto cursor = [](COLORREF colour) {
        DibImage image;
        image.Create(24, 32, 32, -1);
        image.FillSolidRect(0, 0, 32, 32, colour);
        files.push_back(image.ToBmpImage());
        // Returns a copy, which the callers ignore: they take the data of files.back() itself,
        // since a pointer into the copy would dangle.
        return files.back();
    };
    cursor(Rgb(0, 0, 255));
    static ResourceEntry third[] = {{ResourceKind::Cursor, 139, files.back().data(), files.back().size()}};
    // Takes the place of the junk under 139, while 251 and 250 still hold junk. The board
    // therefore has to get past those to reach the blue image.
    RegisterResources(third, 1);
    cursor(Rgb(255, 0, 0));
    static ResourceEntry second[] = {{ResourceKind::Cursor, 250, files.back().data(), files.back().size()}};
    Fresh();
    ASSERT_FALSE(h().board().HandCursor()->IsSystem());
    // Pixel puts red in the high byte and COLORREF puts it in the low one, so the Rgb(0, 0, 255)
    // of the image reads as 0x0000FF. The mask drops the top byte.
    EXPECT_EQ(h().board().HandCursor()->Pixel(5, 5) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(h().board().HandCursor()->HotSpot(), (Point{0, 0}));
    RegisterResources(second, 1);
    Fresh();
    // Now 250 and 139 both load, and the red image shows that 250 is tried first.
    EXPECT_EQ(h().board().HandCursor()->Pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
}
