#include "games/SeatedGameScript.h"

namespace tsukimado {

using namespace seated;

namespace {

constexpr int kStakeStepMs = 500;

}  // namespace

void SeatedGameScript::SeatPlayers() {
    seats_.Assign(State());
    for (int s = 0; s < seats_.seatCount; ++s) {
        const CardPoint coin = seats_.CoinAt(s);
        Commands().DrawPlayerMark(coin.x, coin.y, seats_.playerOf[s]);
    }
}

void SeatedGameScript::DrawSeatCard(int seat, int i, bool faceUp) {
    const int card = seats_.cards[seat][i];
    if (!IsCardRank(card)) return;
    const CardPoint at = seats_.CardAt(seat, i);
    const int index = faceUp ? card : kCardBack;
    if (seats_.humanDeals) {
        Commands().DrawCardInverted(at.x, at.y, index);
    } else {
        Commands().DrawCard(at.x, at.y, index);
    }
}

void SeatedGameScript::DrawSeat(int seat, bool firstFaceUp, bool othersFaceUp, bool restore) {
    if (restore) {
        const SeatRect& r = seats_.rect[seat];
        Commands().RestoreBackground(r.left, r.top, r.right, r.bottom);
    }
    // Card 0 has its own flag, so a hand can show its first card while the others stay down, or
    // the reverse. A seat with count 0 draws nothing.
    for (int i = 0; i < seats_.count[seat]; ++i) DrawSeatCard(seat, i, i == 0 ? firstFaceUp : othersFaceUp);
}

void SeatedGameScript::RevealHand(int player) {
    const int seat = seats_.seatOf[player];
    if (seat < 0) return;
    DrawSeat(seat, true, true, false);
}

std::vector<int> SeatedGameScript::ShownHand(int player) const {
    const int seat = seats_.seatOf[player];
    if (seat < 0) return {};
    const std::span<const int> hand = seats_.Hand(seat);
    return {hand.begin(), hand.end()};
}

void SeatedGameScript::ClearStakeMarks(int player) {
    const int seat = seats_.seatOf[player];
    if (seat < 0) return;
    const SeatRect r = seats_.MarkRect(seat);
    Commands().RestoreBackground(r.left, r.top, r.right, r.bottom);
}

void SeatedGameScript::DrawSeatStake(int player) {
    const int seat = seats_.seatOf[player];
    if (seat < 0) return;
    const CardPoint chip = seats_.ChipAt(seat);
    DrawStakeMarks(chip.x, chip.y, State().stakeUnits[player]);
}

void SeatedGameScript::PlayStakes() {
    if (State().HumanDeals()) {
        Commands().Say(ShowStakePrompt(kEveryoneStakesText, kEveryoneStakesTop));
        for (int p = 1; p < kPlayerCount; ++p) {
            if (!State().Plays(p)) continue;
            StakeComputerPlayer(p);
            DrawSeatStake(p);
        }
        Commands().Wait(kComputerStakesPauseMs);
    } else {
        for (int p = 1; p < kPlayerCount; ++p) {
            if (!State().Plays(p)) continue;
            StakeComputerPlayer(p);
            DrawSeatStake(p);
        }
        StakeHumanOnSeat();
    }
    Commands().SlidePanelIn();
}

void SeatedGameScript::StakeHumanOnSeat() {
    TakeHumanStake();
    DrawSeatStake(kHuman);
    const std::string stakePrompt = ShowStakePrompt(kHumanStakesText, kHumanStakesTop);
    // Without the points to raise there is nothing to answer.
    const bool raiseOffered = State().points[kHuman] > kPointsPerUnit;
    if (raiseOffered) {
        Commands().Ask(stakePrompt);
    } else {
        Commands().Say(stakePrompt);
    }
    SidePanelChoices answers = AddAnswerLines(kRaiseLine, kEnoughLine);
    if (raiseOffered) {
        const int seat = seats_.seatOf[kHuman];
        OfferRaise(
            [this] {
                OfferRaiseHint(HumanDealPerUnit(), kButtonA, kButtonB);
                SuggestForHuman([this] { return Match().stakeUnits[kHuman] < DemoStakeUnits() ? kButtonA : kButtonB; });
                const int c = Commands().WaitChoice(kBlinkKind, kStakeStepMs);
                if (c == kButtonB) return RaiseAnswer::Done;
                if (c == kButtonA) return RaiseAnswer::Raise;
                return RaiseAnswer::Nothing;
            },
            [this, seat](int units) {
                if (seat < 0) return;
                const CardPoint chip = seats_.ChipAt(seat);
                Commands().DrawChipBar(chip.x, chip.y - kChipStep * (units - 1), 1);
            });
    }
    WithdrawHint();
    answers.Remove();
}

void SeatedGameScript::DealAndStake(const std::function<void()>& dealCards) {
    DrawCurrentDeckStack();
    ShowDealCards();
    SeatPlayers();
    dealCards();
    if (!State().HumanDeals()) SayHumanCards(ShownHand(kHuman));

    Commands().DropSavedAreas();
    Commands().Wait(kDealtCardsPauseMs);
    Commands().SlidePanelIn();
    Commands().SlidePanelOut();
    PlayStakes();
}

void SeatedGameScript::DealDealerBack(CardPoint at) {
    // The dealer's back is turned the opposite way to the cards in the seats, which DrawSeatCard
    // inverts when the human deals.
    if (State().HumanDeals()) {
        DealCard([this] { ShowBackAtDeck(true); }, [&] { Commands().DrawCard(at.x, at.y, kCardBack); });
    } else {
        DealCard([this] { ShowBackAtDeck(true); }, [&] { Commands().DrawCardInverted(at.x, at.y, kCardBack); });
    }
}

void SeatedGameScript::DealRound(int i, CardPoint dealerAt) {
    const bool humanDeals = State().HumanDeals();
    for (int s = 0; s < seats_.seatCount; ++s) {
        const bool faceUp = !humanDeals && seats_.playerOf[s] == kHuman;
        // Both callbacks hold references to locals of this iteration, so they may be called only
        // while DealCard is running and must not be kept for later.
        DealCard([&] { ShowBackAtDeck(humanDeals); }, [&] { DrawSeatCard(s, i, faceUp); });
    }
    DealDealerBack(dealerAt);
}

void SeatedGameScript::PlayersInTurn(const std::function<void()>& humanTurn,
                                     const std::function<void(int player)>& computerTurn) {
    if (State().HumanDeals()) {
        for (int p = 1; p < kPlayerCount; ++p) {
            if (State().Plays(p)) computerTurn(p);
        }
        return;
    }
    // k stops short of kPlayerCount, so the dealer gets no turn. With four players and dealer 2
    // the order is 3, 0, 1, the modulo wrapping past the last number.
    for (int k = 1; k < kPlayerCount; ++k) {
        const int p = (State().dealer + k) % kPlayerCount;
        if (!State().Plays(p)) continue;
        if (p == kHuman) {
            humanTurn();
        } else {
            computerTurn(p);
        }
    }
}

HandComparison SeatedGameScript::CompareSeat(
    int player, HandOutcome (*compare)(std::span<const int> dealer, std::span<const int> player)) const {
    const int seat = seats_.seatOf[player];
    // A player without a seat is compared with an empty span, so every function passed as compare
    // has to accept a hand of no cards.
    if (seat < 0) return compare(seats_.DealerHand(), {});
    return compare(seats_.DealerHand(), seats_.Hand(seat));
}

SidePanelChoices SeatedGameScript::AddAnswerLines(const char* a, const char* b) {
    SidePanelChoices answers(Commands(), kAnswerLines, kAnswerLinesTop);
    answers.AddLine(a, kButtonA);
    answers.AddLine(b, kButtonB);
    answers.Show();
    return answers;
}

}  // namespace tsukimado
