#include "games/OichoKabuScript.h"

#include <string>
#include <vector>

#include "board/Board.h"
#include "games/ComputerPlayers.h"
#include "games/OichoKabuLayout.h"
#include "util/GameRandom.h"

namespace tsukimado {

using namespace oichokabu;

namespace {

constexpr int kDealtCardsPauseMs = 3000;
constexpr int kComputerStakesPauseMs = 2000;
constexpr int kAnnouncementMs = 2000;
constexpr int kArrowBlinkMs = 500;

// The one-line prompts' answer button and the buttons of the menus: a
// blinking button at (x, y) with a clickable line beside it.
constexpr int kLineButtonWidth = 112, kLineButtonHeight = 16;

// The sum line under a third-card prompt.
std::string SumLine(int first, int second) {
    const int sum = first + second;
    return "　札の合計 " + std::to_string(first) + "＋" + std::to_string(second) + "=" + std::to_string(sum) + "(" +
           std::to_string(sum % 10) + ")";
}

}  // namespace

void OichoKabuScript::PlayDeal() {
    const bool humanDeals = State().HumanDeals();
    dealerRevealed_ = false;
    deal_.Start(Match().deck);
    DrawCurrentDeckStack();
    ShowDealCards();
    DealFirstCards();

    DropSavedAreas();
    Wait(kDealtCardsPauseMs);
    SlidePanelIn();
    SlidePanelOut();
    DrawText(510, 176, "お好みの札に", kGold);
    DrawText(510, 196, "張って下さい", kGold);
    DrawSmallText(490, 226, "  最高３０点まで賭け", kCream);
    DrawSmallText(490, 246, " 　　 られます", kCream);

    if (humanDeals) {
        StakeComputerPlayers();
        Wait(kComputerStakesPauseMs);
    } else {
        StakeHuman();
        StakeComputerPlayers();
    }

    SlidePanelIn();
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
    DealCard([&] { ShowBackAtDeck(backInvertedAtDeck); },
             [&] {
                 if (inverted) {
                     DrawCardInverted(x, y, index);
                 } else {
                     DrawCard(x, y, index);
                 }
             });
}

void OichoKabuScript::DealFace(int card, int x, int y, bool inverted) {
    DealCard([&] { FlipFaceAtDeck(card, CurrentDeck().faceFlipInverted); },
             [&] {
                 if (inverted) {
                     DrawCardInverted(x, y, card);
                 } else {
                     DrawCard(x, y, card);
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
}

void OichoKabuScript::TakeDealerFirstCard() {
    deal_.TakeDealerFirstCard(Match().deck);
    if (State().HumanDeals()) {
        // Top card, third from the top or the bottom one: only the words
        // differ, the card is the same.
        SlidePanelOut();
        DrawText(490, 166, "胴前が引く札を選ん", kGold);
        DrawText(490, 186, "　　 で下さい 　　", kGold);
        DrawText(490, 226, "　　一番上の札", kCream);
        DrawText(490, 262, "　　三丁ぎらい", kCream);
        DrawText(490, 298, "　　なめ(一番下)", kCream);
        AddButton(515, 226, 90, 16, kButtonA, BlinkKindOf(kButtonA));
        AddButton(515, 262, 90, 16, kButtonB, BlinkKindOf(kButtonB));
        AddButton(515, 298, 90, 16, kButtonC, BlinkKindOf(kButtonC));
        AddBlinkButton(486, 218, kButtonA);
        AddBlinkButton(486, 254, kButtonB);
        AddBlinkButton(486, 290, kButtonC);
        WaitChoice(kBlinkKind, 0);
        RemoveBlinkButtons(kAllBlinkButtons);
        RemoveButtonsByValue(kButtonA);
        RemoveButtonsByValue(kButtonB);
        RemoveButtonsByValue(kButtonC);
        SlidePanelIn();
    } else {
        const int r = Random().Next() % 3;
        if (r == 1) {
            SlidePanelOut();
            DrawText(490, 176, "　　三丁ぎらい　", kGold);
            DrawSmallText(490, 196, " 胴前は上から３枚目", kCream);
            DrawSmallText(490, 216, " 　の札を引きます　", kCream);
        } else if (r == 2) {
            SlidePanelOut();
            DrawText(490, 176, "　　　なめ 　", kGold);
            DrawSmallText(490, 196, "　胴前は一番下の札", kCream);
            DrawSmallText(490, 216, "　　を引きます　", kCream);
        }
        if (r != 0) {
            AddBlinkButton(528, 300, kButtonNext);
            WaitChoice(kBlinkKind, kAnnouncementMs);
            RemoveBlinkButtons(kAllBlinkButtons);
            SlidePanelIn();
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
}

void OichoKabuScript::DealBoxThirdCard(int player, int card) {
    const SideLayout& side = LayoutFor(State().HumanDeals());
    const CardPoint at = BoxCardAt(side, deal_.boxOf[player], 2);
    DealFace(card, at.x, at.y, side.cardsInverted);
}

void OichoKabuScript::DealDealerThirdCard(bool turn) {
    const int card = deal_.TakeDealerCard(Match().deck);
    const SideLayout& side = LayoutFor(State().HumanDeals());
    const CardPoint at = side.dealerCard[2];
    DealBack(true, at.x, at.y, side.dealerInverted, kCardBack);
    if (!turn) return;
    if (side.dealerInverted) {
        FlipCardInverted(at.x, at.y, card, 1);
    } else {
        FlipCard(at.x, at.y, card, 1);
    }
}

void OichoKabuScript::RevealDealerCards() {
    if (dealerRevealed_) return;
    dealerRevealed_ = true;
    const SideLayout& side = LayoutFor(State().HumanDeals());
    for (int n = 0; n < deal_.dealerCount; ++n) {
        const CardPoint at = side.dealerCard[n];
        FlipCardInverted(at.x, at.y, deal_.dealerCards[n], 1);
    }
}

// --- stakes ----------------------------------------------------------------

void OichoKabuScript::DrawStake(int player) {
    const SideLayout& side = LayoutFor(State().HumanDeals());
    const int box = deal_.boxOf[player];
    const int y = MarkY(side, deal_.stackPosition[player]);
    DrawPlayerMark(CoinX(box), y, player);
    DrawStakeMarks(ChipX(box), y + side.chipOffsetY, State().stakeUnits[player]);
}

void OichoKabuScript::DrawCallLabelFor(int player) {
    const SideLayout& side = LayoutFor(State().HumanDeals());
    const int box = deal_.boxOf[player];
    const int y = MarkY(side, deal_.stackPosition[player]) + side.labelOffsetY;
    DrawCallLabel(LabelX(box), y, deal_.thirdCard[player] ? 0 : 1);
}

void OichoKabuScript::StakeComputerPlayers() {
    for (int p = 1; p < kPlayerCount; ++p) {
        if (!State().Plays(p)) continue;
        ComputerThinks();
        const int box = ChooseBox(Random());
        TakeComputerStake(p);
        deal_.StakeOn(p, box);
        DrawStake(p);
    }
}

void OichoKabuScript::StakeHuman() {
    for (int k = 0; k < kOichoKabuBoxes; ++k) {
        AddButton(BoxX(k), kBoxButtonY, kBoxButtonWidth, kBoxButtonHeight, kBoxButtonValue + k, kBoxButtonKind);
    }
    // The choose arrows blink until a box is clicked.
    int v = 0;
    while (v < kBoxButtonValue) {
        for (int k = 0; k < kOichoKabuBoxes; ++k) DrawArrowButton(BoxX(k), kArrowY, 0);
        v = WaitChoice(kBoxButtonKind, kArrowBlinkMs);
        if (v >= kBoxButtonValue) break;
        RestoreBackground(kArrowStripLeft, kArrowY, kArrowStripRight, kArrowStripBottom);
        v = WaitChoice(kBoxButtonKind, kArrowBlinkMs);
        if (!GetBoard()) v = kBoxButtonValue;  // nobody to choose
    }
    int box = v - kBoxButtonValue;
    if (box >= kOichoKabuBoxes) box = 0;
    RestoreBackground(kArrowStripLeft, kArrowY, kArrowStripRight, kStakeAreaBottom);
    RemoveButtonsByKind(kBoxButtonKind);
    AddButton(BoxX(box), kBoxButtonY, kBoxButtonWidth, kBoxButtonHeight, kBoxButtonValue + box, kBoxButtonKind);
    DrawText(530, 280, "終了", kGold);
    AddBlinkButton(528, 300, kButtonA);
    deal_.StakeOn(kHuman, box);
    TakeHumanStake();
    DrawStake(kHuman);

    if (State().points[kHuman] > kPointsPerUnit) {
        const SideLayout& side = LayoutFor(false);
        const int chipY = MarkY(side, deal_.stackPosition[kHuman]) + side.chipOffsetY;
        bool arrowShown = false;
        OfferRaise(
            [&] {
                arrowShown = !arrowShown;
                if (arrowShown) {
                    DrawArrowButton(BoxX(box), kArrowY, 1);
                } else {
                    RestoreBackground(kArrowStripLeft, kArrowY, kArrowStripRight, kArrowStripBottom);
                }
                const int c = WaitChoice(kBoxButtonKind | kBlinkKind, kArrowBlinkMs);
                if (c == kButtonA) return RaiseAnswer::Done;
                if (c >= kBoxButtonValue && c < kBoxButtonValue + kOichoKabuBoxes) return RaiseAnswer::Raise;
                return RaiseAnswer::Nothing;
            },
            [&](int units) { DrawStakeMarks(ChipX(box), chipY, units); });
    }
    RestoreBackground(kArrowStripLeft, kArrowY, kArrowStripRight, kStakeAreaBottom);
    RemoveButtonsByKind(kBoxButtonKind);
    RemoveBlinkButtons(kAllBlinkButtons);
    DrawStake(kHuman);
}

// --- third cards -----------------------------------------------------------

void OichoKabuScript::ShowThirdCardPrompt(int first, int second, int bit, bool hidden) {
    const int v = (first + second) % 10;
    if (v <= 3 || v >= 7) {
        if (v <= 3) {
            DrawText(477, 153, " 　「三太は引き」　 ", kGold);
            DrawSmallText(477, 169, "　合計が３以下なので ", kWhite);
            DrawSmallText(477, 185, "　一枚引いてください ", kWhite);
            DrawText(490, 206, "　　こい(もう一枚)", kCream);
        } else {
            DrawText(470, 153, "　「七ケン引きなし」　", kGold);
            DrawSmallText(477, 169, "　合計が７以上なので ", kWhite);
            DrawSmallText(477, 185, "　三枚目は引けません ", kWhite);
            DrawText(490, 206, "　　シモ(いらない)", kCream);
        }
        AddBlinkButton(486, 198, bit);
        AddButton(516, 204, kLineButtonWidth, kLineButtonHeight, bit, BlinkKindOf(bit));
    } else {
        DrawText(490, 153, "もう一枚いりますか", kGold);
        DrawText(490, 178, "　　こい(もう一枚)", kCream);
        DrawText(490, 206, "　　シモ(いらない)", kCream);
        AddBlinkButton(486, 170, kButtonA);
        AddButton(516, 176, kLineButtonWidth, kLineButtonHeight, kButtonA, BlinkKindOf(kButtonA));
        AddBlinkButton(486, 198, kButtonB);
        AddButton(516, 204, kLineButtonWidth, kLineButtonHeight, kButtonB, BlinkKindOf(kButtonB));
    }
    DrawSmallText(482, 234, SumLine(first, second), kWhite);
    DrawCard(498, 254, hidden ? kCardBack : first);
    DrawCard(558, 254, hidden ? kCardBack : second);
}

void OichoKabuScript::RemoveAnswerButtons() {
    RemoveButtonsByValue(kButtonA);
    RemoveButtonsByValue(kButtonB);
    RemoveButtonsByValue(kButtonC);
    RemoveButtonsByValue(kButtonE);
}

void OichoKabuScript::HumanThirdCard() {
    const int box = deal_.boxOf[kHuman];
    const int first = deal_.boxes[box][0], second = deal_.boxes[box][1];
    const int v = deal_.BoxTwoCardValue(box);
    SlidePanelOut();
    ShowThirdCardPrompt(first, second, kButtonA, false);
    const int c = WaitChoice(kBlinkKind, 0);
    RemoveBlinkButtons(kAllBlinkButtons);
    RemoveAnswerButtons();
    SlidePanelIn();
    const bool takes = v <= 3 || (v <= 6 && c == kButtonA);
    int card = kNoCard;
    if (takes) card = deal_.AskThirdCard(kHuman, Match().deck);
    DrawCallLabelFor(kHuman);
    if (card != kNoCard) DealBoxThirdCard(kHuman, card);
}

void OichoKabuScript::ComputerThirdCards() {
    for (int p = 1; p < kPlayerCount; ++p) {
        if (!State().Plays(p)) continue;
        const int box = deal_.boxOf[p];
        int card = kNoCard;
        if (WantsThirdCard(Random(), deal_.boxes[box][0], deal_.boxes[box][1])) {
            card = deal_.AskThirdCard(p, Match().deck);
        }
        DrawCallLabelFor(p);
        if (card != kNoCard) DealBoxThirdCard(p, card);
    }
}

// --- the human dealer --------------------------------------------------------

void OichoKabuScript::HumanDealerSecondCard() {
    deal_.TakeDealerCard(Match().deck);
    const SideLayout& side = LayoutFor(true);
    DealBack(true, side.dealerCard[1].x, side.dealerCard[1].y, false, kCardBack);
    for (int n = 0; n < 2; ++n) FlipCard(side.dealerCard[n].x, side.dealerCard[n].y, deal_.dealerCards[n], 1);
    SlidePanelOut();
    if (IsPinHand(deal_.DealerHand())) return;
    const int v = deal_.DealerTwoCardValue();
    if (v > 3 && v < 7) return;  // the menu offers the third card
    ShowThirdCardPrompt(deal_.dealerCards[0], deal_.dealerCards[1], kButtonA, false);
    WaitChoice(kBlinkKind, 0);
    RemoveBlinkButtons(kAllBlinkButtons);
    RemoveAnswerButtons();
    if (v <= 3) DealDealerThirdCard(true);
    ClearTextArea();
}

void OichoKabuScript::HumanDealerSettles() {
    for (;;) {
        const int c = DealerMenu();
        switch (c) {
            case kButtonA: SettleGroup(1); break;
            case kButtonB: SettleGroup(2); break;
            case kButtonC: SettleGroup(3); break;
            case kButtonE:
                if (deal_.dealerCount == 2) DealDealerThirdCard(true);
                break;
            default: SlidePanelIn(); return;
        }
    }
}

int OichoKabuScript::DealerMenu() {
    DrawText(477, 153, "　 勝負しますか？　 ", kGold);
    int y = 200;
    bool anyPlayer = false;
    auto addLine = [&](const char* text, int value) {
        DrawText(490, y, text, kCream);
        AddBlinkButton(486, y - 8, value);
        AddButton(516, y, kLineButtonWidth, kLineButtonHeight, value, BlinkKindOf(value));
        y += 32;
    };
    for (const DealerMenuLine& line : kDealerMenuLines) {
        if (!State().AwaitsSettlement(line.player)) continue;
        addLine(line.text, line.value);
        anyPlayer = true;
    }
    if (!anyPlayer) return 0;
    if (deal_.dealerCount == 2 && deal_.DealerTwoCardValue() < 7) addLine(kDealerDrawLine, kButtonE);
    const int c = WaitChoice(kBlinkKind, 0);
    RemoveBlinkButtons(kAllBlinkButtons);
    RemoveAnswerButtons();
    ClearTextArea();
    return c;
}

void OichoKabuScript::SettleGroup(int o) {
    std::vector<int> others;
    for (int p = 1; p < kPlayerCount; ++p) {
        if (p != o && State().AwaitsSettlement(p) && deal_.OnSameBox(p, o)) others.push_back(p);
    }
    if (!others.empty()) {
        DrawText(473, 165, PaddedPlayerName(o) + "との勝負により", kGold);
        DrawText(473, 182, "次の人と勝負になります", kGold);
        int y = 220;
        for (int p : others) {
            DrawText(500, y, PaddedPlayerName(p) + "と勝負", kCream);
            y += 28;
        }
        DrawText(530, 280, "了解", kGold);
        AddBlinkButton(528, 300, kButtonA);
        WaitChoice(kBlinkKind, kSelfAdvanceMs);
        RemoveBlinkButtons(kAllBlinkButtons);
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
    SlidePanelOut();

    const int first = deal_.dealerCards[0], second = deal_.dealerCards[1];
    const OichoKabuDealerPlay play = OichoKabuDealerPlayFor(first, second);
    if (play == OichoKabuDealerPlay::SettleAllOnPin) {
        RevealDealerCards();
        for (int p = 0; p < kPlayerCount; ++p) {
            if (State().AwaitsSettlement(p)) Settle(p);
        }
        SlidePanelIn();
        return;
    }

    const bool handFinal = play != OichoKabuDealerPlay::SettleEarlyThenDraw;
    if (handFinal) {
        ShowThirdCardPrompt(first, second, kButtonNext, true);
        WaitChoice(kBlinkKind, kSelfAdvanceMs);
        RemoveBlinkButtons(kAllBlinkButtons);
        if (play == OichoKabuDealerPlay::DrawThenSettleAll) DealDealerThirdCard(false);
        ClearTextArea();
    }
    for (int p = 0; p < kPlayerCount; ++p) {
        if (!State().AwaitsSettlement(p)) continue;
        if (handFinal) {
            RevealDealerCards();
            Settle(p);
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
    SlidePanelIn();
}

void OichoKabuScript::SettleWithBox(int player) {
    Settle(player);
    for (int p = 0; p < kPlayerCount; ++p) {
        if (p != player && State().AwaitsSettlement(p) && deal_.OnSameBox(p, player)) Settle(p);
    }
}

// --- settlement hooks ------------------------------------------------------------

void OichoKabuScript::RevealHand(int player) {
    const SideLayout& side = LayoutFor(State().HumanDeals());
    const int box = deal_.boxOf[player];
    if (box < 0) return;
    const int shown = deal_.thirdCard[player] ? 3 : 2;
    for (int n = 0; n < shown && n < deal_.boxCount[box]; ++n) {
        const CardPoint at = BoxCardAt(side, box, n);
        if (side.cardsInverted) {
            DrawCardInverted(at.x, at.y, deal_.boxes[box][n]);
        } else {
            DrawCard(at.x, at.y, deal_.boxes[box][n]);
        }
    }
}

void OichoKabuScript::ClearStakeMarks(int player) {
    const int box = deal_.boxOf[player];
    if (box < 0) return;
    const int s = deal_.stackPosition[player];
    const int y = MarkY(LayoutFor(State().HumanDeals()), s);
    RestoreBackground(CoinX(box), y, CoinX(box) + kMarkWidth, y + kMarkHeight);
    // The call label reaches two columns past that rectangle, into the next
    // box's coin, as the previous box's label reaches into this one: clear
    // the label whole, and draw again what a neighbour still waiting in the
    // same row lost.
    RestoreBackground(LabelX(box), y, LabelX(box) + kCallLabelWidth, y + kMarkHeight);
    for (int q = 0; q < kPlayerCount; ++q) {
        const int other = deal_.boxOf[q];
        if (q == player || other < 0 || !State().AwaitsSettlement(q) || deal_.stackPosition[q] != s) continue;
        if (other != box - 1 && other != box + 1) continue;
        DrawStake(q);
        DrawCallLabelFor(q);
    }
}

void RegisterOichoKabuScript() {
    RegisterCardGameScript<OichoKabuScript>(kOichoKabuGame);
}

}  // namespace tsukimado
