#pragma once
// What every game suite shares: looking at what the player sees, the
// scripted human's policies, the deck arranged for the first deal, the
// checks that hold for any settlement, and a fixture that runs a watched
// game on a headless Board with the real ranking screen writing Score.dat.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "gfx/DibImage.h"
#include "gfx/FontEngine.h"
#include "gfx/GdiObjects.h"
#include "gfx/Screen.h"
#include "po/EnglishCatalogue.h"
#include "tests/games/TitleSetup.h"
#include "util/Language.h"
#include "board/testing/BoardHarness.h"
#include "games/texts/HandNames.h"
#include "rules/HandValues.h"
#include "games/texts/MatchTexts.h"
#include "rules/MatchState.h"
#include "games/RankingScreen.h"
#include "score/ScoreFile.h"

namespace tsukimado::testing {

// --- what the player sees ----------------------------------------------------------

inline bool HasValue(const WaitInfo& w, int value) {
    return std::any_of(w.buttons.begin(), w.buttons.end(), [&](const ButtonInfo& b) { return b.value == value; });
}
inline bool HasButtonAt(const WaitInfo& w, int left, int top) {
    return std::any_of(w.buttons.begin(), w.buttons.end(),
                       [&](const ButtonInfo& b) { return b.rect.left == left && b.rect.top == top; });
}

// The last text drawn at a point (empty when none).
inline std::string LastTextAt(BoardHarness& h, int x, int y) {
    const auto& texts = h.Texts();
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
        if (it->x == x && it->y == y) return it->text;
    }
    return {};
}
inline std::vector<BoardHarness::TextCall> TextsAt(BoardHarness& h, int x, int y) {
    std::vector<BoardHarness::TextCall> found;
    for (const auto& t : h.Texts()) {
        if (t.x == x && t.y == y) found.push_back(t);
    }
    return found;
}
// Runs until the prompt whose waits `is` names has shown its blinking
// buttons off (the second tick of the blink timer after the prompt's first
// wait), and answers
// whether the column they stand in, from top to bottom, is as black as the
// panel behind them.
inline bool BlinkColumnBlackWhenOff(BoardHarness& h, const std::function<bool(const WaitInfo&)>& is, int top,
                                    int bottom) {
    const bool reached = h.RunUntil([&] {
        const auto& waits = h.player().Waits();
        if (waits.empty() || !is(waits.back())) return false;
        auto first = waits.end() - 1;
        while (first != waits.begin() && is(*(first - 1))) --first;
        return h.clock().NowMs() - first->startMs >= 1000 && h.board().BlinkPhase() == 1;
    });
    if (!reached) return false;
    const std::vector<COLORREF> column = h.SurfacePicture(Rect{486, top, 518, bottom});
    return std::all_of(column.begin(), column.end(), [](COLORREF c) { return c == 0; });
}
// Cards drawn or turned at a point, in order.
inline std::vector<BoardHarness::CardCall> CardsAt(BoardHarness& h, int x, int y) {
    std::vector<BoardHarness::CardCall> found;
    for (const auto& c : h.Cards()) {
        if (c.x == x && c.y == y) found.push_back(c);
    }
    return found;
}

// --- the scripted human ------------------------------------------------------------

// The human dealer settles with the first player its menu offers.
inline PlayerAction SettleFirstOffered(const WaitInfo& w) {
    for (int value : {0x8000, 0x4000, 0x20000}) {
        if (HasValue(w, value)) return ScriptedPlayer::OnValue(w, value);
    }
    return PlayerAction::None();
}

// Chooses among the buttons that a wait accepts, at random but the same for
// a seed; lets a timed wait run out now and then.
class RandomHuman {
public:
    explicit RandomHuman(unsigned seed) : rng_(seed) {}

    PlayerAction operator()(const WaitInfo& w) {
        const std::vector<ButtonInfo> offered = Offered(w);
        if (offered.empty()) return PlayerAction::None();
        if (w.timeoutMs != 0 && Roll(2) == 0) return PlayerAction::None();
        return PlayerAction::At(ScriptedPlayer::Centre(offered[Roll(static_cast<int>(offered.size()))]));
    }

protected:
    static std::vector<ButtonInfo> Offered(const WaitInfo& w) {
        std::vector<ButtonInfo> offered;
        for (const ButtonInfo& b : w.buttons) {
            if (b.kind & w.mask) offered.push_back(b);
        }
        return offered;
    }
    int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

private:
    std::mt19937 rng_;
};

