#pragma once
// What the Kingo and Sashikomi suites share: the game watched through its
// hooks, a fixture that runs it on a headless Board with the real ranking
// screen writing Score.dat, the scripted human, and the checks that hold for
// every deal of either game (seats, one settlement each, exact points).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "board/testing/BoardHarness.h"
#include "games/HandValues.h"
#include "games/KingoSeats.h"
#include "score/RankingScreen.h"
#include "score/ScoreFile.h"

namespace tsukimado::testing {

inline std::vector<int> AsVector(std::span<const int> cards) { return {cards.begin(), cards.end()}; }

// --- what a match leaves behind ------------------------------------------------

struct SettlementRecord {
    int deal = 0;
    int player = 0;
    int dealer = 0;
    int units = 0;
    HandComparison comparison;
    std::vector<int> dealerHand;
    std::vector<int> hand;
    std::array<int, kPlayerCount> before{};
    std::array<int, kPlayerCount> after{};
};

struct DealRecord {
    int deal = 0;
    int dealer = 0;
    std::array<int, kPlayerCount> bankrupt{};
    std::array<int, Deck::kSize> deck{};  // as the deal found it
    KingoSeats end;                       // as the deal left it
    int position = 0;
    std::array<int, kPlayerCount> units{};
    // Sashikomi: the card each player (and the dealer) exchanged, -1 none.
    std::array<int, kPlayerCount> exchanged{-1, -1, -1, -1};
};

struct MatchLog {
    std::vector<DealRecord> deals;
    std::vector<SettlementRecord> settlements;
};

// The game as played, watched through its hooks.
template <class Script>
class Watched : public Script {
public:
    Watched(Board* board, MatchLog& log) : Script(board), log_(log) {}

    // Runs before each deal takes its cards (e.g. to set the dealer, the
    // points or the deck's first cards).
    std::function<void(MatchState&)> arrange;

protected:
    void PlayDeal() override {
        if (arrange) arrange(this->Match());
        DealRecord record;
        record.deal = this->State().deal;
        record.dealer = this->State().dealer;
        record.bankrupt = this->State().bankrupt;
        record.deck = this->State().deck.Cards();
        log_.deals.push_back(record);
        Script::PlayDeal();
        DealRecord& done = log_.deals.back();
        done.end = this->Seats();
        done.position = this->State().deck.Position();
        done.units = this->State().stakeUnits;
        if constexpr (requires(const Script& s) { s.ExchangedCard(0); }) {
            for (int p = 0; p < kPlayerCount; ++p) done.exchanged[p] = this->ExchangedCard(p);
        }
    }

