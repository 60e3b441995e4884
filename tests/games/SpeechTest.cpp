// Speech: what the Board says of a prompt, the focus ring and the S and R
// keys; and whole matches of each game in both editions played by a player
// who hears only the spoken lines and presses only keys.
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "board/AdviceBox.h"
#include "board/KeyboardFocus.h"
#include "board/Narrator.h"
#include "board/testing/BoardHarness.h"
#include "board/testing/RecordingSpeech.h"
#include "games/KingoScript.h"
#include "games/OichoKabuScript.h"
#include "games/SashikomiScript.h"
#include "games/TableLayout.h"
#include "games/texts/SpokenTexts.h"
#include "platform/Platform.h"
#include "po/EnglishCatalogue.h"
#include "rules/HandValues.h"
#include "script/ButtonKinds.h"
#include "tests/games/KeyPlay.h"
#include "tests/games/TitleSetup.h"
#include "util/Language.h"

using namespace tsukimado;
using namespace tsukimado::testing;

namespace {

const char* const kCancel = RecordingSpeech::kCancelled;

// A harness whose Board speaks into a recording.
struct SpeakingTable : BoardHarness {
    explicit SpeakingTable(HarnessOptions options = {}, bool on = true) : BoardHarness(std::move(options)) {
        board().Speech().SetSink(speech);
        board().Speech().SetEnabled(on);
    }
    std::shared_ptr<RecordingSpeech> speech = std::make_shared<RecordingSpeech>();
};

void OneAnswerPrompt(Board& s) {
    s.Ask("もう一枚いりますか");
    s.AddButton(516, 176, 112, 16, kButtonA, BlinkKindOf(kButtonA));
    s.AddButton(516, 204, 112, 16, kButtonB, BlinkKindOf(kButtonB));
    s.NameAnswer(kButtonA, "　　こい(もう一枚)");
    s.NameAnswer(kButtonB, "　　シモ(いらない)");
    s.AddBlinkButton(486, 170, kButtonA);
    s.AddBlinkButton(486, 198, kButtonB);
}

TEST(Speech, TextsAreSpokenWithoutTheirPadding) {
    struct Case {
        const char* shown;
        const char* spoken;
    } cases[] = {
        {"　 胴前の勝ちです 　", "胴前の勝ちです"},
        {"　　胴前　＋10点　　", "胴前 ＋10点"},
        {"  A  B ", "A B"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SpokenText(c.shown), c.spoken) << c.shown;
    ScopedEdition english(Language::English, &EnglishCatalogue());
    EXPECT_EQ(SpokenText("次へ"), "Next");
}

TEST(Speech, APromptIsTheQuestionThenEachLiveAnswerWithItsKeyOnceAndAnAnswerCancelsIt) {
    SpeakingTable h;
    h.player().Skip(0).Click(0, kButtonB);
    ASSERT_TRUE(h.RunScript([](Board& s) {
        s.Say("　一戦目　　");
        OneAnswerPrompt(s);
        // A card button and the blinking button lettered D (value E) as well.
        s.AddCardButton(24, 176, 7, kCardBack);
        s.NameAnswer(7, "1枚目");
        s.AddBlinkButton(486, 226, kButtonE);
        EXPECT_EQ(s.WaitChoice(kBlinkKind | kCardButtonKind, 500), 0);  // runs out: said once
        EXPECT_EQ(s.WaitChoice(kBlinkKind | kCardButtonKind, 500), kButtonB);
        s.Say("銀次の札 5");
    }));
    // The card lies left of A in A's row.
    const std::string prompt = "もう一枚いりますか 1, 1枚目; A, こい(もう一枚); B, シモ(いらない); D";
    EXPECT_EQ(h.speech->Events(), (std::vector<std::string>{"一戦目", prompt, kCancel, "銀次の札 5"}));
    EXPECT_EQ(h.board().Speech().LastPrompt(), prompt);
}

TEST(Speech, OffOrWithoutASinkNothingIsSaidAndSAndRAreNoKeys) {
    for (bool withSink : {true, false}) {
        SCOPED_TRACE(withSink);
        SpeakingTable h({}, /*on=*/withSink ? false : true);
        if (!withSink) h.board().Speech().SetSink(nullptr);
        h.player().When(0, [&](const WaitInfo&) { return PlayerAction::Keys({'s', 'r', 'a'}); });
        ASSERT_TRUE(h.RunScript([](Board& s) {
            s.SetSpokenScoreboard("貴方 100点");
            OneAnswerPrompt(s);
            EXPECT_EQ(s.WaitChoice(kBlinkKind, 0), kButtonA);
            s.Say("次");
        }));
        EXPECT_TRUE(h.speech->Events().empty());
    }
}

TEST(Speech, TheFocusRingSaysItsItemAndSAndRRepeatCuttingShortWhatPlays) {
    SpeakingTable h;
    std::vector<std::string> heard;
    h.player().When(0, [](const WaitInfo&) { return PlayerAction::Keys({kKeyTab, kKeyTab, 's', 'r', kKeyReturn}); });
    ASSERT_TRUE(h.RunScript([](Board& s) {
        s.SetSpokenScoreboard("貴方 100点、胴前は銀次");
        OneAnswerPrompt(s);
        EXPECT_EQ(s.WaitChoice(kBlinkKind, 0), kButtonB);
    }));
    const std::string prompt = "もう一枚いりますか A, こい(もう一枚); B, シモ(いらない)";
    EXPECT_EQ(h.speech->Events(),
              (std::vector<std::string>{prompt, kCancel, "A, こい(もう一枚)", kCancel, "B, シモ(いらない)", kCancel,
                                        "貴方 100点、胴前は銀次", kCancel, prompt}));
}

TEST(Speech, TheHintAskedForIsReadAtOnceAsItsBoxShowsIt) {
    SpeakingTable h;
    const HintTable table{{{kButtonA, "こい", 0.5, 0.1, 0.4, 2.0}, {kButtonB, "シモ", 0.3, 0.1, 0.6, -3.0}}, kButtonA};
    h.player().When(0, [](const WaitInfo&) { return PlayerAction::Keys({'h', 'a'}); });
    ASSERT_TRUE(h.RunScript([&](Board& s) {
        OneAnswerPrompt(s);
        s.OfferHint([&] { return table; });
        EXPECT_EQ(s.WaitChoice(kBlinkKind, 0), kButtonA);
    }));
    const std::vector<std::string> events = h.speech->Events();
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[1], kCancel);
    EXPECT_EQ(events[2], SpokenText(JoinedLines(HintLines(table))));
    EXPECT_NE(events[2].find("こい"), std::string::npos);
}

TEST(Speech, TheTitleSaysItsChoicesAndTheConfirmation) {
    struct Case {
        Language language;
        std::vector<std::string> lines;
    } cases[] = {
        {Language::Japanese,
         {"どうぞ御選び下さい、 お相手致しましょう。 1, きんご; 2, おいちょかぶ; 3, 指込",
          "指込 を始めますが、 良ろしいですか。 A, 真; B, 為"}},
        {Language::English, {}},
    };
    for (const Case& c : cases) {
        ScopedEdition edition(c.language, c.language == Language::English ? &EnglishCatalogue() : nullptr);
        struct TitleOnly : TitleSetup {
            using TitleSetup::Title;
        } title;
        SpeakingTable h;
        h.player().Click(kTitleMenuKind, 3).Click(kAllBlinkButtons, kButtonB);
        h.Start(title.Title());
        ASSERT_TRUE(h.RunUntilWaits(3));
        std::vector<std::string> lines = h.speech->LinesFrom(0);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[2], lines[0]);  // B goes back to the invitation
        if (!c.lines.empty()) {
            EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 2), c.lines);
        } else {
            for (const char* word : {"Kingo", "Oicho-Kabu", "Sashikomi", "1, ", "A, Yes; B, No"})
                EXPECT_NE((lines[0] + lines[1]).find(word), std::string::npos) << word;
        }
    }
}