// Answers every wait at once with one of the buttons it accepts, at random
// but the same for a seed.
class PromptHuman : public RandomHuman {
public:
    using RandomHuman::RandomHuman;

    PlayerAction operator()(const WaitInfo& w) {
        const std::vector<ButtonInfo> offered = Offered(w);
        if (offered.empty()) return PlayerAction::None();
        return PlayerAction::At(ScriptedPlayer::Centre(offered[Roll(static_cast<int>(offered.size()))]));
    }
};

// A policy that answers some waits itself and leaves the rest to `rest`.
using Choice = std::function<std::optional<PlayerAction>(const WaitInfo&)>;
inline ScriptedPlayer::Policy Prefer(Choice choice, ScriptedPlayer::Policy rest) {
    return [choice, rest](const WaitInfo& w) {
        if (auto action = choice(w)) return *action;
        return rest(w);
    };
}

// The first deal: the dealer set and the deck's first cards in deck order,
// then whatever more does.
inline std::function<void(MatchState&)> FirstDeal(int dealer, std::vector<int> front,
                                                  std::function<void(MatchState&)> more = {}) {
    return [dealer, front, more](MatchState& s) {
        if (s.deal != 0) return;
        s.dealer = dealer;
        s.deck.MoveToFront(front);
        if (more) more(s);
    };
}

// --- what a match leaves behind ------------------------------------------------

struct SettlementBase {
    int deal = 0;
    int player = 0;
    int dealer = 0;
    int units = 0;
    HandComparison comparison;
    std::vector<int> dealerHand;
    std::array<int, kPlayerCount> before{};
    std::array<int, kPlayerCount> after{};
};

// A deal as it began and, in `end`, as the game's own record left it.
template <class End>
struct DealBase {
    int deal = 0;
    int dealer = 0;
    std::array<int, kPlayerCount> bankrupt{};
    std::array<int, Deck::kSize> deck{};  // as the deal found it
    End end;                              // as the deal left it
    int position = 0;
    std::array<int, kPlayerCount> units{};
};

template <class Deal, class Settlement>
struct MatchLogOf {
    std::vector<Deal> deals;
    std::vector<Settlement> settlements;
};

// The game as played, watched through its hooks; what a game's own record
// adds to each deal and settlement comes from NoteEnd and NoteHands.
template <class Script, class Deal, class Settlement>
class WatchedGame : public Script {
public:
    using Log = MatchLogOf<Deal, Settlement>;
    WatchedGame(BoardCommands& board, Log& log) : Script(board), log_(log) {}

    // Runs before each deal takes its cards (e.g. to set the dealer, the
    // points or the deck's first cards).
    std::function<void(MatchState&)> arrange;

protected:
    virtual void NoteEnd(Deal& done) = 0;
    virtual void NoteHands(int player, Settlement& pending) = 0;

    void PlayDeal() override {
        if (arrange) arrange(this->Match());
        Deal record;
        record.deal = this->State().deal;
        record.dealer = this->State().dealer;
        record.bankrupt = this->State().bankrupt;
        record.deck = this->State().deck.Cards();
        log_.deals.push_back(record);
        Script::PlayDeal();
        Deal& done = log_.deals.back();
        NoteEnd(done);
        done.position = this->State().deck.Position();
        done.units = this->State().stakeUnits;
    }

    HandComparison CompareHand(int player) override {
        HandComparison comparison = Script::CompareHand(player);
        pending_ = {};
        pending_.deal = this->State().deal;
        pending_.player = player;
        pending_.dealer = this->State().dealer;
        pending_.units = this->State().stakeUnits[player];
        pending_.comparison = comparison;
        NoteHands(player, pending_);
        pending_.before = this->State().points;
        return comparison;
    }

    // The last hook of a settlement: the points have moved.
    void ClearStakeMarks(int player) override {
        Script::ClearStakeMarks(player);
        pending_.after = this->State().points;
        log_.settlements.push_back(pending_);
    }

private:
    Log& log_;
    Settlement pending_;
};

