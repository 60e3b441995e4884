#include "games/CardGameScript.h"

#include <array>
#include <string>
#include <vector>

#include "rules/ComputerPlayers.h"
#include "util/Clock.h"
#include "util/GameRandom.h"
#include "util/Language.h"

namespace tsukimado {

namespace {

constexpr int kTableBitmap = 131;
constexpr int kFirstCloth = 200;
constexpr int kCloths = 5;

constexpr int kMusicMatch = 3;
constexpr int kMusicDeal = 1;
constexpr int kLoop = -1;

// The first-dealer lot: eight face-down cards in a row.
constexpr int kLotCards = 8;
constexpr int kLotSwaps = 100;
constexpr int LotX(int i) { return 24 + 52 * i; }
constexpr int kLotY = 176;
constexpr std::string_view kLotPrompt = N_("親(胴前)を決めますので一枚引いてください。");

// The scoreboard: name and unit positions, and the right edge of a number.
struct ScoreboardPlace {
    int nameX, nameY, unitX, unitY, boxX, numberRight;
};
constexpr std::array<ScoreboardPlace, kPlayerCount> kScoreboard = {{
    {490, 85, 535, 96, 472, 533},
    {572, 85, 615, 96, 554, 613},
    {490, 112, 535, 123, 472, 533},
    {572, 112, 615, 123, 554, 613},
}};
constexpr int kNumberRowY[kPlayerCount] = {96, 96, 123, 123};
constexpr int kNumberBoxWidth = 58;
constexpr int kNumberBoxHeight = 12;
constexpr int kNumberStep = 10;

constexpr int kNextX = 530, kNextY = 284;
constexpr int kNextButtonX = 528, kNextButtonY = 300;

constexpr int kChipStep = 6;


// The characters of a UTF-8 text, one string each.
std::vector<std::string> SplitCharacters(std::string_view text) {
    std::vector<std::string> characters;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80 || characters.empty()) {
            characters.emplace_back(1, static_cast<char>(c));
        } else {
            characters.back() += static_cast<char>(c);
        }
    }
    return characters;
}

}  // namespace

CardGameScript::CardGameScript(BoardCommands& commands, CardGame game) : GameScript(commands), game_(game) {}

GameRandom& CardGameScript::Random() { return SharedRandom(); }

void CardGameScript::Run() {
    StartMatch();
    DealLoop();
}

void CardGameScript::StartMatch() {
    Commands().SetBackground(kFirstCloth + Random().Next() % kCloths);
    Commands().DropSavedAreas();
    Commands().RemoveAllButtons();
    Commands().StopSound(0);
    Commands().PlaySound(kMusicMatch, kLoop);
    state_.StartMatch();
    Commands().DrawBitmap(kTableBitmap, 0, 0, 0, 0, 0, 0, -1);
    Commands().ShowPositionMarker(-1);
    Commands().DrawText(510, 352, game_.title, kCream);
    Commands().DrawSmallText(480, 374, kCopyrightLine, kCream);
    DrawScoreboard();
    ChooseFirstDealer();
}

void CardGameScript::ChooseFirstDealer() {
    Commands().RestoreBackground(1, 1, 459, 399);
    std::array<int, kLotCards> slots{};
    for (int i = 0; i < kLotCards; ++i) slots[i] = i + 1;
    for (int n = 0; n < kLotSwaps; ++n) {
        const int i = Random().Next() % kLotCards;
        const int j = Random().Next() % kLotCards;
        std::swap(slots[i], slots[j]);
    }
    for (int i = 0; i < kLotCards; ++i) Commands().AddCardButton(LotX(i), kLotY, slots[i], kCardBack);
    Commands().RestoreBackground(1, 261, 459, 399);
    Commands().DrawText(121, 112, kLotPrompt, kBlack);
    Commands().DrawText(120, 113, kLotPrompt, kBlack);
    Commands().DrawText(120, 112, kLotPrompt, kGold);
    Commands().RestoreBackground(1, 261, 459, 300);

    // Only a card of the lot answers; anything else is waited past.
    int chosen = -1;
    while (chosen < 0) {
        const int v = Commands().WaitChoice(kCardButtonKind, 0);
        for (int i = 0; i < kLotCards; ++i) {
            if (v != 0 && slots[i] == v) chosen = i;
        }
    }
    if (chosen < 0) chosen = 0;
    state_.lots[kHuman] = slots[chosen];
    slots[chosen] = 0;
    Commands().RestoreBackground(1, 261, 459, 300);
    Commands().FlipCard(LotX(chosen), kLotY, state_.lots[kHuman], 1);
    Commands().DrawPlayerMark(LotX(chosen) + 8, 261, kHuman);
    Commands().Wait(300);

    for (int p = 1; p < kPlayerCount; ++p) {
        int i = 0;
        do {
            i = Random().Next() % kLotCards;
        } while (slots[i] == 0);
        state_.lots[p] = slots[i];
        slots[i] = 0;
        Commands().FlipCard(LotX(i), kLotY, state_.lots[p], 1);
        Commands().DrawPlayerMark(LotX(i) + 8, 261, p);
        Commands().Wait(300);
    }

    state_.dealer = FirstDealerOf(state_.lots);
    Commands().RestoreBackground(1, 112, 459, 170);
    const std::string text = FormatText(Tr("%1が親(胴前)です。"), {PlayerName(state_.dealer)});
    Commands().DrawText(181, 112, text, kBlack);
    Commands().DrawText(180, 113, text, kBlack);
    Commands().DrawText(180, 112, text, kGold);
    Commands().ShowPositionMarker(state_.dealer);
    Commands().Wait(3000);
}