// --- whole matches by ear ---------------------------------------------------------

// The keys a prompt names: "question K, label; K, label; ...".
std::vector<char> KeysNamedIn(const std::string& prompt) {
    std::vector<char> keys;
    const std::size_t firstEnd = prompt.find("; ");
    const std::string first = prompt.substr(0, firstEnd);
    static const std::regex firstKey("(^| )([A-D1-9]), |^([A-D1-9])$");
    char key = 0;
    for (auto it = std::sregex_iterator(first.begin(), first.end(), firstKey); it != std::sregex_iterator(); ++it)
        key = (*it)[2].matched ? (*it)[2].str()[0] : (*it)[3].str()[0];
    if (key) keys.push_back(key);
    for (std::size_t at = firstEnd; at != std::string::npos; at = prompt.find("; ", at + 2)) {
        const std::string rest = prompt.substr(at + 2);
        static const std::regex answer("^([A-D1-9])(, |;|$)");
        std::smatch m;
        if (std::regex_search(rest, m, answer)) keys.push_back(m[1].str()[0]);
    }
    return keys;
}

TEST(Speech, APromptsKeysAreReadBackFromItsWords) {
    EXPECT_EQ(KeysNamedIn("A, 次へ"), (std::vector<char>{'A'}));
    EXPECT_EQ(KeysNamedIn("On any card, place your stake 1, card 1: 5; 2, card 2: 8"), (std::vector<char>{'1', '2'}));
    EXPECT_EQ(KeysNamedIn("1, one more unit on card 3; A, Done"), (std::vector<char>{'1', 'A'}));
}