// Each player who plays the deal is settled exactly once; nobody else is.
template <class Deal, class Settlement>
void CheckSettledOnce(const Deal& d, const std::vector<Settlement>& settlements) {
    std::vector<int> expected, settled;
    for (int p = 0; p < kPlayerCount; ++p) {
        if (p != d.dealer && !d.bankrupt[p]) expected.push_back(p);
    }
    for (const auto& s : settlements) settled.push_back(s.player);
    std::sort(settled.begin(), settled.end());
    EXPECT_EQ(settled, expected);
}

// Exactly |r| x units x 10 moves between the dealer and the player, 400
// points in all, and the stake is within its bounds.
inline void CheckPointsMoved(const SettlementBase& s) {
    const int amount = std::abs(s.comparison.result) * s.units * 10;
    const int toPlayer = s.comparison.result > 0 ? -amount : s.comparison.result < 0 ? amount : 0;
    for (int p = 0; p < kPlayerCount; ++p) {
        const int delta = s.after[p] - s.before[p];
        if (p == s.player) {
            EXPECT_EQ(delta, toPlayer);
        } else if (p == s.dealer) {
            EXPECT_EQ(delta, -toPlayer);
        } else {
            EXPECT_EQ(delta, 0);
        }
    }
    EXPECT_EQ(s.after[0] + s.after[1] + s.after[2] + s.after[3], 400);
    EXPECT_GE(s.units, s.player == kHuman ? 1 : 0);
    EXPECT_LE(s.units, 3);
}

// --- the ranking at the end ----------------------------------------------------------

struct RankingCall {
    int calls = 0;
    int won = -1, first = -1, second = -1, game = -1;
};
inline std::string g_scoreDir;
inline RankingCall g_ranking;
inline std::vector<MatchSummary> g_counted;  // what the statistics were given

// Notes what the match handed over, then shows the real ranking screen,
// which writes Score.dat.
inline void RecordRanking(BoardCommands& board, int won, int first, int second, int game) {
    g_ranking = {g_ranking.calls + 1, won, first, second, game};
    ShowRankingScreen(board, g_scoreDir, won, first, second, game);
}

