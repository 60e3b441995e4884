#pragma once
// The main window: a pop-up dialog without a system caption that owns the
// Board and its play area, the rules guide window, the caption tooltip and
// the sound device. It draws its own caption bar and frame around the play
// area, extends the system menu with the welcome dialog and the About box,
// opens the welcome dialog a second after start, and runs one close sequence
// however it is closed.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/CaptionBar.h"
#include "app/CaptionTooltip.h"
#include "guide/GuideWindow.h"
#include "board/Board.h"
#include "script/GameRegistry.h"
#include "board/BoardWindow.h"
#include "gfx/DibImage.h"
#include "platform/Dialog.h"
#include "util/FileLocations.h"
#include "util/Language.h"

namespace tsukimado {

constexpr int kMainWidth = 644;
constexpr int kMainHeight = 426;
constexpr int kStartupTimer = 1;
constexpr int kStartupTimerMs = 1000;
constexpr int kAboutCommand = 16;
constexpr int kWelcomeCommand = 32;
constexpr int kSoundCommand = 48;
// The learning items: the hint, the coach's word, the opponents' level.
constexpr int kHintCommand = 160;
constexpr int kCoachCommand = 176;
constexpr int kNormalCommand = 192;
constexpr int kStrongCommand = 208;
// The pace: normal (as ever) or fast.
constexpr int kNormalPaceCommand = 0x100;
constexpr int kFastPaceCommand = 0x110;
constexpr int kStatisticsCommand = 0x120;  // opens the statistics window (also F2)
constexpr std::intptr_t kOpenedAtStart = 1234;  // lParam of the welcome command posted at start
inline constexpr const char* kWelcomeMenuText = N_("ようこそ月窓（雅楽堂選集）へ(&W)...");
inline constexpr const char* kAboutMenuText = N_("月窓（雅楽堂選集）のﾊﾞｰｼﾞｮﾝ情報(&A)...");
inline constexpr const char* kSoundMenuText = N_("効果音を鳴らさない");
inline constexpr const char* kHintMenuText = N_("ヒント(&H)");
inline constexpr const char* kCoachMenuText = N_("コーチの一言");
inline constexpr const char* kNormalMenuText = N_("相手：普通");
inline constexpr const char* kStrongMenuText = N_("相手：強い");
// Speech: every prompt, card and result read aloud (also --speech), kept as
// a word in startup.ini.
constexpr int kSpeechCommand = 0x130;
inline constexpr const char* kSpeechMenuText = N_("読み上げ");
inline constexpr const char* kNormalPaceMenuText = N_("普通の速さ");
inline constexpr const char* kFastPaceMenuText = N_("速く進める");
inline constexpr const char* kStatisticsMenuText = N_("成績(&S)...\tF2");

struct GameClientConfig {
    // Where startup.ini is kept.
    SaveFolder settings;
    // The game generator's seed; none: the time. A seed given replays: the
    // same answers play the same match (BoardConfig::replay).
    std::optional<std::uint32_t> seed;
    // The computer plays the human's seat, match after match; the welcome
    // dialog does not open by itself.
    bool demo = false;
    // Makes the Board's configuration; null: the real sounds from
    // `soundDirectory` and the title screen offering `games`, with the
    // ranking keeping Score.dat in `scores`.
    std::function<BoardConfig()> board;
    std::string soundDirectory;
    GameRegistry games;
    SaveFolder scores;
    bool soundDevice = true;
    // --speech: speech on for this run, and one line on standard error when
    // the speech service cannot be reached.
    bool speech = false;
    // Connects to the speech service (null: speech-dispatcher); null with a
    // reason when there is none.
    std::function<std::unique_ptr<SpeechSink>(std::string* why)> openSpeech;
};

class CFramedDialog;

class CGameClientDlg : public CDialog {
public:
    explicit CGameClientDlg(GameClientConfig config = {});
    ~CGameClientDlg() override;

    // The hidden window, centred on the screen; DoModal initialises and runs it.
    bool Create();

    Board& GetBoard() { return *board_; }
    GuideWindow& Guide() { return guide_; }
    BoardWindow& PlayArea() { return board_window_; }
    CCaptionTooltip& Tooltip() { return tooltip_; }
    bool CaptionActive() const { return active_ != 0; }
    const CaptionLayout& Layout() const { return rects_; }
    const std::string& CaptionText() const { return caption_; }
    // The dialog running modally over this window now, or null.
    CFramedDialog* OpenDialog() const { return open_dialog_; }
    bool Closing() const { return closing_; }
    std::atomic<bool>& NewYearPicturePending() { return *new_year_pending_; }
    bool SoundSwitchedOff() const { return sound_off_; }
    bool SpeechSwitchedOn() const { return speech_on_; }
    bool FastPace() const { return board_->FastPace(); }

protected:
    bool OnInitDialog() override;
    void OnPaint(CDC& dc, const Rect& invalid) override;
    void OnLButtonDown(Point client) override;
    void OnLButtonUp(Point client) override;
    void OnTimer(int id) override;
    void OnClose() override;
    bool OnSetCursor(Window& under, int hitCode) override;
    void OnNcActivate(bool active) override;
    int OnNcHitTest(Point screen) override;
    void OnSysCommand(int command, std::intptr_t lparam) override;
    bool PreTranslateMouse(const MouseMessage& message) override;
    // F1 opens the guide as the help button does; other keys play
    // (Board::Key). Return and Escape never end the program here.
    void OnKeyDown(int key, int modifiers) override;
    void OnOK() override { OnClose(); }
    void OnCancel() override { OnClose(); }

private:
    void PaintCaptionNow();
    // The real sounds, the title screen and the ranking.
    BoardConfig TitleBoardConfig();
    void RunWelcome(bool openedByPlayer);
    void RunAbout();
    void RunStatistics();
    void SwitchSound(bool off);
    // A learning switch (coach, strong) set, shown and kept in startup.ini.
    void SwitchCoach(bool on, bool save);
    void SwitchStrong(bool on, bool save);
    void SaveWord(const char* word, bool on);
    // Speech on or off, its menu item ticked; the service is reached the
    // first time it is switched on.
    void SwitchSpeech(bool on);
    void SwitchPace(bool fast);
    void RunDialog(CFramedDialog& dialog);

    BoardOwner board_;
    GuideWindow guide_;
    BoardWindow board_window_;
    CCaptionTooltip tooltip_;
    int active_ = 1;
    CaptionLayout rects_;
    std::string caption_;

    GameClientConfig config_;
    bool closing_ = false;
    // A caption button answers only a release whose press this window saw:
    // a press that hides the guide lets its release fall through onto the
    // caption below, which must not close the program.
    bool pressed_here_ = false;
    // Until the title screen has shown the New Year picture or found it not
    // needed; the start-up timer waits for it. Only the title clears it.
    std::shared_ptr<std::atomic<bool>> new_year_pending_;
    bool sound_off_ = false;
    bool speech_on_ = false;
    bool speech_opened_ = false;  // the service was tried
    CFramedDialog* open_dialog_ = nullptr;
    bool welcome_waiting_ = false;  // the start's welcome came while a dialog was open
};

}  // namespace tsukimado
