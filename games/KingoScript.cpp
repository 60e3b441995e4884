#include "games/KingoScript.h"

#include <cstdint>

#include "rules/ComputerPlayers.h"
#include "games/texts/SpokenTexts.h"
#include "rules/HandValues.h"
#include "rules/SeatViews.h"
#include "util/Clock.h"

namespace tsukimado {

using namespace kingo;

namespace {

constexpr int kKingo = 15;
constexpr int kDrawOfferSeconds = 30;
constexpr int kDrawStepMs = 500;

}  // namespace

void KingoScript::PlayDeal() {
    const bool humanDeals = State().HumanDeals();
    seats_.Clear();
    const KingoOpening opening = TakeKingoFirstCards(Match().deck);
    for (int s = 0; s < kMaxSeats; ++s) seats_.AddCard(s, opening.seatFirst[s]);
    seats_.AddDealerCard(opening.dealerFirst);

    DealAndStake([this] { DealFirstCards(); });

    PlayersDraw();

    seats_.AddDealerCard(Match().deck.TakeNext());
    if (humanDeals) {
        const CardPoint first = HumanDealerCardAt(1), second = HumanDealerCardAt(2);
        DealDealerBack(second);
        Commands().DrawCard(first.x, first.y, seats_.dealerCards[0]);
        Commands().DrawCard(second.x, second.y, seats_.dealerCards[1]);
        SayHumanCards(seats_.DealerHand());
        Commands().SlidePanelOut();
        HumanDealerPlays();
    } else {
        DealDealerBack(ComputerDealerCardAt(2));
        Commands().SlidePanelOut();
        ComputerDealerPlays();
    }
    Commands().SlidePanelIn();
}

HandComparison KingoScript::CompareHand(int player) {
    return CompareSeat(player, &CompareKingo);
}

std::function<DecisionOdds()> KingoScript::HumanDealPerUnit() const {
    KingoPlayerView view = KingoPlayerViewFor(seats_, State(), kHuman);
    view.units = 1;
    return [view] { return KingoDrawOdds(view); };
}

int KingoScript::SpokenTotal(std::span<const int> cards) const { return HandTotal(cards); }

// --- the players' cards ------------------------------------------------------------

void KingoScript::DealFirstCards() {
    DealRound(0, State().HumanDeals() ? HumanDealerCardAt(1) : ComputerDealerCardAt(1));
}

void KingoScript::PlayersDraw() {
    PlayersInTurn([this] { HumanDraws(); }, [this](int p) { ComputerPlayerDraws(p); });
}

int KingoScript::DealSeatCard(int seat, bool flipAtDeck, bool firstFaceUp) {
    const int card = Match().deck.TakeNext();
    const int n = seats_.AddCard(seat, card);
    DealCard(
        [&] {
            if (flipAtDeck) {
                FlipFaceAtDeck(card, CurrentDeck().faceFlipInverted);
            } else {
                ShowBackAtDeck(false);
            }
        },
        [&] {
            if (StartsFanRow(n)) {
                DrawSeat(seat, firstFaceUp, true, true);
            } else {
                DrawSeatCard(seat, n - 1, true);
            }
        });
    return card;
}

void KingoScript::ShowStoppedSeat(int seat) {
    DrawSeat(seat, !IsTwoCardSixteen(seats_.Hand(seat)), true, false);
    if (seats_.playerOf[seat] != kHuman) SayCards(seats_.playerOf[seat], seats_.Hand(seat));
}

void KingoScript::ComputerPlayerDraws(int player) {
    const int seat = seats_.seatOf[player];
    if (seat < 0) return;
    // The human dealer sees the faces turned at its deck; a computer dealer
    // deals them as backs.
    const bool flipAtDeck = State().HumanDeals();
    while (seats_.count[seat] < kMaxSeatCards) {
        ComputerThinks();
        bool wants = WantsCard(Random(), HandTotal(seats_.Hand(seat)));
        if (Strong()) wants = KingoDrawOdds(KingoPlayerViewFor(seats_, State(), player)).Best() == kAnswerDraw;
        if (!wants) break;
        const int card = DealSeatCard(seat, flipAtDeck, false);
        if (flipAtDeck) SayCards(player, {&card, 1});
    }
    if (HandTotal(seats_.Hand(seat)) >= kKingo) ShowStoppedSeat(seat);
}

void KingoScript::HumanDraws() {
    const int seat = seats_.seatOf[kHuman];
    if (seat < 0) return;
    Commands().SlidePanelOut();
    const std::string question = JoinSpoken({kDrawQuestionText, kDrawHintText[0], kDrawHintText[1]});
    Commands().Ask(question);
    Commands().DrawText(kDrawQuestion.x, kDrawQuestion.y, kDrawQuestionText, kGold);
    for (int i = 0; i < 2; ++i) Commands().DrawSmallText(kDrawHint.x, kDrawHint.y + 20 * i, kDrawHintText[i], kCream);
    SidePanelChoices answers = AddAnswerLines(kDrawLine, seated::kEnoughLine);

    auto suggest = [&] {
        OfferHint(MakeHint([view = KingoPlayerViewFor(seats_, State(), kHuman)] { return KingoDrawOdds(view); },
                           {{kAnswerDraw, kButtonA, std::string(Tr(kHintMore))},
                            {kAnswerStand, kButtonB, std::string(Tr(kHintEnough))}}));
        SuggestForHuman([&] { return WantsCard(Random(), HandTotal(seats_.Hand(seat))) ? kButtonA : kButtonB; });
    };
    suggest();
    const std::int64_t limit = CurrentClock().Seconds() + kDrawOfferSeconds;
    while (CurrentClock().Seconds() <= limit) {
        if (HandTotal(seats_.Hand(seat)) >= kKingo) {
            ShowStoppedSeat(seat);
            break;
        }
        const int c = Commands().WaitChoice(kBlinkKind, kDrawStepMs);
        if (c != 0) NoteHumanAnswer(c);
        if (c == kButtonB) {
            if (Commands().CoachOn()) {
                const KingoPlayerView view = KingoPlayerViewFor(seats_, State(), kHuman);
                const int unseen = view.unseen.Total();
                const int over = static_cast<int>(KingoBustChance(view.unseen, view.hand) * unseen + 0.5);
                NoteCoachDetail(FormatText(Tr(kCoachStood), {std::to_string(HandTotal(view.hand)),
                                                            std::to_string(over), std::to_string(unseen)}));
            }
            break;
        }
        if (c == kButtonA && seats_.count[seat] < kMaxSeatCards) {
            DealSeatCard(seat, true, true);
            SayHumanCards(seats_.Hand(seat));
            // Asked again while another card may come.
            if (HandTotal(seats_.Hand(seat)) < kKingo && seats_.count[seat] < kMaxSeatCards) {
                Commands().Ask(question);
                answers.NameAnswers();
            }
            suggest();
        }
    }
    WithdrawHint();
    answers.Remove();
    Commands().SlidePanelIn();
}

// --- the human dealer ------------------------------------------------------------------

void KingoScript::HumanDealerPlays() {
    // Each pass shows a fresh menu built from who is still waiting, so the dealer may settle one
    // player, draw, and settle the next against the larger hand.
    for (;;) {
        switch (DealerMenu()) {
            case kButtonA: SettleIfWaiting(1); break;
            case kButtonB: SettleIfWaiting(2); break;
            case kButtonC: SettleIfWaiting(3); break;
            case kButtonE: HumanDealerTakesCard(); break;
            // Over 15 the dealer has no choices left: everyone still waiting is settled in player
            // order and the turn ends.
            case -1:
                for (int p = 1; p < kPlayerCount; ++p) SettleIfWaiting(p);
                return;
            default: return;
        }
    }
}

void KingoScript::HumanDealerTakesCard() {
    if (seats_.dealerCount >= kMaxSeatCards) return;
    const int card = Match().deck.TakeNext();
    const CardPoint at = HumanDealerCardAt(seats_.AddDealerCard(card));
    DealDealerBack(at);
    Commands().DrawCard(at.x, at.y, card);
    SayHumanCards(seats_.DealerHand());
}

int KingoScript::DealerMenu() {
    bool anyone = false;
    for (const DealerMenuLine& line : kDealerMenuLines) anyone |= State().AwaitsSettlement(line.player);
    if (!anyone) return 0;

    if (HandTotal(seats_.DealerHand()) > kKingo) {
        Commands().DrawText(kHeadline.x, kHeadline.y, kBustText, kGold);
        Commands().DrawSmallText(kBustReason.x, kBustReason.y, kBustReasonText, kCream);
        Commands().Ask(JoinSpoken({kBustText, kBustReasonText}));
        Commands().NameAnswer(kButtonA, kNextText);
        Commands().DrawText(kAnswerWord.x, kAnswerWord.y, kNextText, kGold);
        Commands().AddBlinkButton(kAnswerButton.x, kAnswerButton.y, kButtonA);
        Commands().WaitNotice(kBlinkKind, kSelfAdvanceMs);
        Commands().RemoveBlinkButtons(kAllBlinkButtons);
        ClearTextArea();
        return -1;
    }

    Commands().Ask(kDealerMenuQuestion);
    Commands().DrawText(kHeadline.x, kHeadline.y, kDealerMenuQuestion, kGold);
    SidePanelChoices menu = DealerMenuLines(kMenuLines, kMenuTop);
    // Another card at any total up to 15, while the hand has room.
    const bool drawOffered = seats_.dealerCount < kMaxSeatCards;
    if (drawOffered) menu.AddLine(kDealerDrawLine, kButtonE);
    menu.Show();
    std::vector<AnswerButton> buttons;
    for (const DealerMenuLine& line : kDealerMenuLines)
        buttons.push_back({kAnswerSettleFirst + line.player, line.value, std::string(PlayerName(line.player))});
    if (drawOffered) buttons.push_back({kAnswerDraw, kButtonE, std::string(Tr(kHintMore))});
    OfferHint(MakeHint([view = KingoDealerViewFor(seats_, State(), !Strong())] { return KingoDealerOdds(view); },
                       buttons));
    // As a computer dealer: cards while it wants them, then everyone in turn.
    SuggestForHuman([&] {
        if (drawOffered && !KingoDealerStandsOnTwo(seats_.DealerHand()) &&
            WantsCard(Random(), HandTotal(seats_.DealerHand())))
            return kButtonE;
        for (const DealerMenuLine& line : kDealerMenuLines)
            if (State().AwaitsSettlement(line.player)) return line.value;
        return kButtonE;
    });
    const int c = Commands().WaitChoice(kBlinkKind, 0);
    NoteHumanAnswer(c);
    WithdrawHint();
    menu.Remove();
    ClearTextArea();
    return c;
}

// --- a computer dealer ---------------------------------------------------------------------

void KingoScript::DealDealerCard() {
    DealDealerBack(ComputerDealerCardAt(seats_.AddDealerCard(Match().deck.TakeNext())));
}

void KingoScript::ShowComputerDealerCards() {
    for (int k = 0; k < seats_.dealerCount; ++k) {
        const CardPoint at = ComputerDealerCardAt(k + 1);
        Commands().DrawCardInverted(at.x, at.y, seats_.dealerCards[k]);
    }
    SayCards(State().dealer, seats_.DealerHand());
}

void KingoScript::ComputerDealerPlays() {
    if (KingoDealerStandsOnTwo(seats_.DealerHand())) {
        ShowComputerDealerCards();
        for (int p = 0; p < kPlayerCount; ++p) SettleIfWaiting(p);
        return;
    }
    // The bust players first, on the dealer's two cards.
    bool shown = false;
    for (int p = 0; p < kPlayerCount; ++p) {
        const int seat = seats_.seatOf[p];
        if (!State().AwaitsSettlement(p) || seat < 0 || !KingoSettledBeforeDealerDraws(seats_.Hand(seat))) continue;
        if (!shown) ShowComputerDealerCards();
        shown = true;
        Settle(p);
    }
    bool left = false;
    for (int p = 0; p < kPlayerCount; ++p) left |= State().AwaitsSettlement(p);
    if (!left) return;
    while (seats_.dealerCount < kMaxSeatCards) {
        ComputerThinks();
        bool wants = WantsCard(Random(), HandTotal(seats_.DealerHand()));
        if (Strong()) wants = KingoDealerOdds(KingoDealerViewFor(seats_, State(), false)).Best() == kAnswerDraw;
        if (!wants) break;
        DealDealerCard();
    }
    for (int p = 0; p < kPlayerCount; ++p) {
        if (!State().AwaitsSettlement(p)) continue;
        ShowComputerDealerCards();
        Settle(p);
    }
}

void KingoScript::SettleIfWaiting(int player) {
    if (State().AwaitsSettlement(player)) Settle(player);
}

void RegisterKingoScript(GameRegistry& games) {
    RegisterCardGameScript<KingoScript>(games, kKingoGame);
}

}  // namespace tsukimado