void CardGameScript::DealLoop() {
    for (;;) {
        Commands().RemoveCardButtons(0);
        Commands().DropSavedAreas();
        Commands().RestoreBackground(1, 1, 459, 399);
        state_.deck.Shuffle(Random());
        if (state_.MatchOver()) {
            FinishMatch();
            return;
        }
        Commands().DropSavedAreas();
        Commands().StopSound(0);
        Commands().PlaySound(kMusicDeal, kLoop);
        Commands().SlidePanelOut();
        Commands().DrawText(512, 176, DealTitle(state_.deal), kGold);
        Commands().Wait(1000);
        state_.deck.Shuffle(Random());

        state_.StartDeal();
        PlayDeal();

        EndOfDeal();
        ++state_.deal;
    }
}

void CardGameScript::ShowDealCards() {
    const int rank = state_.deal % 10 + 1;
    for (int x : {485, 513, 541, 569}) {
        Commands().Wait(200);
        Commands().DrawCard(x, 232, rank);
        Commands().PlaySound(kDealSound, 0);
        Commands().DrawShapeWH(x, 232, 46, 78, kFrameColour, kShapeFrame);
    }
    Commands().Wait(500);
}

void CardGameScript::DrawScoreboard() {
    for (int p = 0; p < kPlayerCount; ++p) {
        const ScoreboardPlace& at = kScoreboard[p];
        const int colour = state_.bankrupt[p] ? kRed : kCream;
        Commands().DrawSmallText(at.nameX, at.nameY, PlayerName(p), colour);
        Commands().DrawSmallText(at.unitX, at.unitY, TrContext("scoreboard", "点"), colour);
    }
    for (int p = 0; p < kPlayerCount; ++p) {
        const ScoreboardPlace& at = kScoreboard[p];
        const int y = kNumberRowY[p];
        const int colour = state_.bankrupt[p] ? kRed : kCream;
        Commands().DrawShapeWH(at.boxX, y, kNumberBoxWidth, kNumberBoxHeight, kBlack, kShapeFill);
        const std::vector<std::string> characters = SplitCharacters(FullWidthNumber(state_.points[p]));
        const int n = static_cast<int>(characters.size());
        for (int i = 0; i < n; ++i) {
            Commands().DrawSmallText(at.numberRight - kNumberStep * (n - i), y, characters[i], colour);
        }
    }
}

void CardGameScript::Settle(int player) {
    const HandComparison comparison = CompareHand(player);
    state_.settled[player] = 1;
    RevealHand(player);
    const int amount = state_.Settle(player, comparison.result);
    if (comparison.result != 0) DrawScoreboard();
    for (const NoticeLine& line :
         SettlementNotice(comparison.result, amount, player, comparison.dealerName, comparison.playerName)) {
        Commands().DrawText(line.x, line.y, line.text, line.colour);
    }
    WaitForNext(player == kHuman || state_.dealer == kHuman);
    ClearStakeMarks(player);
    ClearTextArea();
}

void CardGameScript::WaitForNext(bool humanAnswers) {
    Commands().DrawText(kNextX, kNextY, "次へ", kGold);
    if (humanAnswers) {
        Commands().AddBlinkButton(kNextButtonX, kNextButtonY, kButtonA);
        Commands().WaitChoice(kBlinkKind, 0);
    } else {
        Commands().AddBlinkButton(kNextButtonX, kNextButtonY, kButtonNext);
        Commands().WaitChoice(kBlinkKind, kSelfAdvanceMs);
    }
    Commands().RemoveBlinkButtons(kAllBlinkButtons);
}

void CardGameScript::ClearTextArea() {
    Commands().DrawShape(kTextAreaLeft, kTextAreaTop, kTextAreaRight, kTextAreaBottom, kBlack, kShapeFill);
}

