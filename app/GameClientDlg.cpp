#include "app/GameClientDlg.h"

#include <cstdio>
#include <utility>

#include "app/AboutDialog.h"
#include "app/AppIcon.h"
#include "app/AppInfo.h"
#include "app/StartupSettings.h"
#include "app/StatisticsDialog.h"
#include "app/WelcomeDialog.h"
#include "games/TitleScript.h"
#include "gfx/Screen.h"
#include "platform/PopupMenu.h"
#include "games/RankingScreen.h"
#include "platform/SpeechDispatcher.h"
#include "score/Statistics.h"
#include "sound/SoundDevice.h"
#include "util/Clock.h"
#include "util/Language.h"

namespace tsukimado {

namespace {

// 640 by 400 pixels, inside the 2-pixel frame and below the 24-pixel caption.
constexpr Rect kPlayArea{2, 24, 642, 424};
constexpr int kCloseTool = 100, kMinimiseTool = 101, kHelpTool = 102;

bool Inside(const Rect& r, Point p) { return r.Contains(p.x, p.y); }

}  // namespace

CGameClientDlg::CGameClientDlg(GameClientConfig config)
    : board_window_(board_.get()),
      rects_(ComputeCaptionLayout(kMainWidth)),
      config_(std::move(config)),
      new_year_pending_(std::make_shared<std::atomic<bool>>(!config_.board)) {}

CGameClientDlg::~CGameClientDlg() = default;

BoardConfig CGameClientDlg::TitleBoardConfig() {
    BoardConfig board;
    board.soundDirectory = config_.soundDirectory;
    board.script = [this](BoardCommands& commands) {
        return std::make_unique<TitleScript>(commands, config_.games, new_year_pending_);
    };
    board.ranking = ScoreRanking(config_.scores);
    board.statistics = StatisticsRecorder(config_.scores);
    return board;
}

bool CGameClientDlg::Create() {
    // A window wider than the screen would get a negative x; 0 keeps its left edge, and in the
    // same way its top, on the screen.
    const int x = std::max(0, (ScreenWidth() - kMainWidth) / 2);
    const int y = std::max(0, (ScreenHeight() - kMainHeight) / 2);
    return CDialog::Create({x, y, x + kMainWidth, y + kMainHeight}, nullptr, std::string(Tr("月窓（雅楽堂選集）")));
}

bool CGameClientDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (config_.soundDevice) InitSoundDevice();
    SetFocusHook([](bool focused) { SetSoundSilenced(SoundSilence::InBackground, !focused); });

    PopupMenu& menu = SystemMenu();
    menu.AppendSeparator();
    menu.Append(std::string(Tr(kSoundMenuText)), kSoundCommand);
    SwitchSound(StartupSaysNoSound(StartupFilePath(config_.settings.directory)));
    // Beside the sound: the other way the game is heard.
    menu.Append(std::string(Tr(kSpeechMenuText)), kSpeechCommand);
    menu.AppendSeparator();
    menu.Append(std::string(Tr(kHintMenuText)), kHintCommand);
    menu.Append(std::string(Tr(kCoachMenuText)), kCoachCommand);
    menu.Append(std::string(Tr(kNormalMenuText)), kNormalCommand);
    menu.Append(std::string(Tr(kStrongMenuText)), kStrongCommand);
    const std::string startup = StartupFilePath(config_.settings.directory);
    SwitchCoach(StartupHasWord(startup, kCoachWord), false);
    SwitchStrong(StartupHasWord(startup, kStrongWord), false);
    menu.AppendSeparator();
    menu.Append(std::string(Tr(kNormalPaceMenuText)), kNormalPaceCommand);
    menu.Append(std::string(Tr(kFastPaceMenuText)), kFastPaceCommand);
    const bool fastPace = StartupSaysFastPace(startup);
    menu.Append(std::string(Tr(kStatisticsMenuText)), kStatisticsCommand);
    const std::string versionItem(Tr(kAboutMenuText));
    if (!versionItem.empty()) {
        menu.AppendSeparator();
        menu.Append(std::string(Tr(kWelcomeMenuText)), kWelcomeCommand);
        menu.Append(versionItem, kAboutCommand);
    }
    SetIcons(LoadWindowIcons());

    caption_ = CaptionTextFor(ReadProgramVersion());
    SetTitle(caption_);
    SetSize(kMainWidth, kMainHeight);

    guide_.Create(this);
    guide_.SetPageReader([this](const std::string& text) { board_->Speech().Read(text); });
    board_window_.CreateChild(*this, kPlayArea);
    board_window_.Show();

    BoardConfig boardConfig = config_.board ? config_.board() : TitleBoardConfig();
    if (config_.seed) {
        boardConfig.seed = config_.seed;
        boardConfig.replay = true;
    }
    boardConfig.fastPace = fastPace;
    boardConfig.demo = config_.demo;
    board_->Initialise(&board_window_, std::move(boardConfig));
    SwitchSpeech(config_.speech || StartupHasWord(StartupFilePath(config_.settings.directory), kSpeechWord));
    SwitchPace(fastPace);
    board_->StartGameThread();