// Runs `Game` (constructed from the Board and the log) with the ranking
// screen writing into a fresh folder.
template <class Game, class Log>
class MatchTest : public ::testing::Test, protected TitleSetup {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/game-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        g_scoreDir = pattern;
        g_ranking = {};
        g_counted.clear();
    }
    void TearDown() override { std::filesystem::remove_all(g_scoreDir); }

    // A headless table whose ranking screen is RecordRanking's.
    struct Table : BoardHarness {
        explicit Table(HarnessOptions options = {}) : BoardHarness(Recording(std::move(options))) {}
        static HarnessOptions Recording(HarnessOptions options) {
            options.ranking = &RecordRanking;
            options.statistics = [](BoardCommands&, const MatchSummary& m) { g_counted.push_back(m); };
            return options;
        }
    };

    // Starts the game; the arrangement runs before every deal.
    void Start(BoardHarness& h, std::function<void(MatchState&)> arrange = {}) {
        h.Start([this, arrange](BoardCommands& board) {
            auto game = std::make_unique<Game>(board, log_);
            game->arrange = arrange;
            return game;
        });
    }
    // Plays until the deal with number `deal` has ended (or the match has).
    bool PlayThroughDeal(BoardHarness& h, int deal) {
        return h.RunUntil([this, deal] { return DealPlayed(deal); });
    }
    bool DealPlayed(int deal) const {
        const std::size_t n = static_cast<std::size_t>(deal) + 1;
        return log_.deals.size() > n || (log_.deals.size() == n && log_.deals.back().position != 0);
    }
    auto SettlementsOf(int deal) const {
        std::remove_cvref_t<decltype(log_.settlements)> found;
        for (const auto& s : log_.settlements) {
            if (s.deal == deal) found.push_back(s);
        }
        return found;
    }
    // A whole match from a fresh log and score file, the human answering by
    // `human`: it ends, within twelve deals.
    void PlayWholeMatch(std::uint32_t seed, ScriptedPlayer::Policy human) {
        ASSERT_NO_FATAL_FAILURE(RunWholeMatch(seed, std::move(human), {}));
    }
    // PlayWholeMatch, and then `after` sees the harness before it goes.
    void RunWholeMatch(std::uint32_t seed, ScriptedPlayer::Policy human, std::function<void(BoardHarness&)> after) {
        log_ = {};
        g_ranking = {};
        g_counted.clear();
        std::filesystem::remove(ScoreFilePath(g_scoreDir));
        {
            Table h({.seed = seed, .windowPixels = false});  // looks at no window
            h.player().SetPolicy(std::move(human));
            Start(h);
            ASSERT_TRUE(h.RunToEnd());
            if (after) after(h);
        }
        ASSERT_FALSE(log_.deals.empty());
        ASSERT_LE(log_.deals.size(), 12u);
    }

    // The same whole match in the Japanese and the English edition (the
    // human made afresh for each): the same settlements, the same texts drawn
    // at the same places, and each English text English, its ink on the play
    // area (the side panel's inside the panel) and over no other text of its
    // prompt where the Japanese ones lay apart.
    void PlayInBothEditions(std::uint32_t seed, const std::function<ScriptedPlayer::Policy()>& human) {
        EditionRun japanese, english;
        {
            ScopedEdition edition(Language::Japanese, nullptr);
            ASSERT_NO_FATAL_FAILURE(PlayNotingTexts(seed, human(), japanese));
        }
        {
            ScopedEdition edition(Language::English, &EnglishCatalogue());
            ASSERT_NO_FATAL_FAILURE(PlayNotingTexts(seed, human(), english));
        }
        ASSERT_EQ(english.settlements.size(), japanese.settlements.size());
        for (std::size_t i = 0; i < japanese.settlements.size(); ++i) {
            EXPECT_EQ(english.settlements[i], japanese.settlements[i]) << "settlement " << i;
        }
        ASSERT_EQ(english.texts.size(), japanese.texts.size());
        for (std::size_t i = 0; i < english.texts.size(); ++i) {
            const DrawnText& en = english.texts[i];
            const DrawnText& ja = japanese.texts[i];
            ASSERT_EQ(en.prompt, ja.prompt) << i;
            ASSERT_EQ(en.x, ja.x) << en.text;
            ASSERT_EQ(en.y, ja.y) << en.text;
            EXPECT_FALSE(HasJapanese(en.text)) << en.text;
            const bool panel = en.x >= kSidePanelLeft;
            const int right = panel ? kSidePanelRight : 640;
            EXPECT_GE(en.ink.left, panel ? kSidePanelLeft : 0) << en.text;
            EXPECT_GE(en.ink.top, 0) << en.text;
            EXPECT_LE(en.ink.right, std::max(right, ja.box.right)) << en.text;
            EXPECT_LE(en.ink.bottom, 400) << en.text;
        }
        for (std::size_t i = 0; i < english.texts.size(); ++i) {
            for (std::size_t j = i + 1; j < english.texts.size() && english.texts[j].prompt == english.texts[i].prompt;
                 ++j) {
                if (!japanese.texts[i].box.Intersect(japanese.texts[j].box).IsEmpty()) continue;
                EXPECT_TRUE(english.texts[i].ink.Intersect(english.texts[j].ink).IsEmpty())
                    << "\"" << english.texts[i].text << "\" and \"" << english.texts[j].text << "\"";
            }
        }
    }

    // A settlement as the player sees its outcome.
    struct Settled {
        int deal, player, dealer, result;
        std::array<int, kPlayerCount> after;
        friend bool operator==(const Settled&, const Settled&) = default;
    };

    // The same whole match at the normal and at the fast pace (the human
    // made afresh for each): the same settlements, and the fast one over in
    // at most 35 % of the normal one's virtual time.
    void PlayInBothPaces(std::uint32_t seed, const std::function<ScriptedPlayer::Policy()>& human) {
        std::vector<Settled> settled[2];
        std::int64_t took[2] = {};
        for (bool fast : {false, true}) {
            log_ = {};
            g_ranking = {};
            std::filesystem::remove(ScoreFilePath(g_scoreDir));
            {
                Table h({.seed = seed, .windowPixels = false, .fastPace = fast});
                h.player().SetPolicy(human());
                Start(h);
                ASSERT_TRUE(h.RunToEnd());
                took[fast] = h.clock().NowMs();
            }
            ASSERT_EQ(g_ranking.calls, 1);
            for (const auto& s : log_.settlements)
                settled[fast].push_back({s.deal, s.player, s.dealer, s.comparison.result, s.after});
        }
        ASSERT_FALSE(settled[0].empty());
        EXPECT_EQ(settled[1], settled[0]);
        EXPECT_LE(took[1] * 100, took[0] * 35) << took[1] << " ms against " << took[0] << " ms";
        RecordProperty("fast_to_normal_percent_seed_" + std::to_string(seed), static_cast<int>(took[1] * 100 / took[0]));
    }

    // How a replayed match is played: each untimed wait answered after the
    // next of these delays (in turn; timed ones at once, as a later answer
    // would be another one), the pointer moved twice during each delay, at
    // a pace.
    struct Pacing {
        std::vector<int> delaysMs;
        bool pointerMoves = false;
        bool fast = false;
        bool replay = true;
    };
    struct Replayed {
        std::vector<std::array<int, Deck::kSize>> decks;  // as each deal found them
        std::vector<Settled> settlements;
    };
    // A whole match with the same answers (PromptHuman of the seed) given as
    // pacing says.
    void PlayPaced(std::uint32_t seed, const Pacing& pacing, Replayed& out) {
        log_ = {};
        g_ranking = {};
        std::filesystem::remove(ScoreFilePath(g_scoreDir));
        {
            Table h({.seed = seed, .windowPixels = false, .replay = pacing.replay, .fastPace = pacing.fast});
            PromptHuman human(seed);
            std::optional<PlayerAction> held;
            int delay = 0;
            std::size_t untimed = 0;
            h.player().SetPolicy([&](const WaitInfo& w) {
                PlayerAction action = human(w);
                delay = w.timeoutMs == 0 && !pacing.delaysMs.empty() ? pacing.delaysMs[untimed++ % pacing.delaysMs.size()] : 0;
                if (delay == 0) return action;
                held = action;
                return PlayerAction::None();
            });
            Start(h);
            int moves = 0;
            while (h.RunUntilWaits(1)) {
                if (!held) continue;
                const std::int64_t start = h.player().Waits().back().startMs;
                if (pacing.pointerMoves) {
                    for (int part : {1, 2}) {
                        ASSERT_TRUE(h.RunUntil([&] { return h.clock().NowMs() >= start + delay * part / 3; }));
                        ++moves;
                        h.MovePointer({20 + 37 * moves % 600, 30 + 53 * moves % 340});
                    }
                }
                ASSERT_TRUE(h.RunUntil([&] { return h.clock().NowMs() >= start + delay; }));
                for (const PlayerClick& click : held->clicks) h.Click(click.point, click.right);
                held.reset();
            }
            ASSERT_TRUE(h.ThreadEnded() || g_ranking.calls == 1);
        }
        ASSERT_EQ(g_ranking.calls, 1);
        for (const auto& d : log_.deals) out.decks.push_back(d.deck);
        for (const auto& s : log_.settlements)
            out.settlements.push_back({s.deal, s.player, s.dealer, s.comparison.result, s.after});
    }
    // The table of pacings that replay one match, and one that does not
    // without replay.
    void CheckReplays(std::uint32_t seed) {
        const std::vector<int> slow = {700, 2300, 5100, 0, 9900};
        const Pacing pacings[] = {
            {{}, false, false},
            {slow, false, false},
            {slow, true, false},
            {slow, true, true},
            {{}, false, true},
        };
        Replayed first;
        ASSERT_NO_FATAL_FAILURE(PlayPaced(seed, pacings[0], first));
        ASSERT_FALSE(first.settlements.empty());
        for (std::size_t i = 1; i < std::size(pacings); ++i) {
            Replayed again;
            ASSERT_NO_FATAL_FAILURE(PlayPaced(seed, pacings[i], again));
            EXPECT_EQ(again.decks, first.decks) << "pacing " << i;
            EXPECT_EQ(again.settlements, first.settlements) << "pacing " << i;
        }
        // Without replay the pointer and the slices move the generator, as
        // ever: the same answers given otherwise deal other cards.
        Replayed unreplayed;
        ASSERT_NO_FATAL_FAILURE(PlayPaced(seed, {slow, true, false, false}, unreplayed));
        EXPECT_NE(unreplayed.decks, first.decks);
    }

    Log log_;