// The human's cards as the table shows them face up.
std::vector<int> HumanHand(const GameScript* script) {
    const auto* game = dynamic_cast<const CardGameScript*>(script);
    if (!game) return {};
    const bool deals = game->State().HumanDeals();
    if (const auto* oicho = dynamic_cast<const OichoKabuScript*>(script)) {
        const OichoKabuDeal& d = oicho->Deal();
        if (deals) return {d.DealerHand().begin(), d.DealerHand().end()};
        const int box = d.boxOf[kHuman];
        if (box < 0) return {};
        const int shown = std::min(d.thirdCard[kHuman] ? 3 : 2, d.boxCount[box]);
        return {d.boxes[box].begin(), d.boxes[box].begin() + shown};
    }
    const auto* seated = dynamic_cast<const SeatedGameScript*>(script);
    const KingoSeats& seats = seated->Seats();
    if (deals) return {seats.DealerHand().begin(), seats.DealerHand().end()};
    const int seat = seats.seatOf[kHuman];
    if (seat < 0) return {};
    return {seats.Hand(seat).begin(), seats.Hand(seat).end()};
}

bool IsSettlementHeadline(const BoardHarness::TextCall& t) {
    return t.x == 477 && t.y == 165 && t.colour == kGold && t.text != Tr(kDealerChangeText[0]);
}

// Plays by ear: at each wait it hears what was said since the last one,
// and answers the last prompt heard with one of the keys it named; a wait
// with no prompt heard is let be. Checks on the way that every wait of the
// human without a limit came with its question and each live answer's key,
// that every text of the side panel at a prompt was said, and that at each
// settlement that concerns the human its cards were named with their total.
class EarPlayer {
public:
    EarPlayer(BoardHarness& h, RecordingSpeech& speech, unsigned seed, int game)
        : h_(h), speech_(speech), rng_(seed), kingo_(game == 2) {}