    PaintCaptionNow();

    tooltip_.Create(*this);
    tooltip_.AddTool(std::string(Tr("閉じる")), rects_.close, kCloseTool);
    tooltip_.AddTool(std::string(Tr("最小化")), rects_.minimise, kMinimiseTool);
    tooltip_.AddTool(std::string(Tr("ヘルプ")), rects_.help, kHelpTool);

    if (!config_.demo) SetTimer(kStartupTimer, kStartupTimerMs);
    return true;
}

void CGameClientDlg::PaintCaptionNow() {
    const Rect r = ClientRect();
    // Recomputed with each paint so that hit tests and clicks use the places just drawn.
    rects_ = ComputeCaptionLayout(r.Width());
    if (auto dc = GetDC()) PaintCaption(*dc, r.Width(), r.Height(), active_ != 0, caption_);
}

void CGameClientDlg::OnPaint(CDC& dc, const Rect&) {
    if (IsMinimized()) return;
    const Rect r = ClientRect();
    rects_ = ComputeCaptionLayout(r.Width());
    PaintCaption(dc, r.Width(), r.Height(), active_ != 0, caption_);
}

int CGameClientDlg::OnNcHitTest(Point screen) {
    const int fallback = Window::OnNcHitTest(screen);
    // CaptionHitTest looks only at the height for the bar, so a point outside the window could
    // come back as HTCAPTION.
    if (fallback == HTNOWHERE) return fallback;
    return CaptionHitTest(rects_, ScreenToClient(screen), fallback);
}

void CGameClientDlg::OnLButtonDown(Point) { pressed_here_ = true; }

void CGameClientDlg::OnLButtonUp(Point p) {
    const bool pressed_here = std::exchange(pressed_here_, false);
    if (closing_ || !pressed_here) return;
    if (Inside(rects_.help, p)) {
        guide_.Open(board_->GameMode(), board_->GameSubPage());
    } else if (Inside(rects_.close, p)) {
        OnClose();
    } else if (Inside(rects_.minimise, p)) {
        Minimize();
    }
}

void CGameClientDlg::OnNcActivate(bool active) {
    active_ = active ? 1 : 0;
    if (!closing_) PaintCaptionNow();
}

void CGameClientDlg::OnTimer(int id) {
    if (id != kStartupTimer) return;
    // While the flag is still set the timer keeps running and asks again at its next tick; once
    // clear, the timer is stopped so the greeting is posted once.
    if (new_year_pending_->load(std::memory_order_acquire)) return;
    KillTimer(kStartupTimer);
    Post(WM_SYSCOMMAND, kWelcomeCommand, kOpenedAtStart);
}

bool CGameClientDlg::OnSetCursor(Window& under, int hitCode) {
    if (closing_) return false;
    return board_->ChooseCursor(under, hitCode);
}

void CGameClientDlg::OnSysCommand(int command, std::intptr_t lparam) {
    switch (command & 0xFFF0) {
        case kAboutCommand:
            RunAbout();
            break;
        case kWelcomeCommand:
            RunWelcome(lparam != kOpenedAtStart);
            break;
        case kSoundCommand: {
            if (closing_) break;
            SwitchSound(!sound_off_);
            const std::string path = StartupFilePath(config_.settings.directory);
            if (config_.settings.Prepare(path, sound_off_)) SaveNoSound(path, sound_off_, config_.settings.fileMode);
            break;
        }
        case kStatisticsCommand:
            RunStatistics();
            break;
        case kNormalPaceCommand:
        case kFastPaceCommand: {
            const bool fast = (command & 0xFFF0) == kFastPaceCommand;
            if (closing_ || fast == board_->FastPace()) break;
            SwitchPace(fast);
            SaveWord(kFastPace, fast);
            break;
        }
        case kHintCommand:
            if (!closing_) board_->ShowHint();
            break;
        case kCoachCommand:
            if (!closing_) SwitchCoach(!board_->CoachOn(), true);
            break;
        case kNormalCommand:
        case kStrongCommand:
            if (!closing_) SwitchStrong((command & 0xFFF0) == kStrongCommand, true);
            break;
        case kSpeechCommand: {
            if (closing_) break;
            SwitchSpeech(!speech_on_);
            const std::string path = StartupFilePath(config_.settings.directory);
            if (config_.settings.Prepare(path, speech_on_))
                SaveStartupWord(path, kSpeechWord, speech_on_, config_.settings.fileMode);
            break;
        }
        default:
            CDialog::OnSysCommand(command, lparam);
            break;
    }
}

