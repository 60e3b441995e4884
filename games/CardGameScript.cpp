#include "games/CardGameScript.h"

#include <array>
#include <string>
#include <vector>

#include "gfx/Screen.h"
#include "games/texts/SpokenTexts.h"
#include "res/ResourceIds.h"
#include "rules/ComputerPlayers.h"
#include "rules/HandValues.h"
#include "util/Clock.h"
#include "util/GameRandom.h"
#include "util/Language.h"

namespace tsukimado {

namespace {

constexpr int kLoop = -1;

// The first-dealer lot: its cards and how often they are swapped.
constexpr int kLotCards = 8;
constexpr int kLotSwaps = 100;
// What the lot's cards are called when spoken, from the left, and what each
// player drew.
constexpr const char* kLotCardName = N_("%1枚目");
constexpr const char* kLotDrawnText = N_("%1の引いた札 %2");

// The characters of a UTF-8 text, one string each.
std::vector<std::string> SplitCharacters(std::string_view text) {
    std::vector<std::string> characters;
    for (unsigned char c : text) {
        // Bytes of the form 10xxxxxx continue the current character, so a three-byte full-width
        // digit becomes one string. A stray continuation byte at the very start opens a string of
        // its own, because back() needs a non-empty vector.
        if ((c & 0xC0) != 0x80 || characters.empty()) {
            characters.emplace_back(1, static_cast<char>(c));
        } else {
            characters.back() += static_cast<char>(c);
        }
    }
    return characters;
}

// A text of the lot in gold over its shadow.
void DrawShadowedText(BoardCommands& commands, Point at, std::string_view text) {
    commands.DrawText(at.x + 1, at.y, text, kBlack);
    commands.DrawText(at.x, at.y + 1, text, kBlack);
    commands.DrawText(at.x, at.y, text, kGold);
}

void RestoreBackground(BoardCommands& commands, const Rect& r) {
    commands.RestoreBackground(r.left, r.top, r.right, r.bottom);
}

}  // namespace

CardGameScript::CardGameScript(BoardCommands& commands, CardGame game) : GameScript(commands), game_(game) {}

// The draws of the match share one generator, so adding, dropping or reordering a draw changes
// everything after it for a given seed.
GameRandom& CardGameScript::Random() { return SharedRandom(); }

int CardGameScript::SpokenTotal(std::span<const int> cards) const { return HandLastDigit(cards); }

void CardGameScript::Run() {
    StartMatch();
    DealLoop();
}

void CardGameScript::StartMatch() {
    Commands().SetBackground(kFirstClothBitmap + Random().Next() % kClothCount);
    Commands().DropSavedAreas();
    Commands().RemoveAllButtons();
    Commands().StopSound(0);
    Commands().PlaySound(kMatchMusic, kLoop);
    state_.StartMatch();
    Commands().DrawBitmap(kTableBitmap, 0, 0, 0, 0, 0, 0, -1);
    Commands().ShowPositionMarker(-1);
    Commands().DrawText(kGameTitleAt.x, kGameTitleAt.y, game_.title, kCream);
    Commands().DrawSmallText(kCopyrightAt.x, kCopyrightAt.y, kCopyrightLine, kCream);
    DrawScoreboard();
    ChooseFirstDealer();
}

void CardGameScript::ChooseFirstDealer() {
    RestoreBackground(Commands(), kPlayArea);
    std::array<int, kLotCards> slots{};
    for (int i = 0; i < kLotCards; ++i) slots[i] = i + 1;
    for (int n = 0; n < kLotSwaps; ++n) {
        const int i = Random().Next() % kLotCards;
        const int j = Random().Next() % kLotCards;
        std::swap(slots[i], slots[j]);
    }
    Commands().Ask(kLotPromptText);
    for (int i = 0; i < kLotCards; ++i) {
        Commands().AddCardButton(LotX(i), kLotY, slots[i], kCardBack);
        Commands().NameAnswer(slots[i], FormatText(Tr(kLotCardName), {std::to_string(i + 1)}));
    }
    RestoreBackground(Commands(), kUnderLot);
    DrawShadowedText(Commands(), kLotPrompt, kLotPromptText);
    RestoreBackground(Commands(), kLotMarks);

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
    RestoreBackground(Commands(), kLotMarks);
    Commands().FlipCard(LotX(chosen), kLotY, state_.lots[kHuman], 1);
    Commands().DrawPlayerMark(LotX(chosen) + kLotMarkDx, kLotMarkY, kHuman);
    SayLotCard(kHuman);
    Commands().Wait(300);

    for (int p = 1; p < kPlayerCount; ++p) {
        int i = 0;
        do {
            i = Random().Next() % kLotCards;
        } while (slots[i] == 0);
        state_.lots[p] = slots[i];
        slots[i] = 0;
        Commands().FlipCard(LotX(i), kLotY, state_.lots[p], 1);
        Commands().DrawPlayerMark(LotX(i) + kLotMarkDx, kLotMarkY, p);
        SayLotCard(p);
        Commands().Wait(300);
    }

    state_.dealer = FirstDealerOf(state_.lots);
    dealer_chosen_ = true;
    RestoreBackground(Commands(), kPromptLine);
    const std::string dealerChosen = FormatText(Tr(kDealerChosenText), {PlayerName(state_.dealer)});
    DrawShadowedText(Commands(), kDealerChosen, dealerChosen);
    Commands().Say(dealerChosen);
    SetScoreboardSpeech();
    Commands().ShowPositionMarker(state_.dealer);
    Commands().Wait(3000);
}

void CardGameScript::SayLotCard(int player) {
    Commands().Say(FormatText(Tr(kLotDrawnText), {PlayerName(player), std::to_string(state_.lots[player])}));
}

void CardGameScript::SetScoreboardSpeech() { Commands().SetSpokenScoreboard(ScoreboardLine(state_, dealer_chosen_)); }

void CardGameScript::SayHumanCards(std::span<const int> cards) { SayCards(kHuman, cards); }

void CardGameScript::SayCards(int player, std::span<const int> cards) {
    if (player < 0 || player >= kPlayerCount) return;
    std::string line;
    if (player == kHuman) {
        line = HumanCardsLine(cards, SpokenTotal(cards));
    } else if (player == state_.dealer) {
        line = DealerCardsLine(player, cards);
    } else {
        line = PlayerCardsLine(player, cards);
    }
    // Cards shown again unchanged (a dealer's hand at each settlement) are news once.
    if (said_cards_[player] == line) return;
    said_cards_[player] = line;
    Commands().Say(line);
}

void CardGameScript::DealLoop() {
    for (;;) {
        Commands().RemoveCardButtons(0);
        Commands().DropSavedAreas();
        RestoreBackground(Commands(), kPlayArea);
        state_.deck.Shuffle(Random());
        if (state_.MatchOver()) {
            FinishMatch();
            return;
        }
        Commands().DropSavedAreas();
        Commands().StopSound(0);
        Commands().PlaySound(kDealMusic, kLoop);
        Commands().SlidePanelOut();
        Commands().DrawText(kDealTitle.x, kDealTitle.y, DealTitle(state_.deal), kGold);
        Commands().Say(JoinSpoken({DealTitle(state_.deal), DealerLine(state_.dealer)}));
        Commands().Wait(1000);
        state_.deck.Shuffle(Random());

        state_.StartDeal();
        coach_note_ = {};
        said_cards_ = {};
        const bool humanDeals = state_.HumanDeals();
        const int pointsBefore = state_.points[kHuman];
        PlayDeal();
        if (state_.points[kHuman] > pointsBefore) ++(humanDeals ? deals_won_as_dealer_ : deals_won_as_player_);

        EndOfDeal();
        ++state_.deal;
    }
}

void CardGameScript::ShowDealCards() {
    AnimationScope animation(Commands());
    const int rank = state_.deal % 10 + 1;
    for (int x : kDealCardX) {
        Commands().Wait(200);
        Commands().DrawCard(x, kDealCardY, rank);
        Commands().PlaySound(kDealSound, 0);
        Commands().DrawShapeWH(x, kDealCardY, kDealCardFrameWidth, kDealCardFrameHeight, kFrameColour, kShapeFrame);
    }
    Commands().Wait(500);
}

void CardGameScript::DrawScoreboard() {
    if (EnglishEdition()) {
        DrawEnglishScoreboard();
        return;
    }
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
    SetScoreboardSpeech();
}

void CardGameScript::DrawEnglishScoreboard() {
    constexpr unsigned kLine = DT_SINGLELINE | DT_TOP | DT_NOPREFIX;
    const FontSpec font{"ＭＳ 明朝", MulDiv(90, 96, kScreenDpi)};
    for (int p = 0; p < kPlayerCount; ++p) {
        const Rect& inside = kScoreBoxInside[p];
        const int colour = state_.bankrupt[p] ? kRed : kCream;
        Commands().DrawShapeWH(inside.left, inside.top, inside.Width(), inside.Height(), kBlack, kShapeFill);
        const Rect name{inside.left, inside.top + kScoreBoxNameDy, inside.right, inside.bottom};
        Commands().DrawFontTextBox(font, name, kLine | DT_CENTER, PlayerName(p), colour);
        const Rect points{inside.left, inside.top + kScoreBoxPointsDy, inside.right, inside.bottom};
        Commands().DrawFontTextBox(font, points, kLine | DT_CENTER, std::to_string(state_.points[p]), colour);
    }
}

void CardGameScript::Settle(int player) {
    const HandComparison comparison = CompareHand(player);
    state_.settled[player] = 1;
    RevealHand(player);
    const int amount = state_.Settle(player, comparison.result);
    if (comparison.result != 0) DrawScoreboard();
    const auto notice = SettlementNotice(comparison.result, amount, player, comparison.dealerName, comparison.playerName);
    for (const NoticeLine& line : notice) Commands().DrawText(line.x, line.y, line.text, line.colour);
    const bool concernsHuman = player == kHuman || state_.dealer == kHuman;
    if (concernsHuman) {
        if (player != kHuman) SayCards(player, ShownHand(player));
        Commands().Say(NoticeSpeech(notice));
    }
    if (Commands().CoachOn() && concernsHuman)
        Commands().ShowCoachWord(
            CoachLines(comparison.result, comparison.dealerName,
                       comparison.playerName, coach_note_));
    WaitForNext(concernsHuman);
    ClearStakeMarks(player);
    ClearTextArea();
}

void CardGameScript::OfferHint(HintSource source) {
    hint_ = source;
    Commands().OfferHint(std::move(source));
}

void CardGameScript::OfferRaiseHint(std::function<DecisionOdds()> perUnit, int raiseValue, int keepValue) {
    const int units = state_.stakeUnits[kHuman];
    OfferHint(MakeHint([perUnit = std::move(perUnit), units] { return RaiseOdds(perUnit(), units); },
                       {{kAnswerRaise, raiseValue, std::string(Tr(kHintRaise))},
                        {kAnswerKeepStake, keepValue, std::string(Tr(kHintDone))}}));
}

void CardGameScript::WithdrawHint() {
    if (!hint_) return;
    hint_ = nullptr;
    Commands().OfferHint(nullptr);
}

void CardGameScript::NoteHumanAnswer(int value) {
    if (!hint_ || !Commands().CoachOn()) return;
    coach_note_ = {true, value, hint_(), {}};
}

void CardGameScript::WaitForNext(bool humanAnswers) {
    Commands().DrawText(kNext.x, kNext.y, kNextText, kGold);
    if (humanAnswers) {
        Commands().Ask({});
        Commands().NameAnswer(kButtonA, kNextText);
        Commands().AddBlinkButton(kAnswerButton.x, kAnswerButton.y, kButtonA);
        Commands().WaitChoice(kBlinkKind, 0);
    } else {
        Commands().AddBlinkButton(kAnswerButton.x, kAnswerButton.y, kButtonNext);
        Commands().WaitNotice(kBlinkKind, kSelfAdvanceMs);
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
    Commands().DrawText(kBankruptLine.x, kBankruptLine.y, FormatText(Tr(kBankruptText), {PaddedPlayerName(player)}), kGold);
    Commands().Say(FormatText(Tr(kBankruptText), {PlayerName(player)}));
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
    const std::string newDealer = FormatText(Tr(kDealerChangeText[1]), {PaddedPlayerName(dealer)});
    Commands().DrawText(kDealerChangeX, kDealerChangeY[0], kDealerChangeText[0], kGold);
    Commands().DrawText(kDealerChangeX, kDealerChangeY[1], newDealer, kCream);
    Commands().DrawText(kDealerChangeX, kDealerChangeY[2], kDealerChangeText[2], kCream);
    Commands().Say(JoinSpoken({kDealerChangeText[0], newDealer, kDealerChangeText[2]}));
    SetScoreboardSpeech();
    WaitForNext(true);
    Commands().SlidePanelIn();
}

void CardGameScript::FinishMatch() {
    Commands().RemoveCardButtons(0);
    Commands().Say(JoinSpoken({kMatchOverText, ScoreboardLine(state_, true)}));
    Commands().Wait(5000);
    const int leader = state_.Leader();
    const bool won = !state_.bankrupt[kHuman] && leader == kHuman;
    Commands().RecordMatch({.game = game_.number,
                            .won = won,
                            .bankrupt = state_.bankrupt[kHuman] != 0,
                            .finalPoints = state_.points[kHuman],
                            .dealsWonAsPlayer = deals_won_as_player_,
                            .dealsWonAsDealer = deals_won_as_dealer_});
    if (won) {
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
    // The thinking time is drawn before the stake; swapping the two would change both for a given
    // seed.
    ComputerThinks();
    return TakeComputerStake(player);
}

// The human starts with one unit, which OfferRaise can then increase.
void CardGameScript::TakeHumanStake() { state_.stakeUnits[kHuman] = 1; }

std::string CardGameScript::ShowStakePrompt(const char* firstLine, int top) {
    Commands().DrawText(kStakePromptX, top + kStakePromptDy[0], firstLine, kGold);
    Commands().DrawText(kStakePromptX, top + kStakePromptDy[1], kStakePromptEnd, kGold);
    for (int i = 0; i < 2; ++i) Commands().DrawSmallText(kStakeLimitX, top + kStakeLimitDy[i], kStakeLimitText[i], kCream);
    return JoinSpoken({firstLine, kStakePromptEnd, kStakeLimitText[0], kStakeLimitText[1]});
}

void CardGameScript::DrawStakeMarks(int x, int y, int units) {
    if (units <= 0) return;
    Commands().DrawChipBar(x, y, 0);
    // The marks are stacked upwards: three units at y 100 put the first at 100 and the others at
    // 94 and 88.
    for (int k = 1; k < units; ++k) Commands().DrawChipBar(x, y - kChipStep * k, 1);
}

void CardGameScript::OfferRaise(const std::function<RaiseAnswer()>& step,
                                const std::function<void(int units)>& onRaise) {
    // A reference into state_, so that each raise is stored at once and the loop condition sees
    // it.
    int& units = state_.stakeUnits[kHuman];
    demo_stake_units_ = 0;
    // Chosen before the first step, so that the stake to aim for is fixed while the offer runs.
    if (Commands().ComputerPlaysHuman()) demo_stake_units_ = ComputerStakeUnits(Random(), state_.points[kHuman]);
    const std::int64_t limit = CurrentClock().Seconds() + kRaiseOfferSeconds;
    // The time is looked at only between steps, so a step that waits can run past the limit. The
    // offer also ends when the points allow no further raise.
    while (CanRaise(state_.points[kHuman], units) && CurrentClock().Seconds() <= limit) {
        const RaiseAnswer answer = step();
        if (answer == RaiseAnswer::Done) break;
        // Tested again because step runs other code after the loop's own test.
        if (answer == RaiseAnswer::Raise && CanRaise(state_.points[kHuman], units)) {
            ++units;
            if (onRaise) onRaise(units);
        }
    }
}

void CardGameScript::DrawCurrentDeckStack() { DrawDeckStack(Commands(), CurrentDeck()); }

void CardGameScript::DealCard(const std::function<void()>& showAtDeck,
                              const std::function<void()>& drawAtDestination) {
    AnimationScope animation(Commands());
    DealFromDeck(Commands(), CurrentDeck(), showAtDeck, drawAtDestination);
}

// FlipFaceAtDeck uses the same point, so the face turns up exactly where this back lies.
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