SidePanelChoices CardGameScript::DealerMenuLines(const ChoiceLines& lines, int top) {
    SidePanelChoices menu(Commands(), lines, top);
    for (const DealerMenuLine& line : kDealerMenuLines)
        if (state_.AwaitsSettlement(line.player)) menu.AddLine(line.text, line.value);
    return menu;
}

void CardGameScript::ShowBankruptcy(int player, bool& panelOut) {
    if (!panelOut) {
        Commands().SlidePanelOut();
        panelOut = true;
    }
    state_.bankrupt[player] = 1;
    DrawScoreboard();
    Commands().DrawText(472, 165, FormatText(Tr("%1は破産しました"), {PaddedPlayerName(player)}), kGold);
    WaitForNext(player == kHuman);
    ClearTextArea();
}

void CardGameScript::EndOfDeal() {
    bool panelOut = false;
    for (int p = state_.NextNewBankrupt(0); p >= 0; p = state_.NextNewBankrupt(p + 1)) {
        ShowBankruptcy(p, panelOut);
    }
    if (panelOut) Commands().SlidePanelIn();

    if (!state_.CountRunAndCheckPass()) return;
    const int dealer = state_.PassDeal();
    Commands().SlidePanelOut();
    Commands().ShowPositionMarker(dealer);
    Commands().DrawText(477, 165, "　 胴前の交代です 　", kGold);
    Commands().DrawText(477, 200, FormatText(Tr("　　%1は　　"), {PaddedPlayerName(dealer)}), kCream);
    Commands().DrawText(477, 220, "　胴前になりました　", kCream);
    WaitForNext(true);
    Commands().SlidePanelIn();
}

void CardGameScript::FinishMatch() {
    Commands().RemoveCardButtons(0);
    Commands().Wait(5000);
    const int leader = state_.Leader();
    if (!state_.bankrupt[kHuman] && leader == kHuman) {
        Commands().ShowRanking(1, state_.points[kHuman], 0, game_.number);
    } else {
        Commands().ShowRanking(0, 0, state_.points[leader], game_.number);
    }
    Commands().WipeScreen();
}

void CardGameScript::ComputerThinks() { Commands().Wait(ThinkingWaitMs(Random())); }

int CardGameScript::TakeComputerStake(int player) {
    state_.stakeUnits[player] = ComputerStakeUnits(Random(), state_.points[player]);
    return state_.stakeUnits[player];
}

int CardGameScript::StakeComputerPlayer(int player) {
    ComputerThinks();
    return TakeComputerStake(player);
}

void CardGameScript::TakeHumanStake() { state_.stakeUnits[kHuman] = 1; }

void CardGameScript::DrawStakeMarks(int x, int y, int units) {
    if (units <= 0) return;
    Commands().DrawChipBar(x, y, 0);
    for (int k = 1; k < units; ++k) Commands().DrawChipBar(x, y - kChipStep * k, 1);
}

void CardGameScript::OfferRaise(const std::function<RaiseAnswer()>& step,
                                const std::function<void(int units)>& onRaise) {
    int& units = state_.stakeUnits[kHuman];
    demo_stake_units_ = 0;
    if (Commands().ComputerPlaysHuman()) demo_stake_units_ = ComputerStakeUnits(Random(), state_.points[kHuman]);
    const std::int64_t limit = CurrentClock().Seconds() + kRaiseOfferSeconds;
    while (CanRaise(state_.points[kHuman], units) && CurrentClock().Seconds() <= limit) {
        const RaiseAnswer answer = step();
        if (answer == RaiseAnswer::Done) break;
        if (answer == RaiseAnswer::Raise && CanRaise(state_.points[kHuman], units)) {
            ++units;
            if (onRaise) onRaise(units);
        }
    }
}

void CardGameScript::DrawCurrentDeckStack() { DrawDeckStack(Commands(), CurrentDeck()); }

void CardGameScript::DealCard(const std::function<void()>& showAtDeck,
                              const std::function<void()>& drawAtDestination) {
    DealFromDeck(Commands(), CurrentDeck(), showAtDeck, drawAtDestination);
}

void CardGameScript::ShowBackAtDeck(bool inverted) {
    const CardPoint at = CurrentDeck().card;
    if (inverted) {
        Commands().DrawCardInverted(at.x, at.y, kCardBack);
    } else {
        Commands().DrawCard(at.x, at.y, kCardBack);
    }
}

void CardGameScript::FlipFaceAtDeck(int rank, bool inverted) {
    const CardPoint at = CurrentDeck().card;
    if (inverted) {
        Commands().FlipCardInverted(at.x, at.y, rank, 0);
    } else {
        Commands().FlipCard(at.x, at.y, rank, 0);
    }
}

}  // namespace tsukimado
