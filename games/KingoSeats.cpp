#include "games/KingoSeats.h"

#include "games/Deck.h"

namespace tsukimado {

namespace {

// Seat positions by seat count (1 to 3) and seat.
constexpr CardPoint kHumanDealsSeats[kMaxSeats][kMaxSeats] = {
    {{230, 200}},
    {{120, 200}, {340, 200}},
    {{80, 200}, {230, 200}, {380, 200}},
};
constexpr CardPoint kComputerDealsSeats[kMaxSeats][kMaxSeats] = {
    {{210, 120}},
    {{290, 120}, {70, 120}},
    {{330, 120}, {180, 120}, {30, 120}},
};

constexpr int kFanStep = 24;
constexpr int kFanRowShiftX = 106;
constexpr int kFanRowShiftY = 56;

constexpr int kDealtCardsPauseMs = 3000;
constexpr int kComputerStakesPauseMs = 2000;
constexpr int kStakeStepMs = 500;
constexpr int kAnswerLineWidth = 90, kAnswerLineHeight = 16;
constexpr int kChipStep = 6;

}  // namespace

CardPoint SeatPosition(int seatCount, int seat, bool humanDeals) {
    if (seatCount < 1 || seatCount > kMaxSeats || seat < 0 || seat >= seatCount) return {};
    return humanDeals ? kHumanDealsSeats[seatCount - 1][seat] : kComputerDealsSeats[seatCount - 1][seat];
}

SeatRect SeatRectangle(CardPoint at, bool humanDeals) {
    if (humanDeals) return {at.x - 80, at.y - 152, at.x + 67, at.y + 80};
    return {at.x - 25, at.y, at.x + 120, at.y + 232};
}

int FanLift(int n) { return n <= 4 ? 80 : n <= 8 ? 40 : 0; }

CardPoint FanCardAt(CardPoint at, int n, int i, bool humanDeals) {
    const int row = i / kSeatFanRow;
    const int dx = kFanStep * i - kFanRowShiftX * row;
    const int dy = kFanStep * i + FanLift(n) - kFanRowShiftY * row;
    if (humanDeals) return {at.x - dx, at.y - dy};
    return {at.x + dx, at.y + dy};
}

void KingoSeats::Clear() { *this = KingoSeats{}; }

void KingoSeats::Assign(const MatchState& state) {
    humanDeals = state.HumanDeals();
    seatCount = 0;
    seatOf.fill(-1);
    playerOf.fill(-1);
    for (int p = 0; p < kPlayerCount; ++p) {
        if (!state.Plays(p) || seatCount >= kMaxSeats) continue;
        seatOf[p] = seatCount;
        playerOf[seatCount] = p;
        ++seatCount;
    }
    for (int s = 0; s < kMaxSeats; ++s) {
        position[s] = SeatPosition(seatCount, s, humanDeals);
        rect[s] = SeatRectangle(position[s], humanDeals);
    }
}

int KingoSeats::AddCard(int seat, int card) {
    if (count[seat] < kMaxSeatCards) cards[seat][count[seat]++] = card;
    return count[seat];
}

int KingoSeats::AddDealerCard(int card) {
    if (dealerCount < kMaxSeatCards) dealerCards[dealerCount++] = card;
    return dealerCount;
}

int KingoSeats::Total(int seat) const {
    int total = 0;
    for (int card : Hand(seat)) {
        if (IsCardRank(card)) total += card;
    }
    return total;
}

CardPoint KingoSeats::CoinAt(int seat) const {
    const SeatRect& r = rect[seat];
    return humanDeals ? CardPoint{r.left + 50, r.top - 36} : CardPoint{r.left + 50, r.bottom + 6};
}

CardPoint KingoSeats::ChipAt(int seat) const {
    const SeatRect& r = rect[seat];
    return humanDeals ? CardPoint{r.left + 80, r.top - 20} : CardPoint{r.left + 80, r.bottom + 22};
}

SeatRect KingoSeats::MarkRect(int seat) const {
    const SeatRect& r = rect[seat];
    if (humanDeals) return {r.left + 80, r.top - 40, r.left + 120, r.top};
    return {r.left + 80, r.bottom + 2, r.left + 120, r.bottom + 42};
}

// --- the scripts' part ---------------------------------------------------------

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
    for (int i = 0; i < seats_.count[seat]; ++i) DrawSeatCard(seat, i, i == 0 ? firstFaceUp : othersFaceUp);
}

