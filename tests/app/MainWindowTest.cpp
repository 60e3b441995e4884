// The main window on the headless platform and the virtual clock, with an
// idle script on GameThread and recorded sounds: geometry, caption, system
// menu, the start-up timer and the welcome dialog, the caption buttons, the
// tooltip through the real mouse path, and the close sequence whichever way
// the window is closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <fstream>
#include <functional>
#include <thread>

#include "app/AboutDialog.h"
#include "app/GameClientDlg.h"
#include "app/StartupSettings.h"
#include "app/StatisticsDialog.h"
#include "app/WelcomeDialog.h"
#include "script/GameScript.h"
#include "board/testing/RecordingSounds.h"
#include "board/testing/RecordingSpeech.h"
#include "games/CardGameScript.h"
#include "games/TitleScript.h"
#include "platform/Headless.h"
#include "platform/PopupMenu.h"
#include "res/EmbeddedResources.h"
#include "sound/SoundDevice.h"
#include "util/Clock.h"
#include "util/FileUtil.h"

namespace tsukimado {
namespace {

using testing::RecordingSounds;
using testing::SoundEvent;

// Waits for the end of the thread without touching the clock.
class IdleScript : public GameScript {
public:
    using GameScript::GameScript;
    // The loop has no exit of its own: the thread can end only through AbortCheck, so every turn
    // must call it. The sleep is in real time, which keeps the thread from spinning and leaves the
    // virtual clock to the test.
    void Run() override {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Commands().AbortCheck();
        }
    }
};

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SetCurrentClock(&clock);
        RegisterEmbeddedResources();
        ASSERT_TRUE(InitPlatform({PlatformBackend::Headless, 1}));
        char pattern[] = "/tmp/tsukimado-app-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        MakeDialog();
    }
    // A fresh main window, created (not yet run).
    void MakeDialog(std::optional<std::uint32_t> seed = std::nullopt,
                    std::function<std::unique_ptr<GameScript>(BoardCommands&)> script = {}) {
        GameClientConfig config;
        config.settings = dir;
        config.scores = dir;
        config.soundDevice = false;
        config.seed = seed;
        if (!script) script = [](BoardCommands& board) { return std::make_unique<IdleScript>(board); };
        config.speech = speech_flag;
        config.openSpeech = open_speech;
        config.board = [this, script] {
            BoardConfig b;
            auto recording = std::make_unique<RecordingSounds>();
            sounds = recording.get();
            b.sounds = std::move(recording);
            b.script = script;
            return b;
        };
        dlg = std::make_unique<CGameClientDlg>(std::move(config));
        ASSERT_TRUE(dlg->Create());
    }
    void TearDown() override {
        dlg.reset();
        ShutdownPlatform();
        SetCurrentClock(nullptr);
        std::remove(StartupFilePath(dir).c_str());
        std::remove(StatisticsFilePath(dir).c_str());
        rmdir(dir.c_str());
    }
    // Runs the window modally; body runs inside its loop, then the window
    // is closed unless body closed it.
    int Run(const std::function<void()>& body) {
        dlg->PostTask([&] {
            Pump();
            body();
            if (!dlg->Closing()) dlg->Post(WM_CLOSE);
        });
        return dlg->DoModal();
    }
    static void Pump() {
        for (int i = 0; i < 20 && PumpEvents(0); ++i) {
        }
    }
    void Advance(int ms) {
        clock.Advance(ms);
        Pump();
    }
    // Queues task behind what is queued now: it runs inside a dialog that
    // the queued messages open.
    void Then(std::function<void()> task) { dlg->PostTask(std::move(task)); }
    void ExpectClosedInOrder() {
        EXPECT_FALSE(dlg->IsVisible());
        EXPECT_FALSE(dlg->Guide().IsCreated());
        EXPECT_FALSE(dlg->Tooltip().IsCreated());
        EXPECT_EQ(dlg->GetBoard().Thread(), nullptr) << "GameThread ended";
        EXPECT_FALSE(dlg->GetBoard().IsActive());
        ASSERT_NE(sounds, nullptr);
        EXPECT_FALSE(sounds->IsLoaded());
    }
    std::atomic<bool>& NewYearPicturePending() { return dlg->NewYearPicturePending(); }
    void WriteStartup(const std::string& text) { std::ofstream(StartupFilePath(dir)) << text; }

    VirtualClock clock;
    bool speech_flag = false;  // --speech
    std::function<std::unique_ptr<SpeechSink>(std::string*)> open_speech;
    std::string dir;
    std::unique_ptr<CGameClientDlg> dlg;
    RecordingSounds* sounds = nullptr;
};

