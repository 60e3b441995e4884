#include "board/DemoPlayer.h"

#include <vector>

#include "board/Board.h"
#include "board/KeyboardFocus.h"
#include "script/ButtonKinds.h"
#include "script/GameRegistry.h"

namespace tsukimado {

namespace {

const FocusStop* WithValue(const std::vector<FocusStop>& stops, int value) {
    for (const FocusStop& s : stops)
        if (s.value == value) return &s;
    return nullptr;
}

}  // namespace

void DemoPlayer::Tick() {
    if (!board_.IsActive() || !board_.IsChoosing()) return;
    const int mask = board_.WaitMask();
    const std::vector<FocusStop> stops = FocusStops(board_.Buttons(), mask);
    if (stops.empty()) return;
    const FocusStop* press = nullptr;
    if (board_.GameMode() == kTitleGameMode && (mask & kTitleMenuKind) && stops.size() >= 3) {
        press = &stops[static_cast<std::size_t>(games_chosen_ % 3)];
        ++games_chosen_;
    } else if (const int suggested = board_.Suggestion()) {
        press = WithValue(stops, suggested);
    }
    if (!press) press = WithValue(stops, kButtonA);
    if (!press && (mask & kCardButtonKind)) {
        lot_ = lot_ * 1103515245u + 12345u;
        press = &stops[(lot_ >> 16) % stops.size()];
    }
    if (!press) press = &stops.front();
    board_.PressAt({press->hit.left, press->hit.top});
}

}  // namespace tsukimado