    HandComparison CompareHand(int player) override {
        HandComparison comparison = Script::CompareHand(player);
        pending_ = {};
        pending_.deal = this->State().deal;
        pending_.player = player;
        pending_.dealer = this->State().dealer;
        pending_.units = this->State().stakeUnits[player];
        pending_.comparison = comparison;
        const KingoSeats& seats = this->Seats();
        pending_.dealerHand = AsVector(seats.DealerHand());
        if (seats.seatOf[player] >= 0) pending_.hand = AsVector(seats.Hand(seats.seatOf[player]));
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
    MatchLog& log_;
    SettlementRecord pending_;
};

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
// Cards drawn or turned at a point, in order.
inline std::vector<BoardHarness::CardCall> CardsAt(BoardHarness& h, int x, int y) {
    std::vector<BoardHarness::CardCall> found;
    for (const auto& c : h.Cards()) {
        if (c.x == x && c.y == y) found.push_back(c);
    }
    return found;
}

// The stake prompt of the human as player: its lines at y 260 and 290.
inline bool IsTimedPrompt(const WaitInfo& w) {
    return w.mask == 0x800 && w.timeoutMs == 500 && HasButtonAt(w, 515, 260);
}
inline bool IsRaiseStep(BoardHarness& h, const WaitInfo& w) {
    return IsTimedPrompt(w) && LastTextAt(h, 490, 260) == "　　張る(＋１０点)";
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
        std::vector<ButtonInfo> offered;
        for (const ButtonInfo& b : w.buttons) {
            if (b.kind & w.mask) offered.push_back(b);
        }
        if (offered.empty()) return PlayerAction::None();
        if (w.timeoutMs != 0 && Roll(2) == 0) return PlayerAction::None();
        return PlayerAction::At(ScriptedPlayer::Centre(offered[Roll(static_cast<int>(offered.size()))]));
    }

private:
    int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    std::mt19937 rng_;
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

// The players in the order they draw or exchange: 1, 2, 3 when the human
// deals, from the dealer's left otherwise.
inline std::vector<int> TurnOrder(const DealRecord& d) {
    std::vector<int> order;
    for (int k = 1; k < kPlayerCount; ++k) {
        const int p = d.dealer == kHuman ? k : (d.dealer + k) % kPlayerCount;
        if (p != d.dealer && !d.bankrupt[p]) order.push_back(p);
    }
    return order;
}

// --- the ranking at the end ----------------------------------------------------------

struct RankingCall {
    int calls = 0;
    int won = -1, first = -1, second = -1, game = -1;
};
inline std::string g_scoreDir;
inline RankingCall g_ranking;

// Notes what the match handed over, then shows the real ranking screen,
// which writes Score.dat.
inline void RecordRanking(Board& board, int won, int first, int second, int game) {
    g_ranking = {g_ranking.calls + 1, won, first, second, game};
    ShowRankingScreen(board, g_scoreDir, won, first, second, game);
}

template <class Script>
class SeatedGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/seated-game-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        g_scoreDir = pattern;
        g_ranking = {};
        SetRankingScreen(&RecordRanking);
    }
    void TearDown() override {
        SetRankingScreen(nullptr);
        std::filesystem::remove_all(g_scoreDir);
    }

    // Starts the game; the arrangement runs before every deal.
    void Start(BoardHarness& h, std::function<void(MatchState&)> arrange = {}) {
        h.Start([this, arrange](Board* board) {
            auto game = std::make_unique<Watched<Script>>(board, log_);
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
    std::vector<SettlementRecord> SettlementsOf(int deal) const {
        std::vector<SettlementRecord> found;
        for (const auto& s : log_.settlements) {
            if (s.deal == deal) found.push_back(s);
        }
        return found;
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

    MatchLog log_;
};

// The checks of the seats and the settlements that hold for any deal: seats
// in player order for those who play, each settled exactly once, each
// settlement by `compare` on the hands it saw, exactly |r| x units x 10
// moved between the dealer and the player, 400 points in all.
template <class Compare>
void CheckSeatsAndSettlements(const DealRecord& d, const std::vector<SettlementRecord>& settlements,
                              Compare&& compare) {
    const KingoSeats& seats = d.end;
    std::vector<int> expected, settled;
    for (int p = 0; p < kPlayerCount; ++p) {
        if (p == d.dealer || d.bankrupt[p]) {
            EXPECT_EQ(seats.seatOf[p], -1) << p;
            continue;
        }
        EXPECT_EQ(seats.seatOf[p], static_cast<int>(expected.size())) << p;
        expected.push_back(p);
    }
    EXPECT_EQ(seats.seatCount, static_cast<int>(expected.size()));
    for (const auto& s : settlements) settled.push_back(s.player);
    std::sort(settled.begin(), settled.end());
    EXPECT_EQ(settled, expected);

    for (const auto& s : settlements) {
        SCOPED_TRACE("player " + std::to_string(s.player));
        const HandComparison expect = compare(s.dealerHand, s.hand);
        EXPECT_EQ(s.comparison.result, expect.result);
        EXPECT_EQ(s.comparison.dealerName, expect.dealerName);
        EXPECT_EQ(s.comparison.playerName, expect.playerName);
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
}

}  // namespace tsukimado::testing