TEST_F(MainWindow, SizeCaptionAndPlayArea) {
    Run([&] {
        // The play area is 640 by 400. With 2 pixels of frame on each side the width is 644; with
        // 24 above and 2 below the height is 426.
        EXPECT_EQ(dlg->ClientRect(), (Rect{0, 0, 644, 426}));
        EXPECT_EQ(dlg->PlayArea().RectInParent(), (Rect{2, 24, 642, 424}));
        EXPECT_TRUE(dlg->PlayArea().IsVisible());
        EXPECT_EQ(dlg->CaptionText(), "月窓（雅楽堂選集）version 10.0");
        EXPECT_TRUE(dlg->GetBoard().IsActive());
        EXPECT_NE(dlg->GetBoard().Thread(), nullptr);
        EXPECT_TRUE(sounds->IsLoaded());
        EXPECT_FALSE(dlg->Guide().IsVisible());
        // The frame shows 2 pixels around the play area; the bar above it.
        EXPECT_EQ(dlg->FrontBufferPixel(1, 200), Rgb(128, 128, 128));
        // Right and bottom edges are exclusive: the play area's last column is 641 and its last
        // row 423, so x = 642 and y = 425 are already frame.
        EXPECT_EQ(dlg->FrontBufferPixel(642, 200), Rgb(128, 128, 128));
        EXPECT_EQ(dlg->FrontBufferPixel(320, 425), Rgb(128, 128, 128));
        EXPECT_EQ(dlg->FrontBufferPixel(400, 12), Rgb(0, 0, 0));
        const auto& tools = dlg->Tooltip().Tools();
        // The entries below are reached by index, so a wrong count has to stop the test here.
        ASSERT_EQ(tools.size(), 3u);
        EXPECT_EQ(tools[0].text, "閉じる");
        EXPECT_EQ(tools[0].id, 100);
        EXPECT_EQ(tools[0].rect, dlg->Layout().close);
        EXPECT_EQ(tools[1].text, "最小化");
        EXPECT_EQ(tools[1].rect, dlg->Layout().minimise);
        EXPECT_EQ(tools[2].text, "ヘルプ");
        EXPECT_EQ(tools[2].id, 102);
    });
    ExpectClosedInOrder();
}

TEST_F(MainWindow, SystemMenuEndsWithTheWelcomeAndVersionItems) {
    Run([&] {
        const auto& items = dlg->SystemMenu().Items();
        // n - 3 is unsigned and would wrap round on a shorter menu.
        ASSERT_GE(items.size(), 3u);
        // Counting from the end leaves open which standard items come before these.
        const auto n = items.size();
        EXPECT_TRUE(items[n - 3].separator);
        EXPECT_EQ(items[n - 2].text, "ようこそ月窓（雅楽堂選集）へ(&W)...");
        // The commands are multiples of 16, as the low four bits of a WM_SYSCOMMAND value are
        // masked off before it is compared.
        EXPECT_EQ(items[n - 2].command, 32);
        EXPECT_EQ(items[n - 1].text, "月窓（雅楽堂選集）のﾊﾞｰｼﾞｮﾝ情報(&A)...");
        EXPECT_EQ(items[n - 1].command, 16);
    });
}

TEST_F(MainWindow, DeactivationGreysTheBarAndFrame) {
    Run([&] {
        headless::Activate(*dlg, false);
        Pump();
        EXPECT_FALSE(dlg->CaptionActive());
        // This grey is the frame's colour in the active window, so bar and frame are both read to
        // tell the two states apart.
        EXPECT_EQ(dlg->FrontBufferPixel(400, 12), Rgb(128, 128, 128));
        EXPECT_EQ(dlg->FrontBufferPixel(1, 200), Rgb(170, 170, 170));
        headless::Activate(*dlg, true);
        Pump();
        EXPECT_EQ(dlg->FrontBufferPixel(400, 12), Rgb(0, 0, 0));
        EXPECT_EQ(dlg->FrontBufferPixel(1, 200), Rgb(128, 128, 128));
    });
}

TEST_F(MainWindow, WelcomeOpensByItselfAboutASecondAfterStart) {
    // Both start as the opposite of what is expected, so a task that never ran fails the test.
    bool shown = false, ticked = true;
    Run([&] {
        // One millisecond short of the timer's second.
        Advance(999);
        EXPECT_EQ(dlg->OpenDialog(), nullptr);
        // Advance would not do here: its Pump would open the dialog and stay inside it with
        // nothing queued to end it. A single round leaves the welcome command waiting, the task is
        // queued behind it, and the Pump below opens the dialog, whose own loop then runs the
        // task.
        clock.Advance(1);
        PumpEvents(0);  // the timer posts the welcome command
        Then([&] {
            auto* welcome = dynamic_cast<CWelcomeDlg*>(dlg->OpenDialog());
            ASSERT_NE(welcome, nullptr);
            shown = welcome->IsVisible();
            ticked = welcome->CheckBox().GetCheck();
            EXPECT_FALSE(dlg->IsEnabled()) << "modal over the main window";
            // Without this the Pump that opened the dialog would not return.
            welcome->EndDialog(IDOK);
        });
        Pump();
        // Reaching this line means the dialog's loop has ended.
        EXPECT_EQ(dlg->OpenDialog(), nullptr);
        Advance(3000);  // once only
        EXPECT_EQ(dlg->OpenDialog(), nullptr);
    });
    EXPECT_TRUE(shown);
    EXPECT_FALSE(ticked);
}

