// Headless whole matches from the title: played by keys alone through the
// real input path, played by the demo, and replayed from a seed.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/games/KeyPlay.h"
#include "tests/games/TitleSetup.h"
#include "board/KeyboardFocus.h"
#include "board/testing/BoardHarness.h"
#include "games/KingoScript.h"
#include "games/OichoKabuScript.h"
#include "games/SashikomiScript.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "script/ButtonKinds.h"

using namespace tsukimado;
using namespace tsukimado::testing;

namespace {

constexpr int kTitleMode = 10;
std::vector<int> g_rankedGames;
void NoteRanking(BoardCommands&, int, int, int, int game) { g_rankedGames.push_back(game); }

int LetterOf(int value) {
    switch (value) {
        case kButtonA: case kButtonNext: return 'a';
        case kButtonB: case kButtonD: return 'b';
        case kButtonC: return 'c';
        case kButtonE: return 'd';
        default: return 0;
    }
}

// Answers every wait with keys only: a stop at random, pressed by its
// letter, its number, or the ring walked to it with Tab and pressed with
// Return; a timed wait is now and then let run out. It follows the ring as
// the player sees it: once shown it stays, on the button last pressed or
// focused while that is live, else on the first.
class KeyPlayer {
public:
    explicit KeyPlayer(unsigned seed) : rng_(seed) {}
    PlayerAction operator()(const WaitInfo& w) {
        const std::vector<FocusStop> stops = StopsOf(w);
        if (stops.empty() || (w.timeoutMs != 0 && Roll(2) == 0)) return PlayerAction::None();
        const int count = static_cast<int>(stops.size());
        const int n = Roll(std::min(9, count));
        const int letter = LetterOf(stops[n].value);
        const int how = Roll(3);
        int at = -1;  // where the ring is: -1 not shown yet
        if (ring_) {
            at = 0;
            for (int i = 0; i < count; ++i)
                if (stops[i].value == last_) at = i;
        }
        last_ = stops[n].value;  // a press, by any key, puts the focus there
        if (how == 0 && letter) return PlayerAction::Keys({letter});
        if (how <= 1) return PlayerAction::Keys({'1' + n});
        PlayerAction walk;
        for (int k = at; k != n; k = (k + 1) % count) walk.ThenKey(kKeyTab);
        walk.ThenKey(kKeyReturn);
        ring_ = true;
        return walk;
    }

private:
    int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    std::mt19937 rng_;
    bool ring_ = false;
    int last_ = 0;
};

class WholeMatches : public ::testing::Test, protected TitleSetup {
protected:
    void SetUp() override {
        RegisterAllGames();
        g_rankedGames.clear();
    }
    void TearDown() override {
        for (int game = 1; game <= 3; ++game) RegisterGameScript(game, nullptr);
    }
    // The game modes the Board went through, each change once.
    static bool NoteMode(BoardHarness& h, std::vector<int>& modes) {
        const int mode = h.board().GameMode();
        if (modes.empty() || modes.back() != mode) modes.push_back(mode);
        return false;
    }
};

TEST_F(WholeMatches, EachGamePlayedByKeysAlone) {
    // The title's number keys in the menu's order: 1 きんご, 2 おいちょかぶ, 3 指込.
    struct Case {
        int key, game, mode;
    } cases[] = {{'1', 2, 20}, {'2', 1, 30}, {'3', 3, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        g_rankedGames.clear();
        BoardHarness h({.seed = 7u + static_cast<unsigned>(c.game), .ranking = &NoteRanking});
        h.player().When(100, [&c](const WaitInfo&) { return PlayerAction::Keys({c.key}); });
        h.player().When(kAllBlinkButtons, [](const WaitInfo&) { return PlayerAction::Keys({kKeyReturn}); });
        // The ring's order on the lot and on Oicho-Kabu's boxes, as first offered.
        std::vector<int> lotLefts, boxValues;
        h.player().SetPolicy([&, keys = KeyPlayer(static_cast<unsigned>(c.game))](const WaitInfo& w) mutable {
            const std::vector<FocusStop> stops = StopsOf(w);
            if (w.mask == kCardButtonKind && lotLefts.empty())
                for (const FocusStop& s : stops) lotLefts.push_back(s.box.left);
            if (w.mask == 0x1000 && boxValues.empty())
                for (const FocusStop& s : stops) boxValues.push_back(s.value);
            return keys(w);
        });
        h.Start(Title());
        std::vector<int> modes;
        ASSERT_TRUE(h.RunUntil([&] { return NoteMode(h, modes) || TitleInvitations(h) == 2; }, 6 * 3'600'000));
        EXPECT_EQ(modes, (std::vector<int>{kTitleMode, c.mode, kTitleMode}));
        EXPECT_EQ(g_rankedGames, (std::vector<int>{c.game}));
        EXPECT_EQ(headless::DragCount(), 0);
        // Eight lot cards from the left, 52 pixels apart.
        EXPECT_EQ(lotLefts, (std::vector<int>{24, 76, 128, 180, 232, 284, 336, 388}));
        if (c.game == 1) {
            EXPECT_EQ(boxValues, (std::vector<int>{100, 101, 102, 103}));
        }
    }
}

TEST_F(WholeMatches, TheDemoPlaysTheGamesInTurnAndRanksNone) {
    BoardHarness h({.seed = 11, .demo = true, .ranking = &NoteRanking});
    h.Start(Title());
    std::vector<int> modes;
    ASSERT_TRUE(h.RunUntil(
        [&] {
            NoteMode(h, modes);
            return modes.size() >= 7;
        },
        24 * 3'600'000));
    // Three whole matches, one of each game in the menu's order, back at the title.
    EXPECT_EQ(modes, (std::vector<int>{kTitleMode, 20, kTitleMode, 30, kTitleMode, 40, kTitleMode}));
    EXPECT_TRUE(g_rankedGames.empty());
    EXPECT_TRUE(h.player().Waits().size() > 30u);
    EXPECT_GT(h.sounds().PlayCount(6), 30);  // every answer through the click path
}

// A game's match run on its own with the demo in the human's seat ends
// whether the harness takes over at every sleep or only where the window
// thread has work, and both ways play it card for card alike (Oicho-Kabu's
// box choice under a computer dealer once stalled the second way).
TEST_F(WholeMatches, TheDemoPlaysEachGameToItsEndWhereverTheHarnessTakesOver) {
    for (int game = 1; game <= 3; ++game) {
        for (std::uint32_t seed : {1u, 11u}) {
            SCOPED_TRACE(::testing::Message() << "game " << game << ", seed " << seed);
            auto play = [&](bool everySleep) {
                BoardHarness h({.seed = seed, .demo = true, .ranking = &NoteRanking});
                h.Start(games_.Find(game));
                const bool ended = everySleep ? h.RunUntil([&] { return h.ThreadEnded(); }, 12 * 3'600'000)
                                              : h.RunToEnd(12 * 3'600'000);
                EXPECT_TRUE(ended);
                return h.Cards();
            };
            const auto lockStep = play(true);
            EXPECT_GT(lockStep.size(), 40u);
            EXPECT_EQ(play(false), lockStep);
        }
    }
    EXPECT_TRUE(g_rankedGames.empty());
}

TEST_F(WholeMatches, TheSameSeedAndKeysGiveTheSameMatchToTheCard) {
    auto play = [this](std::uint32_t seed) {
        BoardHarness h({.seed = seed, .ranking = &NoteRanking});
        h.player().When(100, [](const WaitInfo&) { return PlayerAction::Keys({'2'}); });
        h.player().When(kAllBlinkButtons, [](const WaitInfo&) { return PlayerAction::Keys({'a'}); });
        h.player().SetPolicy(KeyPlayer(5));
        h.Start(Title());
        EXPECT_TRUE(h.RunUntil([&] { return TitleInvitations(h) == 2; }, 6 * 3'600'000));
        return h.Cards();
    };
    const auto first = play(424242);
    ASSERT_GT(first.size(), 40u);
    EXPECT_EQ(play(424242), first);
    EXPECT_NE(play(424243), first);
}

}  // namespace
