/*
 * Computes the table geometry for seats, fans of cards, coins and chips. Assign has to run before
 * the places are asked for: it stores each seat's point and rectangle, and the coin, chip and mark
 * places are offsets from that rectangle, above it when the human deals and below it otherwise.
 */
#include "games/KingoSeats.h"


namespace tsukimado {

namespace {

// Seat positions by seat count (1 to 3) and seat.
constexpr CardPoint kHumanDealsSeats[kMaxSeats][kMaxSeats] = {
    {{230, 200}},
    {{120, 200}, {340, 200}},
    {{80, 200}, {230, 200}, {380, 200}},
};
// Seat 0 is the rightmost here, but the leftmost when the human deals.
constexpr CardPoint kComputerDealsSeats[kMaxSeats][kMaxSeats] = {
    {{210, 120}},
    {{290, 120}, {70, 120}},
    {{330, 120}, {180, 120}, {30, 120}},
};

constexpr int kFanStep = 24;
constexpr int kFanRowShiftX = 106;
constexpr int kFanRowShiftY = 56;


}  // namespace

CardPoint SeatPosition(int seatCount, int seat, bool humanDeals) {
    // Both values index the tables, so anything out of range yields a default point instead.
    if (seatCount < 1 || seatCount > kMaxSeats || seat < 0 || seat >= seatCount) return {};
    return humanDeals ? kHumanDealsSeats[seatCount - 1][seat] : kComputerDealsSeats[seatCount - 1][seat];
}

// The fan grows up and left when the human deals, down and right otherwise. Its farthest card is 3
// * 24 + 80 = 152 pixels from the seat's point, and full fans of 8 and 12 reach the same distance.
SeatRect SeatRectangle(CardPoint at, bool humanDeals) {
    if (humanDeals) return {at.x - 80, at.y - 152, at.x + 67, at.y + 80};
    return {at.x - 25, at.y, at.x + 120, at.y + 232};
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

}  // namespace tsukimado
