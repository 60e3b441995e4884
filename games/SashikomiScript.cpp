#include "games/SashikomiScript.h"

#include <array>
#include <string>
#include <vector>

#include "rules/ComputerPlayers.h"
#include "games/texts/SpokenTexts.h"
#include "rules/HandValues.h"
#include "util/GameRandom.h"
#include "util/Language.h"

namespace tsukimado {

using namespace sashikomi;

namespace {

constexpr int kLiftedShowMs = 300;
constexpr const char* kDiscardText = N_("%1が%2を捨てました");

// The answer of each line of an exchange panel, from the top.
constexpr std::array<int, 4> kExchangeAnswers = {kButtonA, kButtonB, kButtonC, kButtonE};

// The card an answer of an exchange panel gives up; -1 for none.
// The hint's buttons of an exchange panel.
std::vector<AnswerButton> ExchangeButtons(const std::array<int, 3>& cards) {
    std::vector<AnswerButton> buttons;
    for (int i = 0; i < 3; ++i)
        buttons.push_back({i, kExchangeAnswers[i], FormatText(Tr(kHintSwap), {Tr(CardNumeral(cards[i]))})});
    buttons.push_back({kAnswerKeep, kExchangeAnswers[3], std::string(Tr(kHintKeep))});
    return buttons;
}

// The card an answer of an exchange panel gives up; -1 for none.
int ExchangedCardOf(int answer) {
    // Only the first three answers stand for cards: kButtonB gives 1, while the fourth, kButtonE,
    // falls through to -1 and keeps the hand.
    for (int i = 0; i < kSashikomiCards; ++i) {
        if (answer == kExchangeAnswers[i]) return i;
    }
    return -1;
}

}  // namespace

// The range check must come before the indexing, since a rank of 0 would read element -1. Rank 3
// reads element 2, "三".
std::string_view CardNumeral(int rank) { return IsCardRank(rank) ? kNumerals[rank - 1] : std::string_view{}; }

void SashikomiScript::PlayDeal() {
    seats_.Clear();
    exchanged_.fill(-1);
    shown_exchanges_ = {};
    discards_.clear();
    const SashikomiOpening opening = TakeSashikomiCards(Match().deck);
    for (int s = 0; s < kMaxSeats; ++s) {
        for (int card : opening.seats[s]) seats_.AddCard(s, card);
    }
    for (int card : opening.dealer) seats_.AddDealerCard(card);

    DealAndStake([this] { DealCards(); });

    PlayersExchange();
    if (State().HumanDeals()) {
        HumanDealerPlays();
    } else {
        ComputerDealerPlays();
    }
    Commands().SlidePanelIn();
}

std::function<DecisionOdds()> SashikomiScript::HumanDealPerUnit() const {
    SashikomiPlayerView view = SashikomiPlayerViewFor(seats_, State(), kHuman, discards_);
    view.units = 1;
    return [view] { return SashikomiExchangeOdds(view); };
}

HandComparison SashikomiScript::CompareHand(int player) {
    return CompareSeat(player, &CompareSashikomi);
}

void SashikomiScript::SayDiscard(int player, int card) {
    if (player == kHuman) return;  // the human hears the new hand instead
    Commands().Say(FormatText(Tr(kDiscardText), {PlayerName(player), std::to_string(card)}));
}

// --- the deal ------------------------------------------------------------------------

void SashikomiScript::DealCards() {
    const bool humanDeals = State().HumanDeals();
    for (int k = 0; k < kSashikomiCards; ++k) DealRound(k, humanDeals ? HumanDealerCardAt(k) : ComputerDealerCardAt(k));
}

void SashikomiScript::Discard(int card) {
    discards_.push_back(card);
    AnimationScope animation(Commands());
    Commands().RestoreArea();
    Commands().PlaySound(kDealSound, 0);
    Commands().Wait(kDealSoundDelayMs);
    const int dy = Random().Next() % 8;
    const int dx = Random().Next() % 8;
    if (State().HumanDeals()) {
        Commands().DrawCardInverted(kHumanDealsPile.x + dx, kHumanDealsPile.y + dy, card);
    } else {
        Commands().DrawCard(kComputerDealsPile.x + dx, kComputerDealsPile.y + dy, card);
    }
    Commands().Wait(kDealPlacedMs);
}

void SashikomiScript::ExchangeSeatCard(int seat, int i, bool faceUp) {
    const bool humanDeals = seats_.humanDeals;
    const int old = seats_.cards[seat][i];
    const CardPoint at = seats_.CardAt(seat, i);
    const SeatRect r = seats_.rect[seat];

    // The seat without the card, built unseen.
    exchanged_[seats_.playerOf[seat]] = i;
    shown_exchanges_[seats_.playerOf[seat]] = {i, old};
    seats_.cards[seat][i] = kCardBeingExchanged;
    Commands().HoldScreen();
    Commands().RestoreBackground(r.left, r.top, r.right, r.bottom);
    DrawSeat(seat, faceUp, faceUp, false);
    Commands().ReleaseScreen(0, 0, 0, 0);

    // The card given up turns over in its place, leaves it, and lands on the pile.
    Commands().SaveArea(r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (humanDeals) {
        Commands().FlipCardInverted(at.x, at.y, old, 0);
    } else {
        Commands().FlipCard(at.x, at.y, old, 0);
    }
    Commands().Wait(kDealShowMs);
    SayDiscard(seats_.playerOf[seat], old);
    Discard(old);

    // Its replacement, the deck's next card.
    const int card = Match().deck.TakeNext();
    seats_.cards[seat][i] = card;
    DealCard(
        [&] {
            if (faceUp) {
                Commands().DrawCard(CurrentDeck().card.x, CurrentDeck().card.y, card);
            } else {
                ShowBackAtDeck(humanDeals);
            }
        },
        [&] { DrawSeat(seat, faceUp, faceUp, false); });
    if (seats_.playerOf[seat] == kHuman) SayHumanCards(seats_.Hand(seat));
}

void SashikomiScript::PlayersExchange() {
    PlayersInTurn([this] { HumanExchanges(); }, [this](int p) { ComputerPlayerExchanges(p); });
}

void SashikomiScript::ComputerPlayerExchanges(int player) {
    const int seat = seats_.seatOf[player];
    if (seat < 0) return;
    ComputerThinks();
    const auto& c = seats_.cards[seat];
    std::optional<int> i = ExchangeChoice(Random(), c[0], c[1], c[2]);
    if (Strong()) {
        const int best = SashikomiExchangeOdds(SashikomiPlayerViewFor(seats_, State(), player, discards_)).Best();
        i = best >= 0 && best < kSashikomiCards ? std::optional<int>(best) : std::nullopt;
    }
    if (i) ExchangeSeatCard(seat, *i, false);
}

SidePanelChoices SashikomiScript::ShowExchangeLines(const std::array<int, kSashikomiCards>& cards, int top) {
    const int total = cards[0] + cards[1] + cards[2];
    const std::string totalLine = FormatText(Tr(kExchangeTotalText), {std::to_string(total), std::to_string(total % 10)});
    Commands().Ask(JoinSpoken({kExchangeQuestionText, totalLine}));
    Commands().DrawText(kExchangeQuestionX, top + kExchangeQuestionDy, kExchangeQuestionText, kGold);
    Commands().DrawSmallText(kExchangeTotalX, top + kExchangeTotalDy,
                             totalLine, kWhite);
    SidePanelChoices lines(Commands(), kExchangeLines, top);
    for (int i = 0; i < kSashikomiCards; ++i)
        lines.AddLine(FormatText(Tr(kExchangeCardLine), {Tr(CardNumeral(cards[i]))}), kExchangeAnswers[i]);
    lines.AddLine(kKeepCardsLine, kExchangeAnswers[kSashikomiCards]);
    lines.Show();
    return lines;
}

void SashikomiScript::HumanExchanges() {
    const int seat = seats_.seatOf[kHuman];
    if (seat < 0) return;
    Commands().SlidePanelOut();
    const auto& c = seats_.cards[seat];
    SidePanelChoices lines = ShowExchangeLines({c[0], c[1], c[2]}, kPlayerExchangeTop);
    OfferHint(MakeHint([view = SashikomiPlayerViewFor(seats_, State(), kHuman, discards_)] {
        return SashikomiExchangeOdds(view);
    }, ExchangeButtons({c[0], c[1], c[2]})));
    SuggestForHuman([&] { return kExchangeAnswers[ExchangeChoice(Random(), c[0], c[1], c[2]).value_or(3)]; });
    const int answer = Commands().WaitChoice(kBlinkKind, 0);
    NoteHumanAnswer(answer);
    WithdrawHint();
    const int i = ExchangedCardOf(answer);
    if (i >= 0) ExchangeSeatCard(seat, i, true);
    lines.Remove();
    Commands().SlidePanelIn();
}

// --- the human dealer ------------------------------------------------------------------------

void SashikomiScript::HumanDealerPlays() {
    for (int k = 0; k < kSashikomiCards; ++k) {
        const CardPoint at = HumanDealerCardAt(k);
        Commands().FlipCard(at.x, at.y, seats_.dealerCards[k], 0);
    }
    SayHumanCards(seats_.DealerHand());
    Commands().SlidePanelOut();
    bool exchangeAllowed = true;
    for (;;) {
        const int c = DealerMenu(exchangeAllowed);
        bool settled = false;
        for (const DealerMenuLine& line : kDealerMenuLines) {
            if (c != line.value) continue;
            if (State().AwaitsSettlement(line.player)) Settle(line.player);
            settled = true;
        }
        if (settled) continue;
        if (c == kButtonE && exchangeAllowed) {
            if (HumanDealerExchanges()) exchangeAllowed = false;
            continue;
        }
        return;
    }
}

int SashikomiScript::DealerMenu(bool exchangeAllowed) {
    bool anyone = false;
    for (const DealerMenuLine& line : kDealerMenuLines) anyone |= State().AwaitsSettlement(line.player);
    if (!anyone) return 0;

    Commands().Ask(kDealerMenuQuestion);
    Commands().DrawText(kMenuQuestion.x, kMenuQuestion.y, kDealerMenuQuestion, kGold);
    SidePanelChoices menu = DealerMenuLines(kMenuLines, kMenuTop);
    if (exchangeAllowed) menu.AddLine(kExchangeLine, kButtonE);
    menu.Show();
    std::vector<AnswerButton> buttons;
    for (const DealerMenuLine& line : kDealerMenuLines)
        buttons.push_back({kAnswerSettleFirst + line.player, line.value, std::string(PlayerName(line.player))});
    buttons.push_back({kAnswerExchange, kButtonE, std::string(Tr(kHintExchange))});
    OfferHint(MakeHint([view = SashikomiDealerViewFor(seats_, State(), shown_exchanges_, discards_, exchangeAllowed,
                                                      !Strong())] { return SashikomiDealerMenuOdds(view); },
                       buttons));
    // As a computer dealer: its exchange first, then everyone in turn.
    SuggestForHuman([&] {
        const auto& d = seats_.dealerCards;
        if (exchangeAllowed && ExchangeChoice(Random(), d[0], d[1], d[2])) return kButtonE;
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

bool SashikomiScript::HumanDealerExchanges() {
    auto& cards = seats_.dealerCards;
    SidePanelChoices lines = ShowExchangeLines({cards[0], cards[1], cards[2]}, kDealerExchangeTop);
    OfferHint(MakeHint([view = SashikomiDealerViewFor(seats_, State(), shown_exchanges_, discards_, true, !Strong())] {
        return SashikomiDealerExchangeOdds(view);
    }, ExchangeButtons({cards[0], cards[1], cards[2]})));
    SuggestForHuman([&] { return kExchangeAnswers[ExchangeCandidate(cards[0], cards[1], cards[2])]; });
    const int answer = Commands().WaitChoice(kBlinkKind, 0);
    NoteHumanAnswer(answer);
    WithdrawHint();
    const int i = ExchangedCardOf(answer);
    if (i >= 0) {
        exchanged_[kHuman] = i;
        const int old = cards[i];
        const CardPoint at = HumanDealerCardAt(i);
        cards[i] = kCardBeingExchanged;
        // The card lifted by 8 pixels, then gone to the pile.
        Commands().RestoreBackgroundWH(at.x, at.y, kCardWidth, kCardHeight);
        Commands().SaveArea(kHumanDealerArea.x, kHumanDealerArea.y, kHumanDealerArea.width, kHumanDealerArea.height);
        Commands().DrawCard(at.x + 8, at.y - 8, old);
        Commands().Wait(kLiftedShowMs);
        Discard(old);

        const int card = Match().deck.TakeNext();
        cards[i] = card;
        const CardPoint deck = CurrentDeck().card;
        DealCard([&] { Commands().FlipCard(deck.x, deck.y, kCardBack, 0); }, [&] { Commands().FlipCard(at.x, at.y, card, 0); });
        SayHumanCards(seats_.DealerHand());
    }
    lines.Remove();
    ClearTextArea();
    return i >= 0;
}

// --- a computer dealer ---------------------------------------------------------------------

void SashikomiScript::ComputerDealerPlays() {
    auto& cards = seats_.dealerCards;
    for (int k = 0; k < kSashikomiCards; ++k) {
        const CardPoint at = ComputerDealerCardAt(k);
        Commands().DrawCardInverted(at.x, at.y, cards[k]);
    }
    SayCards(State().dealer, seats_.DealerHand());
    Commands().SlidePanelOut();
    ComputerThinks();
    std::optional<int> choice = ExchangeChoice(Random(), cards[0], cards[1], cards[2]);
    if (Strong()) {
        const int best = SashikomiDealerExchangeOdds(
                             SashikomiDealerViewFor(seats_, State(), shown_exchanges_, discards_, true, false))
                             .Best();
        choice = best >= 0 && best < kSashikomiCards ? std::optional<int>(best) : std::nullopt;
    }
    if (const std::optional<int> i = choice) {
        exchanged_[State().dealer] = *i;
        const int old = cards[*i];
        const CardPoint at = ComputerDealerCardAt(*i);
        cards[*i] = kCardBeingExchanged;
        // The card lifted by 8 pixels towards the table, then gone to the pile.
        Commands().RestoreBackgroundWH(at.x, at.y, kCardWidth, kCardHeight);
        Commands().SaveArea(kComputerDealerArea.x, kComputerDealerArea.y, kComputerDealerArea.width,
                            kComputerDealerArea.height);
        Commands().DrawCard(at.x - 8, at.y + 8, old);
        Commands().Wait(kLiftedShowMs);
        SayDiscard(State().dealer, old);
        Discard(old);

        const int card = Match().deck.TakeNext();
        cards[*i] = card;
        const CardPoint deck = CurrentDeck().card;
        DealCard([&] { Commands().DrawCard(deck.x, deck.y, card); }, [&] { Commands().DrawCardInverted(at.x, at.y, card); });
        SayCards(State().dealer, seats_.DealerHand());
    }
    for (int p = 0; p < kPlayerCount; ++p) {
        if (State().AwaitsSettlement(p)) Settle(p);
    }
}

void RegisterSashikomiScript(GameRegistry& games) {
    // Uses the same game constant that the constructor hands to its base class; the two must stay
    // equal.
    RegisterCardGameScript<SashikomiScript>(games, kSashikomiGame);
}

}  // namespace tsukimado
