#pragma once
// A game that deals nothing: every player who plays stakes through the
// frame and is settled with a result the test chooses, so that the match
// frame runs alone.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "games/CardGameScript.h"
#include "util/Clock.h"

namespace tsukimado::testing {

class FrameTestGame : public CardGameScript {
public:
    // The result (dealer's side) of a player's settlement; 0 by default.
    using ResultRule = std::function<int(const MatchState& state, int player)>;

    struct DealRecord {
        int deal = 0;
        int dealer = 0;
        std::array<int, kPlayerCount> stakes{};
        std::array<int, kPlayerCount> pointsBefore{};
        std::array<int, kPlayerCount> pointsAfter{};
        std::vector<int> settledInOrder;
    };

    // What a test reads after the run (the script object is gone by then).
    struct Log {
        std::vector<DealRecord> deals;
        std::vector<int> reveals;  // players, in reveal order
        std::vector<int> marksCleared;
        std::array<int, kPlayerCount> lots{};
        int firstDealer = -1;
        // Virtual times of the human's raise offers: start and end.
        std::vector<std::pair<std::int64_t, std::int64_t>> raiseOffers;
    };

    FrameTestGame(BoardCommands& board, Log& log, ResultRule rule = {}, CardGame game = kKingoGame)
        : CardGameScript(board, game), log_(log), rule_(std::move(rule)) {}

    // Runs once before the first deal (after the lot), e.g. to set points
    // or the dealer.
    std::function<void(MatchState&)> setUp;
    // When set, the human's raise offer runs with WaitChoice(0x800, 500)
    // steps: A raises, B ends.
    bool offerRaise = false;

    using CardGameScript::ChooseFirstDealer;
    using CardGameScript::DealCard;
    using CardGameScript::DrawCurrentDeckStack;
    using CardGameScript::DrawScoreboard;
    using CardGameScript::FlipFaceAtDeck;
    using CardGameScript::Match;
    using CardGameScript::ShowBackAtDeck;
    using CardGameScript::ShowDealCards;

protected:
    void PlayDeal() override {
        if (!setUpDone_) {
            setUpDone_ = true;
            log_.lots = State().lots;
            log_.firstDealer = State().dealer;
            if (setUp) setUp(Match());
            DrawScoreboard();
        }
        DealRecord record;
        record.deal = State().deal;
        record.dealer = State().dealer;
        record.pointsBefore = State().points;
        for (int p = 1; p < kPlayerCount; ++p) {
            if (!State().Plays(p)) continue;
            DrawStakeMarks(300, 100 + 40 * p, StakeComputerPlayer(p));
        }
        if (State().Plays(kHuman)) {
            TakeHumanStake();
            if (offerRaise) {
                const std::int64_t start = CurrentClock().NowMs();
                Commands().AddBlinkButton(486, 252, kButtonA);
                Commands().AddBlinkButton(486, 282, kButtonB);
                OfferRaise(
                    [this] {
                        const int c = Commands().WaitChoice(kBlinkKind, 500);
                        if (c == kButtonA) return RaiseAnswer::Raise;
                        if (c == kButtonB) return RaiseAnswer::Done;
                        return RaiseAnswer::Nothing;
                    },
                    [this](int units) { DrawStakeMarks(300, 300, units); });
                Commands().RemoveBlinkButtons(kAllBlinkButtons);
                log_.raiseOffers.emplace_back(start, CurrentClock().NowMs());
            }
        }
        record.stakes = State().stakeUnits;
        for (int p = 0; p < kPlayerCount; ++p) {
            if (!State().AwaitsSettlement(p)) continue;
            record.settledInOrder.push_back(p);
            Settle(p);
        }
        record.pointsAfter = State().points;
        log_.deals.push_back(record);
    }

    HandComparison CompareHand(int player) override {
        return {rule_ ? rule_(State(), player) : 0, "dealer hand", "player hand"};
    }
    void RevealHand(int player) override { log_.reveals.push_back(player); }
    void ClearStakeMarks(int player) override { log_.marksCleared.push_back(player); }

private:
    Log& log_;
    ResultRule rule_;
    bool setUpDone_ = false;
};

}  // namespace tsukimado::testing