// Changes the state, the silencing and the menu's check mark together, both at the start and on
// each toggle.
void CGameClientDlg::SwitchSound(bool off) {
    sound_off_ = off;
    SetSoundSilenced(SoundSilence::SwitchedOff, off);
    SystemMenu().CheckItem(kSoundCommand, off);
}

void CGameClientDlg::SaveWord(const char* word, bool on) {
    const std::string path = StartupFilePath(config_.settings.directory);
    if (!on || config_.settings.Prepare(path)) SaveStartupWord(path, word, on, config_.settings.fileMode);
}

void CGameClientDlg::SwitchCoach(bool on, bool save) {
    board_->SetCoach(on);
    SystemMenu().CheckItem(kCoachCommand, on);
    if (save) SaveWord(kCoachWord, on);
}

void CGameClientDlg::SwitchStrong(bool on, bool save) {
    board_->SetStrongOpponents(on);
    SystemMenu().CheckItem(kNormalCommand, !on);
    SystemMenu().CheckItem(kStrongCommand, on);
    if (save) SaveWord(kStrongWord, on);
}

void CGameClientDlg::SwitchSpeech(bool on) {
    speech_on_ = on;
    if (on && !speech_opened_) {
        speech_opened_ = true;
        std::string why;
        std::unique_ptr<SpeechSink> sink =
            config_.openSpeech ? config_.openSpeech(&why) : OpenSpeechDispatcher(ActiveLanguage(), &why);
        // Without the service the game goes on silent; only --speech is told.
        if (!sink && config_.speech) std::fprintf(stderr, "tsukimado: no speech: %s\n", why.c_str());
        board_->Speech().SetSink(std::move(sink));
    }
    board_->Speech().SetEnabled(on);
    SystemMenu().CheckItem(kSpeechCommand, on);
}

void CGameClientDlg::SwitchPace(bool fast) {
    board_->SetFastPace(fast);
    SystemMenu().CheckItem(kNormalPaceCommand, !fast);
    SystemMenu().CheckItem(kFastPaceCommand, fast);
}

void CGameClientDlg::OnKeyDown(int key, int modifiers) {
    if (closing_) return;
    if (key == kKeyF1 && !(modifiers & (kModCtrl | kModAlt))) {
        guide_.Open(board_->GameMode(), board_->GameSubPage());
        return;
    }
    if (key == kKeyF2 && !(modifiers & (kModCtrl | kModAlt))) {
        RunStatistics();
        return;
    }
    board_->Key(key, modifiers);
}

bool CGameClientDlg::PreTranslateMouse(const MouseMessage& message) {
    tooltip_.Relay(message.action, message.screen);
    // The tooltip just watches: false lets the message go on to its window.
    return false;
}

void CGameClientDlg::RunWelcome(bool openedByPlayer) {
    if (closing_) return;
    if (open_dialog_) {
        // The start's greeting comes when the dialog open now has closed.
        if (!openedByPlayer) welcome_waiting_ = true;
        return;
    }
    CWelcomeDlg dialog(config_.settings);
    if (!dialog.Create(this)) return;
    dialog.SetOpenedByPlayer(openedByPlayer ? 1 : 0);
    RunDialog(dialog);
}

void CGameClientDlg::RunAbout() {
    if (closing_ || open_dialog_) return;
    CAboutDlg dialog(board_->Seed());
    if (!dialog.Create(this)) return;
    RunDialog(dialog);
}

void CGameClientDlg::RunStatistics() {
    if (closing_ || open_dialog_) return;
    CStatisticsDlg dialog(config_.scores);
    if (!dialog.Create(this)) return;
    RunDialog(dialog);
}

void CGameClientDlg::RunDialog(CFramedDialog& dialog) {
    // Points at a local of the caller, so it is valid during DoModal alone and must be cleared
    // right after.
    open_dialog_ = &dialog;
    dialog.DoModal();
    open_dialog_ = nullptr;
    if (welcome_waiting_ && !closing_) {
        // Cleared before posting, so the greeting comes once. It is posted because the finished
        // dialog still exists here; the command runs after the caller has let it go.
        welcome_waiting_ = false;
        Post(WM_SYSCOMMAND, kWelcomeCommand, kOpenedAtStart);
    }
}

void CGameClientDlg::OnClose() {
    if (closing_) return;
    closing_ = true;
    // A quit request (a signal, a logout) may come while a dialog runs over
    // this window: it ends with the rest; its loop returns once we have.
    if (open_dialog_) open_dialog_->EndWithNested(IDCANCEL);
    KillTimer(kStartupTimer);
    board_->Deactivate();
    // The play area stops forwarding to the Board as well.
    board_window_.SetBoard(nullptr);
    CurrentClock().SleepMs(100);
    guide_.Hide();
    Hide();
    guide_.Destroy();
    board_->ShutDown();
    SetFocusHook(nullptr);
    tooltip_.DestroyTooltip();
    EndDialog(IDCANCEL);
}

}  // namespace tsukimado
