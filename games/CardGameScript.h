#pragma once
// The match frame the three card games share: the start of a match, the
// first-dealer lot, the deal loop, the scoreboard, stakes, the settlement of
// one player with its notice, the end of a deal and of the match, and the
// drawing of a card dealt from the deck. A game derives from it, supplies
// its deal and the three per-player hooks of a settlement, and lets Run()
// drive the match.
//
//     class KingoScript : public CardGameScript {
//     public:
//         explicit KingoScript(BoardCommands& c) : CardGameScript(c, kKingoGame) {}
//     protected:
//         void PlayDeal() override;                        // step 4 of the loop
//         HandComparison CompareHand(int player) override; // CompareKingo(...)
//         void RevealHand(int player) override;            // seat face up
//         void ClearStakeMarks(int player) override;       // chips go
//     };
#include <array>
#include <functional>
#include <string>
#include "util/Language.h"
#include <memory>
#include <span>
#include <vector>
#include <string_view>

#include "script/ButtonKinds.h"
#include "script/GameRegistry.h"
#include "script/GameScript.h"
#include "games/DealFromDeck.h"
#include "games/Hints.h"
#include "games/texts/HandNames.h"
#include "games/texts/MatchTexts.h"
#include "games/SidePanelChoices.h"
#include "games/TableLayout.h"
#include "util/Version.h"

namespace tsukimado {

class GameRandom;

// What the frame needs to know of a game: its number (the score table and
// the ranking) and the title line of the side panel.
struct CardGame {
    int number;
    std::string_view title;
};
inline constexpr CardGame kOichoKabuGame{1, N_("おいちょかぶ")};
inline constexpr CardGame kKingoGame{2, N_("　 きんご")};
inline constexpr CardGame kSashikomiGame{3, N_("　  指込")};

// Registers Script, built on the Board, as the title's choice game.number.
template <class Script>
void RegisterCardGameScript(GameRegistry& games, const CardGame& game) {
    games.Register(game.number,
                       [](BoardCommands& commands) -> std::unique_ptr<GameScript> { return std::make_unique<Script>(commands); });
}

// The copyright line under the title.
inline constexpr std::string_view kCopyrightLine = kCopyrightNotice;

// Shape codes of DrawShape.
inline constexpr int kShapeLine = 0;
inline constexpr int kShapeFrame = 1;
inline constexpr int kShapeFill = 2;

// How long a notice between computer players stays without a click.
inline constexpr int kSelfAdvanceMs = 3000;
// The pause after the cards are dealt, and after the computer players stake.
inline constexpr int kDealtCardsPauseMs = 3000;
inline constexpr int kComputerStakesPauseMs = 2000;
// Seconds the human may raise a stake.
inline constexpr int kRaiseOfferSeconds = 10;

class CardGameScript : public GameScript {
public:
    CardGameScript(BoardCommands& commands, CardGame game);

    // The whole match: its start, the deal loop until the human is
    // bankrupt or twelve deals are played, then FinishMatch.
    void Run() override;

    const MatchState& State() const { return state_; }
    const CardGame& Game() const { return game_; }

protected:
    // --- what the game supplies ------------------------------------------
    // Step 4 of the deal loop. The frame has already reset the deal's
    // MatchState fields (settled, stakes, dealer's non-losses); the game
    // empties its hands, takes its first cards and plays the deal.
    virtual void PlayDeal() = 0;
    // The comparison of the player's hand with the dealer's.
    virtual HandComparison CompareHand(int player) = 0;
    // Shows the player's cards for its settlement.
    virtual void RevealHand(int player) = 0;
    // Restores the background over the player's coin, chips and labels.
    virtual void ClearStakeMarks(int player) = 0;
    // The player's cards as RevealHand shows them (none by default), and
    // their total as the game counts it (by default its last digit); both
    // for speech.
    virtual std::vector<int> ShownHand(int /*player*/) const { return {}; }
    virtual int SpokenTotal(std::span<const int> cards) const;

    // --- the frame's steps (the game calls them where its deal says) ------
    // Cloth, music, the table, title, scores; then the first-dealer lot.
    void StartMatch();
    void ChooseFirstDealer();
    // The four cards of the deal's rank in the side panel.
    void ShowDealCards();
    void DrawScoreboard();
    void DrawEnglishScoreboard();
    // The settlement of one player: comparison, reveal, points, notice, the
    // "次へ" wait (3 s by itself when the human is not involved), marks.
    void Settle(int player);
    // Bankruptcies, the run and the passing of the deal.
    void EndOfDeal();
    // The result to the ranking screen; the screen wiped.
    void FinishMatch();