TEST_F(MainWindow, TheStartsWelcomeOpensWhenTheAboutBoxOpenAtThatMomentCloses) {
    bool aboutFirst = false, welcomeAfter = false, automatic = false;
    int looks = 0;
    // Looks again behind whatever is queued until the welcome dialog is open.
    std::function<void()> lookForWelcome = [&] {
        auto* welcome = dynamic_cast<CWelcomeDlg*>(dlg->OpenDialog());
        // The limit turns a welcome that never comes into a failed expectation instead of an
        // endless chain of tasks.
        if (!welcome && ++looks < 10) return Then(lookForWelcome);
        welcomeAfter = welcome && welcome->IsVisible();
        // Tells the welcome opened by the timer from one the player chose in the menu.
        automatic = welcome && welcome->OpenedByPlayer() == 0;
        if (welcome) welcome->EndDialog(IDOK);
    };
    Run([&] {
        dlg->Post(WM_SYSCOMMAND, 16, 0);
        // Runs inside the About box's loop, since the command ahead of it in the queue opens the
        // box.
        Then([&] {
            aboutFirst = dynamic_cast<CAboutDlg*>(dlg->OpenDialog()) != nullptr;
            clock.Advance(1000);
            PumpEvents(0);  // the timer posts the welcome command while the About box is open
            Pump();
            // The welcome command has been handled by now, yet the About box is still the open
            // dialog: the welcome is held back, not stacked on top.
            EXPECT_NE(dynamic_cast<CAboutDlg*>(dlg->OpenDialog()), nullptr);
            dlg->OpenDialog()->EndDialog(IDOK);
            // The box's loop is still on the stack here, so the welcome cannot be open yet; the
            // look has to be queued.
            Then(lookForWelcome);
        });
        Pump();
        Advance(3000);  // once only
        EXPECT_EQ(dlg->OpenDialog(), nullptr);
    });
    EXPECT_TRUE(aboutFirst);
    EXPECT_TRUE(welcomeAfter);
    EXPECT_TRUE(automatic);
}

// The title clears the flag at once on an ordinary day and when the New
// Year picture has gone (5 s) in the first week of January: the welcome
// dialog opens at the start timer's first tick after that.
TEST_F(MainWindow, WelcomeWaitsForTheNewYearPicture) {
    struct Case {
        int pictureGoneMs;  // -1: no picture
        int opensMs;
    };
    for (const Case c : {Case{-1, 1000}, Case{5000, 6000}, Case{2500, 3000}}) {
        SCOPED_TRACE(c.pictureGoneMs);
        const std::int64_t start = clock.NowMs();
        dlg.reset();
        MakeDialog();
        NewYearPicturePending().store(c.pictureGoneMs >= 0);
        std::int64_t openedAt = -1;
        Run([&] {
            for (int ms = 100; ms <= 8000 && openedAt < 0; ms += 100) {
                if (ms - 100 == c.pictureGoneMs) NewYearPicturePending().store(false);
                clock.Advance(100);
                PumpEvents(0);
                Then([&] {
                    if (!dlg->OpenDialog()) return;
                    openedAt = clock.NowMs() - start;
                    dlg->OpenDialog()->EndDialog(IDOK);
                });
                Pump();
            }
        });
        EXPECT_EQ(openedAt, c.opensMs);
    }
}

TEST_F(MainWindow, NoWelcomeKeepsItClosedAtStartButThePlayerCanOpenItTicked) {
    // Written after the window was created, so the setting has to be read later than that.
    WriteStartup("[Startup]\nmode NoWelcome set\n");
    // Each starts as the opposite of its expected value, so a skipped task shows up.
    bool shownAtStart = true, shownByPlayer = false, ticked = false, fileAfterClear = true;
    Run([&] {
        clock.Advance(1000);
        PumpEvents(0);
        // This task runs whether or not a dialog has opened, so it can record that none did.
        Then([&] { shownAtStart = dlg->OpenDialog() != nullptr; });
        Pump();

        dlg->Post(WM_SYSCOMMAND, 32, 0);
        Then([&] {
            auto* welcome = dynamic_cast<CWelcomeDlg*>(dlg->OpenDialog());
            ASSERT_NE(welcome, nullptr);
            shownByPlayer = welcome->IsVisible();
            // The file still holds the word, so the box opens ticked.
            ticked = welcome->CheckBox().GetCheck();
            // Clearing the box deletes the file at once.
            headless::Click(welcome->CheckBox(), {4, 8});
            Pump();
            // Has to be read before the next click, which writes the file again.
            fileAfterClear = FileExists(StartupFilePath(dir));
            EXPECT_EQ(welcome->CheckState(), 0);
            // Ticking writes it at once.
            headless::Click(welcome->CheckBox(), {4, 8});
            Pump();
            EXPECT_TRUE(StartupSaysNoWelcome(StartupFilePath(dir)));
            // Ends the dialog the way a player would, and lets the outer Pump return.
            headless::Click(welcome->CloseButton(), {10, 10});
            Pump();
        });
        Pump();
    });
    EXPECT_FALSE(shownAtStart);
    EXPECT_TRUE(shownByPlayer);
    EXPECT_TRUE(ticked);
    EXPECT_FALSE(fileAfterClear);
}

