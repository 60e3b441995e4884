#pragma once
// The welcome dialog: a paragraph about the program, the home-page link and
// the box that keeps the dialog from opening at every start (startup.ini).
#include <string>

#include "app/FramedDialog.h"
#include "app/HyperlinkLabel.h"
#include "gfx/DibImage.h"
#include "platform/Dialog.h"
#include "util/FileLocations.h"
#include "util/Language.h"

namespace tsukimado {

inline constexpr const char* kWelcomeTitle = N_("ようこそ月窓（雅楽堂選集）へ");
constexpr int kWelcomeTextId = 1016;
constexpr int kWelcomeCheckId = 1014;
constexpr int kWelcomeLinkId = 1015;
constexpr COLORREF kWelcomePanelColour = Rgb(255, 255, 224);

class CWelcomeDlg : public CFramedDialog {
public:
    // settings holds startup.ini.
    explicit CWelcomeDlg(SaveFolder settings) : settings_(std::move(settings)) {}

    bool Create(Window* owner);
    // 1 when the player opened it from the system menu, 0 when it opened by
    // itself at start (then "NoWelcome" ends it before it is shown).
    void SetOpenedByPlayer(int flag) { opened_by_player_ = flag; }
    int OpenedByPlayer() const { return opened_by_player_; }

    int CheckState() const { return check_state_; }
    const std::string& SettingsPath() const { return path_; }
    CHyperlinkLabel& TextPanel() { return text_panel_; }
    CHyperlinkLabel& Link() { return link_; }
    CButton& CheckBox() { return check_; }
    CButton& CloseButton() { return close_; }

protected:
    bool OnInitDialog() override;
    void OnCommand(int id, int code) override;

private:
    CHyperlinkLabel text_panel_;
    CHyperlinkLabel link_;
    int check_state_ = 0;
    std::string welcome_text_;
    int opened_by_player_ = 0;

    SaveFolder settings_;
    std::string path_;
    CButton check_;
    CButton close_;
    CStatic icon_;
    DibImage icon_image_;
};

}  // namespace tsukimado
