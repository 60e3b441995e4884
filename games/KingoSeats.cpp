#include "games/KingoSeats.h"

namespace tsukimado {

using namespace seated;

CardPoint SeatPosition(int seatCount, int seat, bool humanDeals) {
    if (seatCount < 1 || seatCount > kMaxSeats || seat < 0 || seat >= seatCount) return {};
    return SideFor(humanDeals).seats[seatCount - 1][seat];
}

SeatRect SeatRectangle(CardPoint at, bool humanDeals) {
    const SeatSide& side = SideFor(humanDeals);
    return {at.x + side.rectLeft, at.y + side.rectTop, at.x + side.rectRight, at.y + side.rectBottom};
}

int FanLift(int n) { return n <= 4 ? 80 : n <= 8 ? 40 : 0; }

// A new row starts 10 pixels back (4 * 24 - 106) and 40 lower (4 * 24 - 56), and the lift falls by
// the same 40. So card 4 of five has dy 96 + 40 - 56 = 80, just where card 0 of four lay.
CardPoint FanCardAt(CardPoint at, int n, int i, bool humanDeals) {
    const int row = i / kSeatFanRow;
    const int dx = kFanStep * i - kFanRowShiftX * row;
    const int dy = kFanStep * i + FanLift(n) - kFanRowShiftY * row;
    if (humanDeals) return {at.x - dx, at.y - dy};
    return {at.x + dx, at.y + dy};
}

void KingoSeats::Clear() { *this = KingoSeats{}; }

void KingoSeats::Assign(const MatchState& state) {
    AssignSeats(state);
    for (int s = 0; s < kMaxSeats; ++s) {
        position[s] = SeatPosition(seatCount, s, humanDeals);
        rect[s] = SeatRectangle(position[s], humanDeals);
    }
}

// The seat's edge towards the dealer, that its marks are placed from.
int KingoSeats::MarksEdge(int seat) const {
    return SideFor(humanDeals).marksAbove ? rect[seat].top : rect[seat].bottom;
}

CardPoint KingoSeats::CoinAt(int seat) const {
    return {rect[seat].left + kCoinDx, MarksEdge(seat) + SideFor(humanDeals).coinDy};
}

CardPoint KingoSeats::ChipAt(int seat) const {
    return {rect[seat].left + kChipDx, MarksEdge(seat) + SideFor(humanDeals).chipDy};
}

SeatRect KingoSeats::MarkRect(int seat) const {
    const int left = rect[seat].left + kChipDx, top = MarksEdge(seat) + SideFor(humanDeals).chipsDy;
    return {left, top, left + kChipsWidth, top + kChipsHeight};
}

}  // namespace tsukimado