TEST_F(MainWindow, AboutBoxShowsTheVersionAndTheNoticeOfTheTitleAndThePanel) {
    std::string version, copyright;
    Run([&] {
        // 16 | 7 is 23; with the low four bits cleared it is 16 again, the About item.
        dlg->Post(WM_SYSCOMMAND, 16 | 0x7, 0);  // the low four bits are not the command
        Then([&] {
            auto* about = dynamic_cast<CAboutDlg*>(dlg->OpenDialog());
            ASSERT_NE(about, nullptr);
            EXPECT_TRUE(about->IsVisible());
            EXPECT_EQ(about->Title(), "月窓（雅楽堂選集）のﾊﾞｰｼﾞｮﾝ情報");
            // The texts are copied out because the box is gone by the time they are compared.
            version = about->VersionText().GetWindowText();
            copyright = about->CopyrightText().GetWindowText();
            EXPECT_TRUE(about->Link().IsLink());
            EXPECT_EQ(about->Link().TextColour(), Rgb(0, 0, 255));
            EXPECT_EQ(about->Link().BackgroundColour(), CLR_INVALID);
            // Escape ends this dialog, unlike the main window, where it does nothing.
            headless::Key(*about, kKeyEscape);
            Pump();
        });
        Pump();
        EXPECT_EQ(dlg->OpenDialog(), nullptr);
    });
    EXPECT_EQ(version, "雅楽堂選集\n   月窓 Version 10.0");
    // One wording and year wherever a notice is shown.
    EXPECT_EQ(copyright, "Copyright (C) 2026 雅楽堂");
    EXPECT_EQ(title_text::kCopyright, "［　" + copyright + "　］");
    EXPECT_EQ(kCopyrightLine, copyright);
}

TEST_F(MainWindow, AboutBoxShowsTheSeedInUse) {
    // One run without a seed and one with the largest 32-bit value, which would be shown as -1 if
    // it passed through a signed int on the way.
    for (std::optional<std::uint32_t> seed : {std::optional<std::uint32_t>(), std::optional<std::uint32_t>(4294967295u)}) {
        // SetUp has already made a window. It is destroyed first, so that two never exist at once.
        dlg.reset();
        MakeDialog(seed);
        std::string text;
        Run([&] {
            // Without a given seed the value is not known beforehand; the text is then compared
            // with whatever the board reports.
            if (seed) {
                EXPECT_EQ(dlg->GetBoard().Seed(), *seed);
            }
            dlg->Post(WM_SYSCOMMAND, 16, 0);
            Then([&] {
                auto* about = dynamic_cast<CAboutDlg*>(dlg->OpenDialog());
                ASSERT_NE(about, nullptr);
                text = about->SeedText().GetWindowText();
                headless::Key(*about, kKeyEscape);
                Pump();
            });
            Pump();
        });
        // The board still knows its seed after the window has closed.
        EXPECT_EQ(text, "乱数の種 " + std::to_string(dlg->GetBoard().Seed()));
    }
}