    // --- stakes ------------------------------------------------------------
    // A computer player's pause before it acts: Wait((draw mod 10) x 100).
    void ComputerThinks();
    // A computer player's units ((draw mod 3) + 1, cut to its points),
    // stored and returned.
    int TakeComputerStake(int player);
    // Both, for the games that choose nothing in between.
    int StakeComputerPlayer(int player);
    // The human's starting stake of one unit, stored.
    void TakeHumanStake();
    // The stake prompt with its first line at top (TableLayout.h); returns
    // its words for the speech.
    std::string ShowStakePrompt(const char* firstLine, int top);
    // The chips of units at (x, y): chip 0 for the first, chip 1 six pixels
    // higher for each further unit. Nothing for 0 units.
    void DrawStakeMarks(int x, int y, int units);

    // The human's raise offer. Runs while another unit is allowed and the
    // clock's second count has not passed its value at the first step + 10.
    // Each step shows what blinks and waits (e.g. WaitChoice(0x800, 500))
    // and tells what the answer meant; onRaise draws the chips of the new
    // stake. The human's units are in State().stakeUnits[0].
    enum class RaiseAnswer { Nothing, Raise, Done };
    void OfferRaise(const std::function<RaiseAnswer()>& step, const std::function<void(int units)>& onRaise);

    // "次へ" at kNext with its blinking button: A, waited for without a
    // limit when the human must answer; the self-advancing one (3 s) else.
    void WaitForNext(bool humanAnswers);
    // Clears the side panel's text area to black.
    void ClearTextArea();
    // The human dealer's menu, not shown yet: a line for each computer
    // player who awaits settlement (kDealerMenuLines); the game may add its
    // own last line.
    SidePanelChoices DealerMenuLines(const ChoiceLines& lines, int top);

    // --- dealing -------------------------------------------------------------
    // Where the deck lies for this deal's dealer.
    const DeckPlace& CurrentDeck() const { return DeckPlaceFor(state_.HumanDeals()); }
    void DrawCurrentDeckStack();
    // One card from the deck to the table: the deck area saved, showAtDeck
    // (a back, or a face flipped over the deck), 300 ms, the deck restored,
    // the deal sound, 100 ms, drawAtDestination, 300 ms.
    void DealCard(const std::function<void()>& showAtDeck, const std::function<void()>& drawAtDestination);
    // The usual things shown at the deck: a back drawn with DrawCard or
    // DrawCardInverted, or a face flipped with FlipCard or FlipCardInverted.
    void ShowBackAtDeck(bool inverted);
    void FlipFaceAtDeck(int rank, bool inverted);

    // --- speech ----------------------------------------------------------------
    // The human's own cards with their total.
    void SayHumanCards(std::span<const int> cards);
    // Cards shown face up, naming whose (the human's with their total).
    void SayCards(int player, std::span<const int> cards);

    MatchState& Match() { return state_; }
    GameRandom& Random();

    // In a demo: names the answer a computer player would give to the
    // human's next decision (choose() is asked only then: it may draw from
    // the generator).
    template <class Choose>
    void SuggestForHuman(Choose choose) {
        if (Commands().ComputerPlaysHuman()) Commands().SuggestChoice(choose());
    }
    // The hint of the human's prompt about to open (script/Hint.h), kept
    // for the coach; Withdraw when the prompt closes.
    void OfferHint(HintSource source);
    void WithdrawHint();
    // The raise offer's hint at the human's units now (offered again after
    // each raise): perUnit counts the deal at one unit.
    void OfferRaiseHint(std::function<DecisionOdds()> perUnit, int raiseValue, int keepValue);
    // The human answered the prompt of the hint offered: with the coach on,
    // what the engine made of it is kept for the next settlement's word.
    void NoteHumanAnswer(int value);
    // A line of the coach's on the position the human answered at.
    void NoteCoachDetail(std::string detail) { coach_note_.detail = std::move(detail); }
    bool Strong() const { return Commands().StrongOpponents(); }

    // In a demo: the units a computer player would stake, for the raise offer.
    int DemoStakeUnits() const { return demo_stake_units_; }

private:
    void DealLoop();
    void ShowBankruptcy(int player, bool& panelOut);
    void SayLotCard(int player);
    void SetScoreboardSpeech();

    CardGame game_;
    MatchState state_;
    int demo_stake_units_ = 0;
    HintSource hint_;
    CoachNote coach_note_;
    bool dealer_chosen_ = false;  // the first-dealer lot is over
    std::array<std::string, kPlayerCount> said_cards_;  // this deal's last line of each player's cards
    // Deals the human ended with more points, staking and dealing.
    int deals_won_as_player_ = 0;
    int deals_won_as_dealer_ = 0;
};

}  // namespace tsukimado