void SeatedGameScript::RevealHand(int player) {
    const int seat = seats_.seatOf[player];
    if (seat < 0) return;
    DrawSeat(seat, true, true, false);
}

void SeatedGameScript::ClearStakeMarks(int player) {
    const int seat = seats_.seatOf[player];
    if (seat < 0) return;
    const SeatRect r = seats_.MarkRect(seat);
    Commands().RestoreBackground(r.left, r.top, r.right, r.bottom);
}

void SeatedGameScript::AddBlinkButtonsUpwards(std::span<const BlinkButton> buttons) {
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) Commands().AddBlinkButton(it->x, it->y, it->bit);
}

void SeatedGameScript::DrawSeatStake(int player) {
    const int seat = seats_.seatOf[player];
    if (seat < 0) return;
    const CardPoint chip = seats_.ChipAt(seat);
    DrawStakeMarks(chip.x, chip.y, State().stakeUnits[player]);
}

void SeatedGameScript::PlayStakes() {
    if (State().HumanDeals()) {
        Commands().DrawText(510, 176, " 各自の札に", kGold);
        Commands().DrawText(510, 196, "張って下さい", kGold);
        Commands().DrawSmallText(490, 226, "  最高３０点まで賭け", kCream);
        Commands().DrawSmallText(490, 246, " 　　 られます", kCream);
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
    Commands().DrawText(510, 166, " 貴方の札に", kGold);
    Commands().DrawText(510, 186, "張って下さい", kGold);
    Commands().DrawSmallText(490, 216, "  最高３０点まで賭け", kCream);
    Commands().DrawSmallText(490, 236, " 　　 られます", kCream);
    AddAnswerLines("　　張る(＋１０点)", "　　ここまで");
    if (State().points[kHuman] > kPointsPerUnit) {
        const int seat = seats_.seatOf[kHuman];
        OfferRaise(
            [this] {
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
    RemoveAnswerLines();
}

void SeatedGameScript::DealAndStake(const std::function<void()>& dealCards) {
    DrawCurrentDeckStack();
    ShowDealCards();
    SeatPlayers();
    dealCards();

    Commands().DropSavedAreas();
    Commands().Wait(kDealtCardsPauseMs);
    Commands().SlidePanelIn();
    Commands().SlidePanelOut();
    PlayStakes();
}

void SeatedGameScript::DealDealerBack(CardPoint at) {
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
    int player, HandComparison (*compare)(std::span<const int> dealer, std::span<const int> player)) const {
    const int seat = seats_.seatOf[player];
    if (seat < 0) return compare(seats_.DealerHand(), {});
    return compare(seats_.DealerHand(), seats_.Hand(seat));
}

void SeatedGameScript::AddAnswerLines(const char* a, const char* b) {
    Commands().DrawText(490, 260, a, kCream);
    Commands().DrawText(490, 290, b, kCream);
    Commands().AddButton(515, 260, kAnswerLineWidth, kAnswerLineHeight, kButtonA, BlinkKindOf(kButtonA));
    Commands().AddButton(515, 290, kAnswerLineWidth, kAnswerLineHeight, kButtonB, BlinkKindOf(kButtonB));
    AddBlinkButtonsUpwards({{{486, 252, kButtonA}, {486, 282, kButtonB}}});
}

void SeatedGameScript::RemoveAnswerLines() {
    Commands().RemoveBlinkButtons(kAllBlinkButtons);
    Commands().RemoveButtonsByValue(kButtonA);
    Commands().RemoveButtonsByValue(kButtonB);
}

}  // namespace tsukimado