    PlayerAction operator()(const WaitInfo& w) {
        const std::vector<std::string> events = speech_.Events();
        const std::string prompt = h_.board().Speech().LastPrompt();
        const bool fresh = events.size() > seen_ && events.back() == prompt;
        std::string heard;
        for (std::size_t i = seen_; i < events.size(); ++i) {
            if (events[i] != RecordingSpeech::kCancelled) heard += events[i] + "\n";
            for (int d = 0; d < kDealsPerMatch; ++d)
                if (events[i].starts_with(SpokenText(DealTitle(d)))) deal_start_ = i;
        }
        const auto& texts = h_.Texts();
        if (fresh) {
            ++prompts_;
            open_ = KeysNamedIn(prompt);
            const std::vector<FocusStop> stops = StopsOf(w);
            for (std::size_t i = 0; i < stops.size(); ++i) {
                const char key = KeyOfStop(stops, i);
                if (!key) continue;
                const char upper = key >= 'a' ? static_cast<char>(key - 'a' + 'A') : key;
                EXPECT_NE(std::find(open_.begin(), open_.end(), upper), open_.end()) << prompt << "\nheard:\n" << heard;
            }
            // A settlement notice drawn since the last wait: every line of it heard.
            std::size_t notice = texts.size();
            for (std::size_t i = texts_seen_; i < texts.size(); ++i)
                if (IsSettlementHeadline(texts[i])) notice = i;
            for (std::size_t i = notice; i < texts.size(); ++i) {
                const std::string said = SpokenText(texts[i].text);
                if (texts[i].x == 477 && !said.empty()) {
                    EXPECT_NE(heard.find(said), std::string::npos) << said << "\n" << heard;
                }
            }
            if (notice < texts.size()) {
                ++settlements_;
                CheckHumanCardsNamed(events);
            }
        } else if (w.timeoutMs == 0 && open_.empty()) {
            ADD_FAILURE() << "a wait of the human without a question; heard:\n" << heard;
        }
        seen_ = events.size();
        texts_seen_ = texts.size();
        if (open_.empty()) return PlayerAction::None();
        const char key = open_[std::uniform_int_distribution<std::size_t>(0, open_.size() - 1)(rng_)];
        open_.clear();
        ++answers_;
        return PlayerAction::Keys({key >= 'A' && key <= 'D' ? key - 'A' + 'a' : key});
    }

    int Prompts() const { return prompts_; }
    int Answers() const { return answers_; }
    int HandsChecked() const { return hands_checked_; }
    int Settlements() const { return settlements_; }
    // The game played (set as it is made).
    const GameScript* script_ = nullptr;

private:
    void CheckHumanCardsNamed(const std::vector<std::string>& events) {
        const std::vector<int> hand = HumanHand(script_);
        if (hand.empty()) return;
        const int total = kingo_ ? HandTotal(hand) : HandLastDigit(hand);
        const std::string line = HumanCardsLine(hand, total);
        bool said = false;
        for (std::size_t i = deal_start_; i < events.size(); ++i) said |= events[i] == line;
        EXPECT_TRUE(said) << line;
        ++hands_checked_;
    }

    BoardHarness& h_;
    RecordingSpeech& speech_;
    std::mt19937 rng_;
    bool kingo_;
    std::size_t seen_ = 0, texts_seen_ = 0, deal_start_ = 0;
    std::vector<char> open_;
    int prompts_ = 0, answers_ = 0, hands_checked_ = 0, settlements_ = 0;
};

std::vector<int> g_ranked;
void NoteRanking(BoardCommands&, int, int, int, int game) { g_ranked.push_back(game); }

class MatchesByEar : public ::testing::TestWithParam<std::tuple<int, Language>>, protected TitleSetup {};

TEST_P(MatchesByEar, APlayerWhoOnlyHearsAndPressesKeysPlaysAWholeMatch) {
    const auto [game, language] = GetParam();
    ScopedEdition edition(language, language == Language::English ? &EnglishCatalogue() : nullptr);
    RegisterAllGames();
    g_ranked.clear();
    for (std::uint32_t seed : {3u, 29u}) {
        SCOPED_TRACE(seed);
        g_ranked.clear();
        SpeakingTable h({.seed = seed, .ranking = &NoteRanking});
        EarPlayer ear(h, *h.speech, seed, game);
        h.player().SetPolicy([&ear](const WaitInfo& w) { return ear(w); });
        h.Start([&, make = games_.Find(game)](BoardCommands& commands) {
            std::unique_ptr<GameScript> script = make(commands);
            ear.script_ = script.get();
            return script;
        });
        ASSERT_TRUE(h.RunToEnd(12 * 3'600'000));
        EXPECT_EQ(g_ranked, (std::vector<int>{game}));
        EXPECT_GT(ear.Prompts(), 12);
        EXPECT_GT(ear.Settlements(), 3);
        EXPECT_GT(ear.HandsChecked(), 0);
        const std::vector<std::string> lines = h.speech->LinesFrom(0);
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(lines.back().starts_with(SpokenText(kMatchOverText))) << lines.back();
    }
}

INSTANTIATE_TEST_SUITE_P(EachGameAndEdition, MatchesByEar,
                         ::testing::Combine(::testing::Values(1, 2, 3),
                                            ::testing::Values(Language::Japanese, Language::English)));

}  // namespace