TEST_F(MainWindow, TheStatisticsWindowShowsTheFileAndResetsItOnlyWhenTheAnswerIsYes) {
    Statistics saved;
    CountMatch(saved, {.game = 1, .won = true, .finalPoints = 260, .dealsWonAsPlayer = 3});
    CountMatch(saved, {.game = 3, .won = false, .bankrupt = true, .finalPoints = -20});
    ASSERT_TRUE(WriteStatistics(StatisticsFilePath(dir), saved));
    // Rows 0 (played), 3 (bankrupt), 4 (best) and 7 (deals won staking) of
    // the three games, before and after the reset's question, each time.
    std::vector<std::string> shown;
    auto note = [&](CStatisticsDlg& stats) {
        std::string line;
        for (int row : {0, 3, 4, 7})
            for (int game = 1; game <= 3; ++game) line += stats.Value(row, game).GetWindowText() + " ";
        shown.push_back(line);
    };
    Run([&] {
        const auto& items = dlg->SystemMenu().Items();
        EXPECT_EQ(std::count_if(items.begin(), items.end(),
                                [](const MenuItem& i) { return i.command == kStatisticsCommand; }),
                  1);
        for (bool yes : {false, true}) {
            if (yes)
                headless::Key(*dlg, kKeyF2);
            else
                dlg->Post(WM_SYSCOMMAND, kStatisticsCommand, 0);
            Then([&, yes] {
                auto* stats = dynamic_cast<CStatisticsDlg*>(dlg->OpenDialog());
                ASSERT_NE(stats, nullptr);
                note(*stats);
                // Answered inside the question's own loop, once it runs.
                std::function<void()> answer = [&answer, stats, yes] {
                    CResetStatisticsDlg* question = stats->Question();
                    if (!question) return stats->PostTask(answer);
                    headless::Click(yes ? question->ResetButton() : question->KeepButton(), {10, 10});
                    Pump();
                };
                stats->PostTask(answer);
                headless::Click(stats->ResetButton(), {10, 10});
                Pump();
                EXPECT_EQ(stats->Question(), nullptr);
                note(*stats);
                headless::Key(*stats, kKeyEscape);
                Pump();
            });
            Pump();
            EXPECT_EQ(dlg->OpenDialog(), nullptr);
        }
    });
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "1 0 1 0 0 1 260文 — -20貫 3 0 0 ",
                         "1 0 1 0 0 1 260文 — -20貫 3 0 0 ",
                         "1 0 1 0 0 1 260文 — -20貫 3 0 0 ",
                         "0 0 0 0 0 0 — — — 0 0 0 ",
                     }));
    EXPECT_EQ(ReadStatistics(StatisticsFilePath(dir)), Statistics{});
}

TEST_F(MainWindow, ThePaceItemsTickOneOfTwoAndKeepTheirWord) {
    WriteStartup("NoSound");
    std::vector<std::string> files;
    std::vector<std::pair<bool, bool>> ticks;  // normal, fast
    std::vector<bool> fast;
    auto note = [&] {
        auto bytes = ReadWholeFile(StartupFilePath(dir));
        files.push_back(bytes ? std::string(bytes->begin(), bytes->end()) : "(none)");
        std::pair<bool, bool> tick;
        for (const MenuItem& item : dlg->SystemMenu().Items()) {
            if (item.command == kNormalPaceCommand) tick.first = item.checked;
            if (item.command == kFastPaceCommand) tick.second = item.checked;
        }
        ticks.push_back(tick);
        fast.push_back(dlg->GetBoard().FastPace());
    };
    Run([&] {
        const auto& items = dlg->SystemMenu().Items();
        for (const char* text : {"普通の速さ", "速く進める"})
            EXPECT_EQ(std::count_if(items.begin(), items.end(), [&](const MenuItem& i) { return i.text == text; }), 1)
                << text;
        note();
        for (int command : {kFastPaceCommand, kFastPaceCommand, kNormalPaceCommand}) {
            dlg->Post(WM_SYSCOMMAND, command, 0);
            Pump();
            note();
        }
    });
    EXPECT_EQ(files, (std::vector<std::string>{"NoSound", "NoSound\nFastPace", "NoSound\nFastPace", "NoSound"}));
    EXPECT_EQ(ticks, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}, {false, true}, {true, false}}));
    EXPECT_EQ(fast, (std::vector<bool>{false, true, true, false}));
    SetSoundSilenced(SoundSilence::SwitchedOff, false);

    // Kept for the next start, which begins at the fast pace.
    WriteStartup("FastPace");
    dlg.reset();
    MakeDialog();
    ticks.clear();
    fast.clear();
    Run(note);
    EXPECT_EQ(ticks, (std::vector<std::pair<bool, bool>>{{false, true}}));
    EXPECT_EQ(fast, (std::vector<bool>{true}));
}