private:
    // A text as drawn: where, its cell in the Board's font, its ink, and the
    // number of waits begun before it (the prompt it belongs to).
    struct DrawnText {
        std::string text;
        int x = 0, y = 0;
        Rect box, ink;
        int prompt = 0;
    };
    struct EditionRun {
        std::vector<DrawnText> texts;
        std::vector<Settled> settlements;
    };
    static constexpr int kSidePanelLeft = 466, kSidePanelRight = 630;
    static constexpr Rect kScoreboardArea{471, 84, 630, 137};

    // Where a text drawn at (0, 0) puts ink: a Latin letter may reach past
    // the cell, whose metrics are the Japanese face's.
    static Rect InkBox(CFont& font, const std::string& text) {
        static std::map<std::pair<const CFont*, std::string>, Rect> known;
        const auto key = std::make_pair(&font, text);
        if (auto it = known.find(key); it != known.end()) return it->second;
        constexpr int kMargin = 16;
        const int width = font.Instance()->MeasureLine(text) + 2 * kMargin;
        const int height = font.Instance()->Metrics().height + 2 * kMargin;
        DibImage image;
        Rect ink{};
        if (image.Create(24, width, height, -1)) {
            image.FillSolidRect(0, 0, width, height, Rgb(0, 0, 0));
            {
                DibDC dc(image);
                dc.SelectObject(&font);
                dc.SetBkMode(TRANSPARENT);
                dc.SetTextColor(Rgb(255, 255, 255));
                dc.TextOut(kMargin, kMargin, text);
            }
            ink = {width, height, 0, 0};
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (image.GetPixel(x, y) != Rgb(0, 0, 0)) {
                        ink = {std::min(ink.left, x - kMargin), std::min(ink.top, y - kMargin),
                               std::max(ink.right, x + 1 - kMargin), std::max(ink.bottom, y + 1 - kMargin)};
                    }
            if (ink.left > ink.right) ink = {};
        }
        return known[key] = ink;
    }

    // Kana and CJK ideographs (the 月窓 mark excepted).
    static bool HasJapanese(std::string text) {
        for (std::size_t at; (at = text.find("月窓")) != std::string::npos;) text.erase(at, std::string("月窓").size());
        for (unsigned char c : text) {
            if (c >= 0xE3 && c <= 0xE9) return true;
        }
        return false;
    }

    void PlayNotingTexts(std::uint32_t seed, ScriptedPlayer::Policy human, EditionRun& run) {
        CFont large, small;
        large.CreatePointFont(MulDiv(105, 96, kScreenDpi), "ＭＳ 明朝");
        small.CreatePointFont(MulDiv(90, 96, kScreenDpi), "ＭＳ 明朝");
        auto prompts = std::make_shared<std::vector<std::size_t>>();
        auto harness = std::make_shared<BoardHarness*>(nullptr);
        ScriptedPlayer::Policy noting = [prompts, harness, human](const WaitInfo& w) {
            if (*harness) prompts->push_back((*harness)->Texts().size());
            return human(w);
        };
        log_ = {};
        g_ranking = {};
        std::filesystem::remove(ScoreFilePath(g_scoreDir));
        {
            Table h({.seed = seed, .windowPixels = false});  // looks at no window
            *harness = &h;
            h.player().SetPolicy(noting);
            Start(h);
            ASSERT_TRUE(h.RunToEnd());
            int prompt = 0;
            for (std::size_t i = 0; i < h.Texts().size(); ++i) {
                while (prompt < static_cast<int>(prompts->size()) && (*prompts)[prompt] <= i) ++prompt;
                const BoardHarness::TextCall& t = h.Texts()[i];
                // Each edition lays out its own score boxes.
                if (t.small && kScoreboardArea.Contains(t.x, t.y)) continue;
                const FontInstance& font = *(t.small ? small : large).Instance();
                const Rect cell{t.x, t.y, t.x + font.MeasureLine(t.text), t.y + font.Metrics().height};
                run.texts.push_back(
                    {t.text, t.x, t.y, cell, InkBox(t.small ? small : large, t.text).Offset(t.x, t.y), prompt});
            }
            *harness = nullptr;
        }
        for (const auto& s : log_.settlements) {
            run.settlements.push_back({s.deal, s.player, s.dealer, s.comparison.result, s.after});
        }
    }

