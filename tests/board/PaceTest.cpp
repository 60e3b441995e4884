#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "TestArt.h"
#include "board/testing/BoardHarness.h"
#include "platform/Platform.h"
#include "script/ButtonKinds.h"
#include "util/GameRandom.h"

using namespace tsukimado;
using namespace tsukimado::testing;

namespace {

constexpr Point kEmptySpot{10, 10};  // on the play area, on no button
constexpr Point kButtonAt{270, 264};

class PaceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testart::Register(); }

    // The virtual time a script body takes at a pace, nobody clicking.
    static std::int64_t Duration(bool fast, const std::function<void(Board&)>& body) {
        BoardHarness h({.fastPace = fast});
        EXPECT_TRUE(h.RunScript(body));
        return h.clock().NowMs();
    }
};

// A script whose steps note the virtual time at which each ended.
struct Steps {
    std::vector<std::int64_t> endedAt;
    std::atomic<int> done{0};
    void Mark() {
        endedAt.push_back(CurrentClock().NowMs());
        ++done;
    }
};

}  // namespace

TEST_F(PaceTest, TheFastPaceTakesAThirdOfEveryWaitThatRunsOutByItself) {
    struct Case {
        const char* name;
        std::function<void(Board&)> body;
    };
    const std::vector<Case> cases = {
        {"wait", [](Board& s) { s.Wait(3000); }},
        {"short waits", [](Board& s) { for (int i = 0; i < 10; ++i) s.Wait(5); }},
        {"card turn", [](Board& s) { s.FlipCard(100, 100, 5, 1); }},
        {"inverted card turn", [](Board& s) { s.FlipCardInverted(100, 100, 5, 1); }},
        {"panel out", [](Board& s) { s.SlidePanelOut(); }},
        {"panel in", [](Board& s) { s.SlidePanelIn(); }},
        {"wipe", [](Board& s) { s.WipeScreen(); }},
        {"notice", [](Board& s) {
             s.AddBlinkButton(kButtonAt.x, kButtonAt.y, 0x8000);
             EXPECT_EQ(s.WaitNotice(0xff000, 3000), 0);
         }},
    };
    for (const Case& c : cases) {
        const std::int64_t normal = Duration(false, c.body);
        const std::int64_t fast = Duration(true, c.body);
        EXPECT_GT(normal, 0) << c.name;
        EXPECT_LE(fast * 3, normal) << c.name;
    }
}

TEST_F(PaceTest, DecisionsAreNeverShortened) {
    auto decision = [](Board& s) {
        s.AddBlinkButton(kButtonAt.x, kButtonAt.y, 0x8000);
        EXPECT_EQ(s.WaitChoice(0xff000, 1000), 0);
    };
    EXPECT_EQ(Duration(true, decision), Duration(false, decision));
    EXPECT_EQ(Duration(true, decision), 1000);
}

TEST_F(PaceTest, ANoticeKeepsItsGeneratorDrawsAtTheFastPace) {
    auto notice = [](Board& s) {
        s.AddBlinkButton(kButtonAt.x, kButtonAt.y, 0x8000);
        s.WaitNotice(0xff000, 3000);
    };
    std::uint32_t states[2] = {};
    for (bool fast : {false, true}) {
        BoardHarness h({.fastPace = fast});
        ASSERT_TRUE(h.RunScript(notice));
        states[fast] = SharedRandom().State();
    }
    EXPECT_EQ(states[0], states[1]);
}