TEST_F(MainWindow, TheSoundItemSwitchesEverySoundAndKeepsItsWord) {
    WriteStartup("NoWelcome");
    std::vector<std::string> files;
    std::vector<bool> checks, silenced;
    // Takes one sample of the three places the setting shows: the file, the menu's tick and the
    // sound state. A missing sound item would leave checks shorter than expected.
    auto note = [&] {
        auto bytes = ReadWholeFile(StartupFilePath(dir));
        // A missing file is told apart from an empty one.
        files.push_back(bytes ? std::string(bytes->begin(), bytes->end()) : "(none)");
        for (const MenuItem& item : dlg->SystemMenu().Items())
            if (item.command == kSoundCommand) checks.push_back(item.checked);
        silenced.push_back(SoundSilenced());
    };
    Run([&] {
        const auto& items = dlg->SystemMenu().Items();
        // Text and command must belong to the same item, and it must be there exactly once.
        EXPECT_EQ(std::count_if(items.begin(), items.end(),
                                [](const MenuItem& i) { return i.text == "効果音を鳴らさない" && i.command == 48; }),
                  1);
        note();
        dlg->Post(WM_SYSCOMMAND, kSoundCommand, 0);
        Pump();
        note();
        dlg->Post(WM_SYSCOMMAND, kSoundCommand, 0);
        Pump();
        note();
    });
    // Switching on adds the second word on its own line; switching off takes it away and leaves
    // the first word as it was.
    EXPECT_EQ(files, (std::vector<std::string>{"NoWelcome", "NoWelcome\nNoSound", "NoWelcome"}));
    EXPECT_EQ(checks, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(silenced, (std::vector<bool>{false, true, false}));

    // Kept for the next start, which begins silent with the item ticked.
    WriteStartup("NoSound");
    // This time the file is written before the window is created, as at a real start.
    dlg.reset();
    MakeDialog();
    files.clear();
    checks.clear();
    silenced.clear();
    // The window is only started here, so the sample shows what came from the file.
    Run(note);
    EXPECT_EQ(checks, (std::vector<bool>{true}));
    EXPECT_EQ(silenced, (std::vector<bool>{true}));
    // The silence is kept outside the window and would carry over into the tests that follow.
    SetSoundSilenced(SoundSilence::SwitchedOff, false);
}

TEST_F(MainWindow, TheSpeakItemSwitchesSpeechKeepsItsWordAndOnlySpeechAskedForSaysThatThereIsNoService) {
    struct Case {
        const char* startup;
        bool flag, service;
        bool tickedAtStart;
        const char* told;  // standard error
        std::vector<std::string> files;  // after each of two clicks on the item
    } cases[] = {
        {"NoWelcome", false, true, false, "", {"NoWelcome\nSpeech", "NoWelcome"}},
        {"NoWelcome", true, false, true, "tsukimado: no speech: no socket\n", {"NoWelcome", "NoWelcome\nSpeech"}},
        {"NoWelcome\nSpeech", false, false, true, "", {"NoWelcome", "NoWelcome\nSpeech"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startup + std::string(c.flag ? " --speech" : ""));
        WriteStartup(c.startup);
        int opened = 0;
        speech_flag = c.flag;
        open_speech = [&](std::string* why) -> std::unique_ptr<SpeechSink> {
            ++opened;
            if (c.service) return std::make_unique<testing::RecordingSpeech>();
            *why = "no socket";
            return nullptr;
        };
        ::testing::internal::CaptureStderr();
        dlg.reset();
        MakeDialog();
        std::vector<bool> checks;
        std::vector<std::string> files;
        Run([&] {
            auto ticked = [&] {
                for (const MenuItem& item : dlg->SystemMenu().Items())
                    if (item.command == kSpeechCommand) return item.checked;
                return false;
            };
            const auto& items = dlg->SystemMenu().Items();
            EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const MenuItem& i) { return i.text == "読み上げ"; }), 1);
            checks.push_back(ticked());
            EXPECT_EQ(dlg->GetBoard().Speech().Enabled(), ticked());
            for (int click = 0; click < 2; ++click) {
                dlg->Post(WM_SYSCOMMAND, kSpeechCommand, 0);
                Pump();
                checks.push_back(ticked());
                EXPECT_EQ(dlg->GetBoard().Speech().Enabled(), ticked());
                auto bytes = ReadWholeFile(StartupFilePath(dir));
                files.push_back(bytes ? std::string(bytes->begin(), bytes->end()) : "(none)");
            }
        });
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.told);
        EXPECT_EQ(checks, (std::vector<bool>{c.tickedAtStart, !c.tickedAtStart, c.tickedAtStart}));
        EXPECT_EQ(files, c.files);
        EXPECT_EQ(opened, 1);  // the service is tried once, when speech first goes on
    }
    speech_flag = false;
    open_speech = nullptr;
}

TEST_F(MainWindow, SoundIsSilentWhileAnotherApplicationHasTheFocus) {
    std::vector<bool> silenced;
    Run([&] {
        headless::Activate(*dlg, true);
        Pump();
        silenced.push_back(SoundSilenced());
        headless::Activate(*dlg, false);
        Pump();
        silenced.push_back(SoundSilenced());
        // The focus passing to our own guide window is no loss.
        headless::Activate(*dlg, true);
        Pump();
        // No Pump between these two, unlike the loss above: losing the focus and the guide gaining
        // it go through the same Pump.
        headless::Activate(*dlg, false);
        headless::Activate(dlg->Guide(), true);
        Pump();
        silenced.push_back(SoundSilenced());
        // The way back is a handover too, and the sound stays on after it.
        headless::Activate(dlg->Guide(), false);
        headless::Activate(*dlg, true);
        Pump();
        silenced.push_back(SoundSilenced());
    });
    EXPECT_EQ(silenced, (std::vector<bool>{false, true, false, false}));
}

TEST_F(MainWindow, F1OpensTheGuideAtTheCurrentGame) {
    Run([&] {
        // The guide takes its chapter from the board's mode at the moment the key is handled.
        dlg->GetBoard().SetGameMode(20, 0);
        headless::Key(*dlg, kKeyF1);
        Pump();
        EXPECT_TRUE(dlg->Guide().IsVisible());
        EXPECT_EQ(dlg->Guide().Chapter(), 20);
        // Escape in the main window does not close the program.
        headless::Key(*dlg, kKeyEscape);
        Pump();
        EXPECT_FALSE(dlg->Closing());
    });
}