protected:
    // After a whole match: the statistics were given it once, before the
    // ranking, as the log has it: the result as ranked, the human's final
    // points and bankruptcy, and the deals whose settlements left the human
    // more points, staking and dealing.
    void CheckCountedMatch(int game) const {
        ASSERT_EQ(g_counted.size(), 1u);
        const MatchSummary& m = g_counted[0];
        EXPECT_EQ(m.game, game);
        EXPECT_EQ(m.won, g_ranking.won == 1);
        ASSERT_FALSE(log_.settlements.empty());
        EXPECT_EQ(m.finalPoints, log_.settlements.back().after[kHuman]);
        EXPECT_EQ(m.bankrupt, m.finalPoints <= 0);
        int asPlayer = 0, asDealer = 0;
        for (const auto& d : log_.deals) {
            int gained = 0;
            for (const auto& s : log_.settlements)
                if (s.deal == d.deal) gained += s.after[kHuman] - s.before[kHuman];
            if (gained > 0) ++(d.dealer == kHuman ? asDealer : asPlayer);
        }
        EXPECT_EQ(m.dealsWonAsPlayer, asPlayer);
        EXPECT_EQ(m.dealsWonAsDealer, asDealer);
    }

    // After a whole match: the frame handed the result over once, for this
    // game, and its record landed in the game's table alone.
    void CheckRankingRecord(int game) const {
        ASSERT_EQ(g_ranking.calls, 1);
        EXPECT_EQ(g_ranking.game, game);
        ASSERT_FALSE(log_.settlements.empty());
        const auto& last = log_.settlements.back().after;
        const int leader = static_cast<int>(std::max_element(last.begin(), last.end()) - last.begin());
        if (g_ranking.won) {
            EXPECT_EQ(g_ranking.first, last[kHuman]);
        } else {
            EXPECT_EQ(g_ranking.second, last[leader]);
        }
        const ScoreImage image = ReadScoreImage(ScoreFilePath(g_scoreDir));
        for (int table = 1; table <= 3; ++table) {
            const ScoreRecord& record = image.Table(table)->records[0];
            EXPECT_EQ(record.Used(), table == game) << table;
            if (table != game) continue;
            EXPECT_EQ(record.first, g_ranking.first);
            EXPECT_EQ(record.second, g_ranking.second);
        }
    }

    // The game registered as title choice `game` (its name shown at the
    // title as `name`, its mode `mode`): a whole match from the title, the
    // record in its table, and the title again.
    void PlayFromTheTitle(int game, const std::string& name, int mode, ScriptedPlayer::Policy human) {
        Table h({.seed = 3, .windowPixels = false});  // looks at no window
        h.player().Click(100, game).Click(0xff000, 0x8000);  // the game, then A
        h.player().SetPolicy(std::move(human));
        h.Start(Title());
        auto invitations = [&h] {
            int n = 0;
            for (const auto& t : h.Texts()) n += t.text == "　どうぞ御選び下さい、　";
            return n;
        };
        ASSERT_TRUE(h.RunUntil([&] { return !TextsAt(h, 510, 352).empty(); }));
        EXPECT_EQ(TextsAt(h, 510, 352).front().text, name);
        EXPECT_EQ(h.board().GameMode(), mode);
        ASSERT_TRUE(h.RunUntil([&] { return invitations() == 2; }));
        EXPECT_EQ(g_ranking.calls, 1);
        EXPECT_EQ(g_ranking.game, game);
        EXPECT_EQ(h.board().GameMode(), 10);
        EXPECT_TRUE(ReadScoreImage(ScoreFilePath(g_scoreDir)).Table(game)->records[0].Used());
        RegisterGameScript(game, nullptr);
    }
};

}  // namespace tsukimado::testing
