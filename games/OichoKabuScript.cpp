#include "games/OichoKabuScript.h"

#include <algorithm>
#include <string>
#include <vector>

#include "rules/ComputerPlayers.h"
#include "rules/SeatViews.h"
#include "games/OichoKabuLayout.h"
#include "games/texts/SpokenTexts.h"
#include "util/GameRandom.h"
#include "util/Language.h"

namespace tsukimado {

using namespace oichokabu;

namespace {

constexpr int kAnnouncementMs = 2000;
// Half of a blink: the arrows are shown for this long and then hidden for as long.
constexpr int kArrowBlinkMs = 500;

// What a box is called when spoken, with its cards; what raising on it is.
constexpr const char* kBoxCardsText = N_("%1番の札 %2");
constexpr const char* kRaiseOnBoxText = N_("%1番にもう一点張る");

std::string BoxLine(int box, std::span<const int> cards) {
    return FormatText(Tr(kBoxCardsText), {std::to_string(box + 1), SpokenCards(cards)});
}

// The sum line under a third-card prompt.
std::string SumLine(int first, int second) {
    const int sum = first + second;
    return FormatText(Tr(kSumLineText), {std::to_string(first), std::to_string(second), std::to_string(sum),
                                         std::to_string(sum % 10)});
}

}  // namespace

void OichoKabuScript::PlayDeal() {
    const bool humanDeals = State().HumanDeals();
    dealerRevealed_ = false;
    deal_.Start(Match().deck);
    DrawCurrentDeckStack();
    ShowDealCards();
    DealFirstCards();

    Commands().DropSavedAreas();
    Commands().Wait(kDealtCardsPauseMs);
    Commands().SlidePanelIn();
    Commands().SlidePanelOut();
    // The human stakes next unless dealing: then the prompt is its question.
    const std::string stakePrompt = ShowStakePrompt(kStakeText, kStakeTop);
    if (humanDeals) {
        Commands().Say(stakePrompt);
    } else {
        Commands().Ask(stakePrompt);
    }

    if (humanDeals) {
        StakeComputerPlayers();
        Commands().Wait(kComputerStakesPauseMs);
    } else {
        StakeHuman();
        StakeComputerPlayers();
    }

    Commands().SlidePanelIn();
    TakeDealerFirstCard();
    DealSecondCards();
    if (!humanDeals) HumanThirdCard();
    ComputerThirdCards();
    if (humanDeals) {
        HumanDealerSecondCard();
        HumanDealerSettles();
    } else {
        ComputerDealerPlays();
    }
}

// --- cards -----------------------------------------------------------------

void OichoKabuScript::DealBack(bool backInvertedAtDeck, int x, int y, bool inverted, int index) {
    // Only the card at the deck is sure to be a back. What lands at (x, y) is index, which may be
    // a face: DealSecondCards uses that to show the human its own box's card.
    DealCard([&] { ShowBackAtDeck(backInvertedAtDeck); },
             [&] {
                 if (inverted) {
                     Commands().DrawCardInverted(x, y, index);
                 } else {
                     Commands().DrawCard(x, y, index);
                 }
             });
}

// Unlike DealBack, the card is turned at the deck already and arrives open.
void OichoKabuScript::DealFace(int card, int x, int y, bool inverted) {
    DealCard([&] { FlipFaceAtDeck(card, CurrentDeck().faceFlipInverted); },
             [&] {
                 if (inverted) {
                     Commands().DrawCardInverted(x, y, card);
                 } else {
                     Commands().DrawCard(x, y, card);
                 }
             });
}

void OichoKabuScript::DealFirstCards() {
    const SideLayout& side = LayoutFor(State().HumanDeals());
    for (int n = 0; n < kOichoKabuBoxes; ++n) {
        // The human deals from the left, a computer dealer from its own left.
        const int box = State().HumanDeals() ? n : kOichoKabuBoxes - 1 - n;
        const CardPoint at = BoxCardAt(side, box, 0);
        DealFace(deal_.boxes[box][0], at.x, at.y, side.cardsInverted);
    }
    std::string boxes;
    for (int box = 0; box < kOichoKabuBoxes; ++box) {
        if (box > 0) boxes += Tr(N_("、"));
        boxes += BoxLine(box, {&deal_.boxes[box][0], 1});
    }
    Commands().Say(boxes);
}

void OichoKabuScript::TakeDealerFirstCard() {
    deal_.TakeDealerFirstCard(Match().deck);
    if (State().HumanDeals()) {
        // Top card, third from the top or the bottom one: only the words
        // differ, the card is the same.
        Commands().SlidePanelOut();
        Commands().Ask(JoinSpoken({kFirstCardQuestionText[0], kFirstCardQuestionText[1]}));
        for (int i = 0; i < 2; ++i)
            Commands().DrawText(kFirstCardQuestionX, kFirstCardQuestionY[i], kFirstCardQuestionText[i], kGold);
        SidePanelChoices cards(Commands(), kFirstCardLines, kFirstCardLinesTop);
        cards.AddLine(kFirstCardLine[0], kButtonA);
        cards.AddLine(kFirstCardLine[1], kButtonB);
        cards.AddLine(kFirstCardLine[2], kButtonC);
        cards.Show();
        SuggestForHuman([&] { return std::array{kButtonA, kButtonB, kButtonC}[Random().Next() % 3]; });
        Commands().WaitChoice(kBlinkKind, 0);
        cards.Remove();
        Commands().SlidePanelIn();
    } else {
        const int r = Random().Next() % 3;
        if (r != 0) {
            const Announcement& said = r == 1 ? kThirdFromTop : kFromBottom;
            const Point at = kAnnouncementAt;
            Commands().SlidePanelOut();
            Commands().DrawText(at.x, at.y, said.title, kGold);
            for (int i = 0; i < 2; ++i) Commands().DrawSmallText(at.x, at.y + 20 * (i + 1), said.lines[i], kCream);
            Commands().Say(JoinSpoken({said.title, said.lines[0], said.lines[1]}));
            Commands().AddBlinkButton(kAnswerButton.x, kAnswerButton.y, kButtonNext);
            Commands().WaitNotice(kBlinkKind, kAnnouncementMs);
            Commands().RemoveBlinkButtons(kAllBlinkButtons);
            Commands().SlidePanelIn();
        }
    }
    const CardPoint at = LayoutFor(State().HumanDeals()).dealerCard[0];
    DealBack(true, at.x, at.y, !State().HumanDeals(), kCardBack);
}

void OichoKabuScript::DealSecondCards() {
    deal_.TakeBoxSecondCards(Match().deck);
    const bool humanDeals = State().HumanDeals();
    const SideLayout& side = LayoutFor(humanDeals);
    for (int n = 0; n < kOichoKabuBoxes; ++n) {
        const int box = humanDeals ? n : kOichoKabuBoxes - 1 - n;
        const CardPoint at = BoxCardAt(side, box, 1);
        // Only the human, sitting at the bottom, sees its own box's card.
        const int shown = !humanDeals && deal_.boxOf[kHuman] == box ? deal_.boxes[box][1] : kCardBack;
        DealBack(humanDeals, at.x, at.y, side.cardsInverted, shown);
    }
    if (!humanDeals) SayHumanCards(ShownHand(kHuman));
}

void OichoKabuScript::DealBoxThirdCard(int player, int card) {
    const SideLayout& side = LayoutFor(State().HumanDeals());
    const CardPoint at = BoxCardAt(side, deal_.boxOf[player], 2);
    DealFace(card, at.x, at.y, side.cardsInverted);
    if (player == kHuman) {
        SayHumanCards(ShownHand(kHuman));
    } else {
        SayCards(player, {&card, 1});
    }
}

void OichoKabuScript::DealDealerThirdCard(bool turn) {
    const int card = deal_.TakeDealerCard(Match().deck);
    const SideLayout& side = LayoutFor(State().HumanDeals());
    const CardPoint at = side.dealerCard[2];
    DealBack(true, at.x, at.y, side.dealerInverted, kCardBack);
    if (!turn) return;
    if (side.dealerInverted) {
        Commands().FlipCardInverted(at.x, at.y, card, 1);
    } else {
        Commands().FlipCard(at.x, at.y, card, 1);
    }
    SayCards(State().dealer, deal_.DealerHand());
}

void OichoKabuScript::RevealDealerCards() {
    if (dealerRevealed_) return;
    dealerRevealed_ = true;
    const SideLayout& side = LayoutFor(State().HumanDeals());
    for (int n = 0; n < deal_.dealerCount; ++n) {
        const CardPoint at = side.dealerCard[n];
        Commands().FlipCardInverted(at.x, at.y, deal_.dealerCards[n], 1);
    }
    SayCards(State().dealer, deal_.DealerHand());
}

// --- stakes ----------------------------------------------------------------

void OichoKabuScript::DrawStake(int player) {
    const SideLayout& side = LayoutFor(State().HumanDeals());
    const int box = deal_.boxOf[player];
    // The stack position keeps stakes on one box apart: position 1 lies at 85 - 40 = 45 when the
    // human deals and at 284 + 40 = 324 otherwise.
    const int y = MarkY(side, deal_.stackPosition[player]);
    Commands().DrawPlayerMark(CoinX(box), y, player);
    DrawStakeMarks(ChipX(box), y + side.chipOffsetY, State().stakeUnits[player]);
}

void OichoKabuScript::DrawCallLabelFor(int player) {
    const SideLayout& side = LayoutFor(State().HumanDeals());
    const int box = deal_.boxOf[player];
    const int y = MarkY(side, deal_.stackPosition[player]) + side.labelOffsetY;
    // Reads whether the player asked for a third card, so it must be called after that decision.
    Commands().DrawCallLabel(LabelX(box), y, deal_.thirdCard[player] ? 0 : 1);
}

void OichoKabuScript::StakeComputerPlayers() {
    for (int p = 1; p < kPlayerCount; ++p) {
        if (!State().Plays(p)) continue;
        ComputerThinks();
        int box = ChooseBox(Random());
        if (Strong()) box = OichoKabuBoxOdds(OichoKabuStakeViewFor(deal_, 1)).Best();
        TakeComputerStake(p);
        deal_.StakeOn(p, box);
        DrawStake(p);
    }
}

void OichoKabuScript::StakeHuman() {
    for (int k = 0; k < kOichoKabuBoxes; ++k) {
        Commands().AddButton(BoxX(k), kBoxButtonY, kBoxButtonWidth, kBoxButtonHeight, kBoxButtonValue + k, kBoxButtonKind);
        Commands().NameAnswer(kBoxButtonValue + k, BoxLine(k, deal_.Box(k)));
    }
    std::vector<AnswerButton> boxes;
    for (int k = 0; k < kOichoKabuBoxes; ++k)
        boxes.push_back({k, kBoxButtonValue + k, FormatText(Tr(kHintBox), {std::to_string(k + 1)})});
    OfferHint(MakeHint([view = OichoKabuStakeViewFor(deal_, 1)] { return OichoKabuBoxOdds(view); }, boxes));
    // The choose arrows blink until a box is clicked.
    SuggestForHuman([&] { return kBoxButtonValue + ChooseBox(Random()); });
    int v = 0;
    while (v < kBoxButtonValue) {
        for (int k = 0; k < kOichoKabuBoxes; ++k) Commands().DrawArrowButton(BoxX(k), kArrowY, 0);
        v = Commands().WaitChoice(kBoxButtonKind, kArrowBlinkMs);
        if (v >= kBoxButtonValue) break;
        Commands().RestoreBackground(kArrowStripLeft, kArrowY, kArrowStripRight, kArrowStripBottom);
        v = Commands().WaitChoice(kBoxButtonKind, kArrowBlinkMs);
    }
    NoteHumanAnswer(v);
    WithdrawHint();
    int box = v - kBoxButtonValue;
    if (box >= kOichoKabuBoxes) box = 0;
    Commands().RestoreBackground(kArrowStripLeft, kArrowY, kArrowStripRight, kStakeAreaBottom);
    Commands().RemoveButtonsByKind(kBoxButtonKind);
    Commands().AddButton(BoxX(box), kBoxButtonY, kBoxButtonWidth, kBoxButtonHeight, kBoxButtonValue + box, kBoxButtonKind);
    Commands().DrawText(kAnswerWord.x, kAnswerWord.y, kStakeDoneText, kGold);
    Commands().AddBlinkButton(kAnswerButton.x, kAnswerButton.y, kButtonA);
    deal_.StakeOn(kHuman, box);
    TakeHumanStake();
    DrawStake(kHuman);

    if (State().points[kHuman] > kPointsPerUnit) {
        Commands().Ask({});
        Commands().NameAnswer(kBoxButtonValue + box, FormatText(Tr(kRaiseOnBoxText), {std::to_string(box + 1)}));
        Commands().NameAnswer(kButtonA, kStakeDoneText);
        const SideLayout& side = LayoutFor(false);
        const int chipY = MarkY(side, deal_.stackPosition[kHuman]) + side.chipOffsetY;
        bool arrowShown = false;
        OfferRaise(
            [&] {
                arrowShown = !arrowShown;
                if (arrowShown) {
                    Commands().DrawArrowButton(BoxX(box), kArrowY, 1);
                } else {
                    Commands().RestoreBackground(kArrowStripLeft, kArrowY, kArrowStripRight, kArrowStripBottom);
                }
                OfferRaiseHint(
                    [view = OichoKabuStakeViewFor(deal_, 1), box] {
                        return DecisionOdds{{*OichoKabuBoxOdds(view).Find(box)}};
                    },
                    kBoxButtonValue + box, kButtonA);
                SuggestForHuman([&] {
                    return Match().stakeUnits[kHuman] < DemoStakeUnits() ? kBoxButtonValue + box : kButtonA;
                });
                const int c = Commands().WaitChoice(kBoxButtonKind | kBlinkKind, kArrowBlinkMs);
                if (c == kButtonA) return RaiseAnswer::Done;
                if (c >= kBoxButtonValue && c < kBoxButtonValue + kOichoKabuBoxes) return RaiseAnswer::Raise;
                return RaiseAnswer::Nothing;
            },
            [&](int units) { DrawStakeMarks(ChipX(box), chipY, units); });
    }
    WithdrawHint();
    Commands().RestoreBackground(kArrowStripLeft, kArrowY, kArrowStripRight, kStakeAreaBottom);
    Commands().RemoveButtonsByKind(kBoxButtonKind);
    Commands().RemoveBlinkButtons(kAllBlinkButtons);
    DrawStake(kHuman);
}

// --- third cards -----------------------------------------------------------

SidePanelChoices OichoKabuScript::ShowThirdCardPrompt(int first, int second, int bit, bool hidden) {
    const ThirdCardRule rule = OichoKabuThirdCardRule(first, second);
    // The human answers with A; a computer dealer's prompt goes by itself.
    if (bit == kButtonA) {
        const ForcedThirdCard& forced = rule == ThirdCardRule::MustDraw ? kMustDraw : kMustStand;
        Commands().Ask(rule == ThirdCardRule::Choice
                           ? JoinSpoken({kChoiceHeadlineText, SumLine(first, second)})
                           : JoinSpoken({forced.headlineText, forced.reason[0], forced.reason[1], SumLine(first, second)}));
    }
    SidePanelChoices answers(Commands(), kThirdCardLines,
                             rule == ThirdCardRule::Choice ? kThirdCardChoiceTop : kThirdCardAnswerTop);
    if (rule == ThirdCardRule::Choice) {
        Commands().DrawText(kChoiceHeadline.x, kChoiceHeadline.y, kChoiceHeadlineText, kGold);
        answers.AddLine(kDrawLine, kButtonA);
        answers.AddLine(kStandLine, kButtonB);
    } else {
        const ForcedThirdCard& forced = rule == ThirdCardRule::MustDraw ? kMustDraw : kMustStand;
        Commands().DrawText(forced.headline.x, forced.headline.y, forced.headlineText, kGold);
        for (int i = 0; i < 2; ++i) Commands().DrawSmallText(kReasonX, kReasonY[i], forced.reason[i], kWhite);
        answers.AddLine(forced.answer, bit);
    }
    answers.Show();
    Commands().DrawSmallText(kSumLine.x, kSumLine.y, SumLine(first, second), kWhite);
    Commands().DrawCard(kPromptCards[0].x, kPromptCards[0].y, hidden ? kCardBack : first);
    Commands().DrawCard(kPromptCards[1].x, kPromptCards[1].y, hidden ? kCardBack : second);
    return answers;
}

ThirdCardRule OichoKabuScript::DealerThirdCardRule() const {
    // Both dealer cards must have been taken before this is called.
    return OichoKabuThirdCardRule(deal_.dealerCards[0], deal_.dealerCards[1]);
}

void OichoKabuScript::HumanThirdCard() {
    const int box = deal_.boxOf[kHuman];
    const int first = deal_.boxes[box][0], second = deal_.boxes[box][1];
    const ThirdCardRule rule = OichoKabuThirdCardRule(first, second);
    Commands().SlidePanelOut();
    SidePanelChoices answers = ShowThirdCardPrompt(first, second, kButtonA, false);
    const bool choice = rule == ThirdCardRule::Choice;
    OfferHint(MakeHint([view = OichoKabuPlayerViewFor(deal_, State(), kHuman)] { return OichoKabuThirdCardOdds(view); },
                       {{kAnswerDraw, kButtonA, std::string(Tr(kHintDraw))},
                        {kAnswerStand, choice ? kButtonB : kButtonA, std::string(Tr(kHintStand))}}));
    SuggestForHuman([&] { return WantsThirdCard(Random(), first, second) ? kButtonA : kButtonB; });
    const int c = Commands().WaitChoice(kBlinkKind, 0);
    NoteHumanAnswer(c);
    WithdrawHint();
    answers.Remove();
    Commands().SlidePanelIn();
    const bool takes = rule == ThirdCardRule::MustDraw || (rule == ThirdCardRule::Choice && c == kButtonA);
    int card = kNoCard;
    if (takes) card = deal_.AskThirdCard(kHuman, Match().deck);
    DrawCallLabelFor(kHuman);
    if (card != kNoCard) DealBoxThirdCard(kHuman, card);
    // A third card shared with an earlier player on the box is dealt to nobody.
    if (takes) SayHumanCards(ShownHand(kHuman));
}

void OichoKabuScript::ComputerThirdCards() {
    for (int p = 1; p < kPlayerCount; ++p) {
        if (!State().Plays(p)) continue;
        const int box = deal_.boxOf[p];
        int card = kNoCard;
        bool wants = WantsThirdCard(Random(), deal_.boxes[box][0], deal_.boxes[box][1]);
        if (Strong()) wants = OichoKabuThirdCardOdds(OichoKabuPlayerViewFor(deal_, State(), p)).Best() == kAnswerDraw;
        if (wants) card = deal_.AskThirdCard(p, Match().deck);
        DrawCallLabelFor(p);
        if (card != kNoCard) DealBoxThirdCard(p, card);
    }
}

// --- the human dealer --------------------------------------------------------

void OichoKabuScript::HumanDealerSecondCard() {
    deal_.TakeDealerCard(Match().deck);
    const SideLayout& side = LayoutFor(true);
    DealBack(true, side.dealerCard[1].x, side.dealerCard[1].y, false, kCardBack);
    for (int n = 0; n < 2; ++n) Commands().FlipCard(side.dealerCard[n].x, side.dealerCard[n].y, deal_.dealerCards[n], 1);
    SayHumanCards(deal_.DealerHand());
    Commands().SlidePanelOut();
    if (IsPinHand(deal_.DealerHand())) return;
    const ThirdCardRule rule = DealerThirdCardRule();
    if (rule == ThirdCardRule::Choice) return;  // the menu offers the third card
    SidePanelChoices answer = ShowThirdCardPrompt(deal_.dealerCards[0], deal_.dealerCards[1], kButtonA, false);
    Commands().WaitChoice(kBlinkKind, 0);
    answer.Remove();
    if (rule == ThirdCardRule::MustDraw) DealDealerThirdCard(true);
    ClearTextArea();
}

void OichoKabuScript::HumanDealerSettles() {
    for (;;) {
        // The menu comes back after each settlement or draw, so the dealer can settle some players
        // on two cards and the others on three.
        const int c = DealerMenu();
        switch (c) {
            case kButtonA: SettleGroup(1); break;
            case kButtonB: SettleGroup(2); break;
            case kButtonC: SettleGroup(3); break;
            case kButtonE:
                // The dealer's hand ends at three cards, so the draw happens once at most.
                if (deal_.dealerCount == 2) DealDealerThirdCard(true);
                break;
            // Reached with 0 when no player is waiting any more.
            default: Commands().SlidePanelIn(); return;
        }
    }
}

int OichoKabuScript::DealerMenu() {
    Commands().DrawText(kMenuQuestion.x, kMenuQuestion.y, kDealerMenuQuestion, kGold);
    SidePanelChoices menu = DealerMenuLines(kMenuLines, kMenuTop);
    if (menu.Count() == 0) return 0;
    Commands().Ask(kDealerMenuQuestion);
    const bool drawOffered = deal_.dealerCount == 2 && DealerThirdCardRule() != ThirdCardRule::MustStand;
    if (drawOffered) menu.AddLine(kDealerDrawLine, kButtonE);
    menu.Show();
    std::vector<AnswerButton> buttons;
    for (const DealerMenuLine& line : kDealerMenuLines)
        buttons.push_back({kAnswerSettleFirst + line.player, line.value, std::string(PlayerName(line.player))});
    buttons.push_back({kAnswerDraw, kButtonE, std::string(Tr(kHintThirdCard))});
    OfferHint(MakeHint([view = OichoKabuDealerViewFor(deal_, State(), !Strong())] { return OichoKabuDealerOdds(view); },
                       buttons));
    // As a computer dealer: on 4 to 6 it settles early with some, draws, then
    // settles the rest; otherwise everyone in turn.
    SuggestForHuman([&] {
        for (const DealerMenuLine& line : kDealerMenuLines) {
            if (!State().AwaitsSettlement(line.player)) continue;
            if (!drawOffered || SettlesEarly(Random(), deal_.VisibleCard(line.player))) return line.value;
        }
        return kButtonE;
    });
    const int c = Commands().WaitChoice(kBlinkKind, 0);
    NoteHumanAnswer(c);
    WithdrawHint();
    menu.Remove();
    ClearTextArea();
    return c;
}

void OichoKabuScript::SettleGroup(int o) {
    std::vector<int> others;
    for (int p = 1; p < kPlayerCount; ++p) {
        if (p != o && State().AwaitsSettlement(p) && deal_.OnSameBox(p, o)) others.push_back(p);
    }
    if (!others.empty()) {
        Commands().DrawText(kGroupNoticeX, kGroupNoticeY[0], FormatText(Tr(kGroupNoticeText[0]), {PaddedPlayerName(o)}),
                            kGold);
        Commands().DrawText(kGroupNoticeX, kGroupNoticeY[1], kGroupNoticeText[1], kGold);
        int y = kGroupFirstMember.y;
        for (int p : others) {
            Commands().DrawText(kGroupFirstMember.x, y, FormatText(Tr(kGroupMemberText), {PaddedPlayerName(p)}), kCream);
            y += kGroupMemberStep;
        }
        std::string spoken = JoinSpoken({FormatText(Tr(kGroupNoticeText[0]), {PlayerName(o)}), kGroupNoticeText[1]});
        for (int p : others) spoken += ' ' + FormatText(Tr(kGroupMemberText), {PlayerName(p)});
        Commands().Ask(spoken);
        Commands().NameAnswer(kButtonA, kGroupAgreedText);
        Commands().DrawText(kAnswerWord.x, kAnswerWord.y, kGroupAgreedText, kGold);
        Commands().AddBlinkButton(kAnswerButton.x, kAnswerButton.y, kButtonA);
        Commands().WaitNotice(kBlinkKind, kSelfAdvanceMs);
        Commands().RemoveBlinkButtons(kAllBlinkButtons);
        ClearTextArea();
    }
    if (State().AwaitsSettlement(o)) Settle(o);
    for (int p : others) {
        if (State().AwaitsSettlement(p)) Settle(p);
    }
}

// --- a computer dealer ---------------------------------------------------------

void OichoKabuScript::ComputerDealerPlays() {
    deal_.TakeDealerCard(Match().deck);
    const SideLayout& side = LayoutFor(false);
    DealBack(true, side.dealerCard[1].x, side.dealerCard[1].y, true, kCardBack);
    Commands().SlidePanelOut();

    const int first = deal_.dealerCards[0], second = deal_.dealerCards[1];
    const OichoKabuDealerPlay play = OichoKabuDealerPlayFor(first, second);
    if (play == OichoKabuDealerPlay::SettleAllOnPin) {
        RevealDealerCards();
        for (int p = 0; p < kPlayerCount; ++p) {
            if (State().AwaitsSettlement(p)) Settle(p);
        }
        Commands().SlidePanelIn();
        return;
    }

    const bool handFinal = play != OichoKabuDealerPlay::SettleEarlyThenDraw;
    if (handFinal) {
        SidePanelChoices answer = ShowThirdCardPrompt(first, second, kButtonNext, true);
        Commands().WaitNotice(kBlinkKind, kSelfAdvanceMs);
        answer.Remove();
        if (play == OichoKabuDealerPlay::DrawThenSettleAll) DealDealerThirdCard(false);
        ClearTextArea();
    }
    for (int p = 0; p < kPlayerCount; ++p) {
        if (!State().AwaitsSettlement(p)) continue;
        if (handFinal) {
            RevealDealerCards();
            Settle(p);
        } else if (Strong()) {
            // Settles now whom the odds say is best settled on two cards.
            const int best = OichoKabuDealerOdds(OichoKabuDealerViewFor(deal_, State(), false)).Best();
            if (best < kAnswerSettleFirst) break;
            RevealDealerCards();
            SettleWithBox(best - kAnswerSettleFirst);
            p = -1;
        } else if (SettlesEarly(Random(), deal_.VisibleCard(p))) {
            RevealDealerCards();
            SettleWithBox(p);
        }
    }
    if (!handFinal) {
        bool remaining = false;
        for (int p = 0; p < kPlayerCount; ++p) remaining |= State().AwaitsSettlement(p);
        RevealDealerCards();
        if (remaining) {
            DealDealerThirdCard(true);
            ClearTextArea();
            for (int p = 0; p < kPlayerCount; ++p) {
                if (State().AwaitsSettlement(p)) Settle(p);
            }
        }
    }
    Commands().SlidePanelIn();
}

void OichoKabuScript::SettleWithBox(int player) {
    // The chosen player goes first and the others on the box follow in player order, as in
    // SettleGroup but without its notice.
    Settle(player);
    for (int p = 0; p < kPlayerCount; ++p) {
        if (p != player && State().AwaitsSettlement(p) && deal_.OnSameBox(p, player)) Settle(p);
    }
}

// --- settlement hooks ------------------------------------------------------------

void OichoKabuScript::RevealHand(int player) {
    const SideLayout& side = LayoutFor(State().HumanDeals());
    const int box = deal_.boxOf[player];
    // A player without a box has no cards to show, and the index would be invalid.
    if (box < 0) return;
    // The box may hold a third card that another player asked for. Someone who declined it is
    // shown two cards, the same ones the comparison counts.
    const int shown = deal_.thirdCard[player] ? 3 : 2;
    for (int n = 0; n < shown && n < deal_.boxCount[box]; ++n) {
        const CardPoint at = BoxCardAt(side, box, n);
        if (side.cardsInverted) {
            Commands().DrawCardInverted(at.x, at.y, deal_.boxes[box][n]);
        } else {
            Commands().DrawCard(at.x, at.y, deal_.boxes[box][n]);
        }
    }
}

std::vector<int> OichoKabuScript::ShownHand(int player) const {
    const int box = deal_.boxOf[player];
    if (box < 0) return {};
    const int shown = std::min(deal_.thirdCard[player] ? 3 : 2, deal_.boxCount[box]);
    return {deal_.boxes[box].begin(), deal_.boxes[box].begin() + shown};
}

void OichoKabuScript::ClearStakeMarks(int player) {
    // Works on the player's own box and row only, so stakes at other stack positions stay as they
    // are.
    const int box = deal_.boxOf[player];
    if (box < 0) return;
    const int s = deal_.stackPosition[player];
    const int y = MarkY(LayoutFor(State().HumanDeals()), s);
    Commands().RestoreBackground(CoinX(box), y, CoinX(box) + kMarkWidth, y + kMarkHeight);
    // The call label reaches two columns past that rectangle, into the next
    // box's coin, as the previous box's label reaches into this one: clear
    // the label whole, and draw again what a neighbour still waiting in the
    // same row lost.
    Commands().RestoreBackground(LabelX(box), y, LabelX(box) + kCallLabelWidth, y + kMarkHeight);
    for (int q = 0; q < kPlayerCount; ++q) {
        const int other = deal_.boxOf[q];
        // Settled players are left out, as their marks must not come back; other rows were not
        // touched by the clearing.
        if (q == player || other < 0 || !State().AwaitsSettlement(q) || deal_.stackPosition[q] != s) continue;
        // Labels reach only into the next box, so a stake two or more boxes away lost nothing.
        if (other != box - 1 && other != box + 1) continue;
        DrawStake(q);
        DrawCallLabelFor(q);
    }
}

void RegisterOichoKabuScript(GameRegistry& games) {
    RegisterCardGameScript<OichoKabuScript>(games, kOichoKabuGame);
}

}  // namespace tsukimado
