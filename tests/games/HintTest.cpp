// Hints, the coach and the strong opponents in whole headless matches: a
// hint asked at every prompt, with the coach on, changes nothing the match
// does; strong opponents play matches of each game to their end.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

#include "tests/games/KeyPlay.h"
#include "tests/games/TitleSetup.h"
#include "board/KeyboardFocus.h"
#include "board/testing/BoardHarness.h"
#include "script/ButtonKinds.h"

using namespace tsukimado;
using namespace tsukimado::testing;

namespace {

class LearningMatches : public ::testing::Test, protected TitleSetup {
protected:
    void SetUp() override {
        RegisterAllGames();
    }
    void TearDown() override {
        for (int game = 1; game <= 3; ++game) RegisterGameScript(game, nullptr);
    }

    struct Played {
        std::vector<BoardHarness::CardCall> cards;
        std::vector<BoardHarness::TextCall> texts;
        int waits = 0;
    };
    // One match of the game under the title's key, the human pressing a
    // stop at random by its number; with hints, H before every answer.
    Played Play(int titleKey, std::uint32_t seed, bool hints, bool strong = false) {
        BoardHarness h({.seed = seed});
        h.board().SetCoach(hints);
        h.board().SetStrongOpponents(strong);
        h.player().When(100, [titleKey](const WaitInfo&) { return PlayerAction::Keys({titleKey}); });
        std::mt19937 rng(seed);
        h.player().SetPolicy([&](const WaitInfo& w) {
            const std::vector<FocusStop> stops = StopsOf(w);
            PlayerAction action;
            if (hints) action.ThenKey('h');
            if (stops.empty()) return action;
            const int n = std::uniform_int_distribution<int>(0, std::min<int>(9, stops.size()) - 1)(rng);
            action.ThenKey('1' + n);
            return action;
        });
        h.Start(Title());
        EXPECT_TRUE(h.RunUntil([&] { return TitleInvitations(h) == 4; }, 6 * 3'600'000)) << h.ScriptFailure() << h.ThreadEnded();
        return {h.Cards(), h.Texts(), static_cast<int>(h.player().Waits().size())};
    }
};

TEST_F(LearningMatches, HintsAtEveryPromptAndTheCoachChangeNothing) {
    for (int key : {'1', '2', '3'}) {
        SCOPED_TRACE(key);
        const Played plain = Play(key, 99, false);
        const Played hinted = Play(key, 99, true);
        ASSERT_GT(plain.cards.size(), 40u);
        EXPECT_EQ(hinted.cards, plain.cards);
        EXPECT_EQ(hinted.texts, plain.texts);
        EXPECT_EQ(hinted.waits, plain.waits);
    }
}

TEST_F(LearningMatches, StrongOpponentsPlayWholeMatches) {
    for (int key : {'1', '2', '3'}) {
        SCOPED_TRACE(key);
        const Played strong = Play(key, 99, false, true);
        EXPECT_GT(strong.cards.size(), 40u);
        // The same seed with the specified players deals other cards later on.
        EXPECT_NE(strong.cards, Play(key, 99, false, false).cards);
    }
}

}  // namespace