TEST_F(MainWindow, CaptionButtons) {
    Run([&] {
        // y = 12 is the middle of the 24-pixel bar, so the buttons in this test differ by x alone.
        headless::Click(*dlg, {613, 12});  // maximise: inert
        Pump();
        EXPECT_FALSE(dlg->IsMinimized());
        EXPECT_FALSE(dlg->Guide().IsVisible());

        headless::Click(*dlg, {577, 12});  // help on the title screen
        Pump();
        EXPECT_TRUE(dlg->Guide().IsVisible());
        // The title screen's mode is 10; no SetGameMode has been called yet.
        EXPECT_EQ(dlg->Guide().Mode(), 10);
        // Hidden first, so that the next visible guide is the work of the second click.
        dlg->Guide().Hide();
        dlg->GetBoard().SetGameMode(20, 0);  // Kingo
        headless::Click(*dlg, {577, 12});
        Pump();
        EXPECT_TRUE(dlg->Guide().IsVisible());
        EXPECT_EQ(dlg->Guide().Mode(), 20);
        EXPECT_EQ(dlg->Guide().SubPage(), 0);

        headless::Click(*dlg, {597, 12});  // minimise
        Pump();
        EXPECT_TRUE(dlg->IsMinimized());
        // The window is brought back before its close button is clicked.
        dlg->Restore();
        headless::Click(*dlg, {630, 12});  // close
        Pump();
        // Checked inside the body, before Run could post a close of its own.
        EXPECT_TRUE(dlg->Closing());
    });
    ExpectClosedInOrder();
}

TEST_F(MainWindow, TheBarDragsTheWindowAndTheButtonsDoNot) {
    Run([&] {
        // The count runs on from earlier drags, so the test compares with its value at the start.
        const int before = headless::DragCount();
        // A bare part of the bar, left of the buttons.
        headless::ButtonDown(*dlg, {300, 10});
        headless::ButtonUp(*dlg, {300, 10});
        Pump();
        EXPECT_EQ(headless::DragCount(), before + 1);
        headless::ButtonDown(*dlg, {630, 12});
        headless::ButtonUp(*dlg, {700, 300});  // released elsewhere: no close
        // A press without a release: it starts no drag, and the help button acts on nothing yet.
        headless::ButtonDown(*dlg, {577, 12});
        Pump();
        EXPECT_EQ(headless::DragCount(), before + 1);
        EXPECT_FALSE(dlg->Closing());
    });
}

// The guide's close button hides it on the press; the release then lands on
// the main window's close button, which lies at the same place.
TEST_F(MainWindow, AReleaseWithoutItsPressDoesNotCloseTheProgram) {
    Run([&] {
        headless::Click(*dlg, {577, 12});  // help
        Pump();
        ASSERT_TRUE(dlg->Guide().IsVisible());
        headless::ButtonDown(dlg->Guide(), {630, 12});
        Pump();
        EXPECT_FALSE(dlg->Guide().IsVisible());
        // The main window has seen no press, so this release alone must not count as a click.
        headless::ButtonUp(*dlg, {630, 12});
        Pump();
        EXPECT_FALSE(dlg->Closing());
        headless::Click(*dlg, {630, 12});  // a whole click still closes
        Pump();
        EXPECT_TRUE(dlg->Closing());
    });
    ExpectClosedInOrder();
}

TEST_F(MainWindow, TooltipFollowsTheMouseThroughTheWindowAndThePlayArea) {
    WriteStartup("NoWelcome");  // the welcome would open at 1000 ms
    Run([&] {
        headless::MouseMove(*dlg, {630, 12});
        Pump();
        // Index 0 is the close button, the first tool in the list.
        EXPECT_EQ(dlg->Tooltip().Hovered(), 0);
        Advance(1200);
        EXPECT_TRUE(dlg->Tooltip().IsVisible());
        const Rect r = dlg->WindowRect();
        // The tip's top lies 20 pixels below the pointer, which is at y = 12 in the window.
        EXPECT_EQ(dlg->Tooltip().WindowRect().top, r.top + 12 + 20);
        // Moves over the play area reach the tooltip too.
        headless::MouseMove(dlg->PlayArea(), {100, 100});
        Pump();
        EXPECT_FALSE(dlg->Tooltip().IsVisible());
        // -1 means that no tool is under the pointer.
        EXPECT_EQ(dlg->Tooltip().Hovered(), -1);
    });
}

// Every way of closing runs the one close sequence.
class MainWindowClose : public MainWindow, public ::testing::WithParamInterface<int> {};

