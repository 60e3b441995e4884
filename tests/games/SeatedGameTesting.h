#pragma once
// What the Kingo and Sashikomi suites share beyond GameTestSupport.h: the
// game watched with its seats, the human's timed prompts, and the checks
// that hold for every deal of either game (seats, one settlement each,
// exact points).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "board/testing/BoardHarness.h"
#include "rules/HandValues.h"
#include "games/KingoSeats.h"
#include "tests/games/GameTestSupport.h"

namespace tsukimado::testing {

inline std::vector<int> AsVector(std::span<const int> cards) { return {cards.begin(), cards.end()}; }

// --- what a match leaves behind ------------------------------------------------

struct SettlementRecord : SettlementBase {
    std::vector<int> hand;
};

struct DealRecord : DealBase<KingoSeats> {
    // Sashikomi: the card each player (and the dealer) exchanged, -1 none.
    std::array<int, kPlayerCount> exchanged{-1, -1, -1, -1};
};

using MatchLog = MatchLogOf<DealRecord, SettlementRecord>;

template <class Script>
class Watched : public WatchedGame<Script, DealRecord, SettlementRecord> {
public:
    using WatchedGame<Script, DealRecord, SettlementRecord>::WatchedGame;

protected:
    void NoteEnd(DealRecord& done) override {
        done.end = this->Seats();
        if constexpr (requires(const Script& s) { s.ExchangedCard(0); }) {
            for (int p = 0; p < kPlayerCount; ++p) done.exchanged[p] = this->ExchangedCard(p);
        }
    }
    void NoteHands(int player, SettlementRecord& pending) override {
        const KingoSeats& seats = this->Seats();
        pending.dealerHand = AsVector(seats.DealerHand());
        if (seats.seatOf[player] >= 0) pending.hand = AsVector(seats.Hand(seats.seatOf[player]));
    }
};

template <class Script>
using SeatedGameTest = MatchTest<Watched<Script>, MatchLog>;

// --- what the player sees ----------------------------------------------------------

// The stake prompt of the human as player: its lines at y 260 and 290.
inline bool IsTimedPrompt(const WaitInfo& w) {
    return w.mask == 0x800 && w.timeoutMs == 500 && HasButtonAt(w, 515, 260);
}
inline bool IsRaiseStep(BoardHarness& h, const WaitInfo& w) {
    return IsTimedPrompt(w) && LastTextAt(h, 490, 260) == "　　張る(＋１０点)";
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

// Runs to the human's first prompt that `prompt` names, then to the first
// settlement notice, which names the dealer's side; keeps both pictures as
// `promptFile` and `noticeFile` (PNG) when TSUKIMADO_PICTURES names a folder.
inline void KeepPromptAndNoticePictures(BoardHarness& h, const std::function<bool(const WaitInfo&)>& prompt,
                                        const std::string& promptFile, const std::string& noticeFile) {
    ASSERT_TRUE(h.RunUntil([&] {
        const auto& w = h.player().Waits();
        return !w.empty() && prompt(w.back());
    }));
    const char* dir = std::getenv("TSUKIMADO_PICTURES");
    if (dir) h.SaveWindowPng(std::string(dir) + "/" + promptFile);
    ASSERT_TRUE(h.RunUntil([&] {
        const auto& w = h.player().Waits();
        return !w.empty() && HasButtonAt(w.back(), 528, 300) && !TextsAt(h, 530, 284).empty();
    }));
    EXPECT_FALSE(TextsAt(h, 477, 165).empty());
    if (dir) h.SaveWindowPng(std::string(dir) + "/" + noticeFile);
}

// The checks of the seats and the settlements that hold for any deal: seats
// in player order for those who play, each settled exactly once, each
// settlement by `compare` on the hands it saw, exactly |r| x units x 10
// moved between the dealer and the player, 400 points in all.
template <class Compare>
void CheckSeatsAndSettlements(const DealRecord& d, const std::vector<SettlementRecord>& settlements,
                              Compare&& compare) {
    const KingoSeats& seats = d.end;
    int seated = 0;
    for (int p = 0; p < kPlayerCount; ++p) {
        if (p == d.dealer || d.bankrupt[p]) {
            EXPECT_EQ(seats.seatOf[p], -1) << p;
            continue;
        }
        EXPECT_EQ(seats.seatOf[p], seated) << p;
        ++seated;
    }
    EXPECT_EQ(seats.seatCount, seated);
    CheckSettledOnce(d, settlements);

    for (const auto& s : settlements) {
        SCOPED_TRACE("player " + std::to_string(s.player));
        const HandComparison expect = compare(s.dealerHand, s.hand);
        EXPECT_EQ(s.comparison.result, expect.result);
        EXPECT_EQ(s.comparison.dealerName, expect.dealerName);
        EXPECT_EQ(s.comparison.playerName, expect.playerName);
        CheckPointsMoved(s);
    }
}

}  // namespace tsukimado::testing