// A click or Space ends the lone wait under way, not the next one; at the
// normal pace neither ends anything.
TEST_F(PaceTest, AClickOrSpaceEndsTheWaitUnderWayAtTheFastPaceOnly) {
    struct Case {
        bool fast;
        bool space;
        bool ends;
    };
    for (const Case& c : {Case{true, false, true}, Case{true, true, true}, Case{false, false, false},
                          Case{false, true, false}}) {
        BoardHarness h({.fastPace = c.fast});
        Steps steps;
        h.Start([&](BoardCommands& board) {
            struct S : GameScript {
                S(BoardCommands& b, Steps& st) : GameScript(b), steps(st) {}
                void Run() override {
                    Commands().Wait(30'000);
                    steps.Mark();
                    Commands().Wait(3000);
                    steps.Mark();
                }
                Steps& steps;
            };
            return std::make_unique<S>(board, steps);
        });
        ASSERT_TRUE(h.RunUntil([&] { return h.clock().NowMs() >= 500; }));
        if (c.space)
            h.Key(kKeySpace);
        else
            h.Click(kEmptySpot);
        ASSERT_TRUE(h.RunToEnd());
        ASSERT_EQ(steps.endedAt.size(), 2u);
        const std::int64_t full = c.fast ? 10'000 : 30'000;
        if (c.ends) {
            EXPECT_LE(steps.endedAt[0], 600) << c.space;
        } else {
            EXPECT_EQ(steps.endedAt[0], full) << c.space;
        }
        EXPECT_EQ(steps.endedAt[1] - steps.endedAt[0], c.fast ? 1000 : 3000) << c.space;
    }
}

TEST_F(PaceTest, AClickAnywhereEndsANoticeButNotADecision) {
    BoardHarness h({.fastPace = true});
    int notice = -1, decision = -1;
    std::int64_t noticeEnded = 0;
    // Both waits: a click beside the button first; the decision then gets
    // its button.
    h.player().When(0, [](const WaitInfo&) { return PlayerAction::At(kEmptySpot); });
    h.player().When(0, [](const WaitInfo&) { return PlayerAction::At(kEmptySpot); });
    h.Start([&](BoardCommands& board) {
        struct S : GameScript {
            S(BoardCommands& b, int& n, int& d, std::int64_t& at) : GameScript(b), notice(n), decision(d), ended(at) {}
            void Run() override {
                Commands().AddBlinkButton(kButtonAt.x, kButtonAt.y, 0x8000);
                notice = Commands().WaitNotice(0xff000, 3000);
                ended = CurrentClock().NowMs();
                decision = Commands().WaitChoice(0xff000, 0);
            }
            int& notice;
            int& decision;
            std::int64_t& ended;
        };
        return std::make_unique<S>(board, notice, decision, noticeEnded);
    });
    ASSERT_TRUE(h.RunUntilWaits(2));
    ASSERT_TRUE(h.RunUntil([&] { return h.clock().NowMs() >= noticeEnded + 5000; }));
    EXPECT_EQ(notice, 0);
    EXPECT_LE(noticeEnded, 100);
    EXPECT_EQ(decision, -1);  // still waiting for the player
    h.Click({kButtonAt.x + 16, kButtonAt.y + 16});
    ASSERT_TRUE(h.RunToEnd());
    EXPECT_EQ(decision, 0x8000);
}

// A card turn ended by a click shows what a whole turn shows, on the window
// and in the picture.
TEST_F(PaceTest, AnEndedCardTurnLeavesThePictureOfAWholeOne) {
    const Rect card{100, 100, 147, 179};
    std::vector<COLORREF> pictures[2][2];
    std::int64_t took[2] = {};
    for (bool skipped : {false, true}) {
        BoardHarness h({.fastPace = true});
        std::atomic<bool> turned{false};
        h.Start([&](BoardCommands& board) {
            struct S : GameScript {
                S(BoardCommands& b, std::atomic<bool>& t) : GameScript(b), turned(t) {}
                void Run() override {
                    Commands().FlipCard(100, 100, 5, 1);
                    turned = true;
                    Commands().Wait(60'000);
                }
                std::atomic<bool>& turned;
            };
            return std::make_unique<S>(board, turned);
        });
        if (skipped) {
            ASSERT_TRUE(h.RunUntil([&] { return h.GameSleeps().size() >= 3; }));
            h.Click(kEmptySpot);
        }
        ASSERT_TRUE(h.RunUntil([&] { return turned.load(); }));
        took[skipped] = h.clock().NowMs();
        pictures[skipped][0] = h.SurfacePicture(card);
        pictures[skipped][1] = h.WindowPicture(card);
        h.ShutDown();
    }
    EXPECT_EQ(pictures[1][0], pictures[0][0]);
    EXPECT_EQ(pictures[1][1], pictures[0][1]);
    EXPECT_EQ(pictures[0][0], pictures[0][1]);
    EXPECT_LT(took[1], took[0] / 2);
}

// A group of waits marked as one animation ends as a whole; the next
// animation runs in full.
TEST_F(PaceTest, ASkipEndsTheWholeAnimationAndOnlyIt) {
    BoardHarness h({.fastPace = true});
    Steps steps;
    std::atomic<bool> skippedInside{false};
    h.Start([&](BoardCommands& board) {
        struct S : GameScript {
            S(BoardCommands& b, Steps& st, std::atomic<bool>& in) : GameScript(b), steps(st), inside(in) {}
            void Run() override {
                for (int round = 0; round < 2; ++round) {
                    AnimationScope animation(Commands());
                    for (int i = 0; i < 10; ++i) Commands().Wait(300);
                    if (round == 0) inside = Commands().AnimationSkipped();
                    steps.Mark();
                }
                Commands().Wait(300);
                steps.Mark();
            }
            Steps& steps;
            std::atomic<bool>& inside;
        };
        return std::make_unique<S>(board, steps, skippedInside);
    });
    ASSERT_TRUE(h.RunUntil([&] { return h.clock().NowMs() >= 150; }));
    h.Click(kEmptySpot);
    ASSERT_TRUE(h.RunToEnd());
    ASSERT_EQ(steps.endedAt.size(), 3u);
    EXPECT_TRUE(skippedInside.load());
    EXPECT_LE(steps.endedAt[0], 300);
    EXPECT_EQ(steps.endedAt[1] - steps.endedAt[0], 1000);
    EXPECT_EQ(steps.endedAt[2] - steps.endedAt[1], 100);
}

TEST_F(PaceTest, ThePaceCanChangeBetweenWaits) {
    BoardHarness h;
    Steps steps;
    h.Start([&](BoardCommands& board) {
        struct S : GameScript {
            S(BoardCommands& b, Steps& st) : GameScript(b), steps(st) {}
            void Run() override {
                for (int i = 0; i < 5; ++i) {
                    Commands().Wait(3000);
                    steps.Mark();
                }
            }
            Steps& steps;
        };
        return std::make_unique<S>(board, steps);
    });
    // Held at the next wait's first slice each time: that wait keeps its length.
    ASSERT_TRUE(h.RunUntil([&] { return steps.done.load() == 1; }));
    h.board().SetFastPace(true);
    ASSERT_TRUE(h.RunUntil([&] { return steps.done.load() == 3; }));
    h.board().SetFastPace(false);
    ASSERT_TRUE(h.RunToEnd());
    EXPECT_EQ(steps.endedAt, (std::vector<std::int64_t>{3000, 6000, 7000, 8000, 11000}));
}