TEST_P(MainWindowClose, EveryWayRunsTheCloseSequence) {
    Run([&] {
        // The numbers are also the indices into the names in WayName, so the two lists must keep
        // the same order.
        switch (GetParam()) {
            case 0: headless::Key(*dlg, kKeyF4, kModAlt); break;
            case 1: headless::CloseRequest(*dlg); break;
            case 2: dlg->Post(WM_SYSCOMMAND, SC_CLOSE, 0); break;
            case 3: headless::Click(*dlg, {630, 12}); break;
        }
        Pump();
        // Must be asked inside the body: had the way under test done nothing, Run would post
        // WM_CLOSE itself and the checks after it would still pass.
        EXPECT_TRUE(dlg->Closing());
    });
    ExpectClosedInOrder();
    auto events = sounds->Events();
    ASSERT_FALSE(events.empty());
    // Unloading comes last, so no sound is played once the sounds are gone.
    EXPECT_EQ(events.back().kind, SoundEvent::Unload);
}

// gtest accepts letters, digits and underscores in these names.
std::string WayName(const ::testing::TestParamInfo<int>& info) {
    static const char* const kNames[] = {"AltF4", "WindowManager", "SystemMenu", "CloseButton"};
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Ways, MainWindowClose, ::testing::Values(0, 1, 2, 3), WayName);

// A close posted while a dialog runs over the window (how a quit request
// reaches it then) ends the dialog and runs the close sequence.
class MainWindowCloseOverDialog : public MainWindow, public ::testing::WithParamInterface<int> {};

TEST_P(MainWindowCloseOverDialog, EndsTheDialogAndRunsTheCloseSequence) {
    bool opened = false, stuck = false;
    // Two rounds after the close: a dialog still open then was left open.
    auto lookLater = [&] {
        Then([&] {
            if (CFramedDialog* open = dlg->OpenDialog()) {
                stuck = true;
                open->EndDialog(IDOK);  // so that the test goes on
            }
        });
    };
    Run([&] {
        dlg->Post(WM_SYSCOMMAND, GetParam(), 0);
        // Queued behind the menu command, so it runs inside the dialog's loop; the close is then
        // posted while that loop is still running.
        Then([&] {
            opened = dlg->OpenDialog() != nullptr;
            dlg->Post(WM_CLOSE);
            Then(lookLater);
        });
        Pump();
    });
    EXPECT_TRUE(opened);
    // The dialog has to be ended by the close itself, not by the fallback in lookLater.
    EXPECT_FALSE(stuck);
    EXPECT_TRUE(dlg->Closing());
    ExpectClosedInOrder();
}

// The parameters are the menu commands of the two dialogs.
INSTANTIATE_TEST_SUITE_P(Dialogs, MainWindowCloseOverDialog, ::testing::Values(16, 32),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 16 ? "About" : "Welcome");
                         });

TEST_F(MainWindow, ReturnAndEscapeDoNotEndTheProgram) {
    Run([&] {
        // In an ordinary modal dialog these keys stand for OK and Cancel and would end the loop,
        // and the program with it.
        headless::Key(*dlg, kKeyReturn);
        headless::Key(*dlg, kKeyEscape);
        Pump();
        EXPECT_FALSE(dlg->Closing());
        EXPECT_TRUE(dlg->IsVisible());
    });
}

}  // namespace
}  // namespace tsukimado

namespace tsukimado {
namespace {

// A script that reaches no abort point is left running at the close. Its
// Board outlives the main window: when the script goes on after the window
// has gone, it draws, blinks and waits on that Board without touching the
// window (or freed memory: ASan watches this one).
TEST_F(MainWindow, AnAbandonedScriptKeepsItsBoardAfterTheWindowHasGone) {
    // The script outlives the test: what it uses lives as long.
    static std::mutex mutex;
    static std::condition_variable cv;
    static bool release = false;
    static std::atomic<bool> drew{false};
    static std::atomic<bool> ended{false};
    struct Stuck : GameScript {
        using GameScript::GameScript;
        void Run() override {
            struct End {
                ~End() { ended = true; }
            } end;
            {
                std::unique_lock<std::mutex> lock(mutex);
                cv.wait(lock, [] { return release; });
            }
            Commands().DrawShape(0, 0, 640, 400, 8, 2);
            const BlinkButton a{270, 264, 0x8000};
            Commands().AddBlinkButtons({&a, 1});
            Commands().AddButton(10, 10, 40, 40, 3, 4);
            Commands().DrawText(20, 20, "x", 8);
            Commands().RemoveBlinkButtons(~0);
            Commands().PlaySound(6, 0);
            drew = true;
            Commands().Wait(100);  // the abort request still stands: it ends here
        }
    };
    dlg.reset();
    MakeDialog(std::nullopt, [](BoardCommands& board) { return std::make_unique<Stuck>(board); });
    Run([] {});
    EXPECT_EQ(dlg->GetBoard().Thread(), nullptr);
    EXPECT_TRUE(dlg->GetBoard().ThreadAbandoned());
    dlg.reset();
    {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    cv.notify_all();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ended && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(ended);
    EXPECT_TRUE(drew);
}

}  // namespace
}  // namespace tsukimado
