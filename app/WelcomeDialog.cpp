#include "app/WelcomeDialog.h"

#include "app/AppIcon.h"
#include "app/AppInfo.h"
#include "app/StartupSettings.h"
#include "app/WelcomeText.h"
#include "util/Language.h"

namespace tsukimado {

namespace {
constexpr int kContentWidth = 500;
constexpr int kContentHeight = 392;
}  // namespace

bool CWelcomeDlg::Create(Window* owner) {
    if (!CreateFramed(owner, kContentWidth, kContentHeight, std::string(Tr(kWelcomeTitle)))) return false;
    LoadAppIcon(icon_image_);
    icon_.Create(*this, -1, Place(14, 14, 32, 32));
    icon_.SetImage(&icon_image_);
    text_panel_.Create(*this, kWelcomeTextId, Place(58, 12, 428, 334));
    text_panel_.SetStyle(CStatic::kSunken);
    text_panel_.SetFont(DialogFont());
    // The link sits on the panel, in its colours, under the text.
    link_.Create(*this, kWelcomeLinkId, Place(68, 322, 200, 16), std::string(Tr("BRIGHT-OAKホームページはこちら")));
    link_.SetStyle(CStatic::kNotify | CStatic::kNoWrap);
    check_.Create(*this, kWelcomeCheckId, Place(58, 358, 300, 20), std::string(Tr("今後このメッセージを表示しない。")));
    check_.SetKind(CButton::Kind::CheckBox);
    check_.SetFont(DialogFont());
    close_.Create(*this, IDOK, Place(406, 356, 80, 26), std::string(Tr("閉じる")));
    close_.SetFont(DialogFont());
    return true;
}

bool CWelcomeDlg::OnInitDialog() {
    CFramedDialog::OnInitDialog();
    path_ = StartupFilePath(settings_.directory);
    const bool noWelcome = StartupSaysNoWelcome(path_);
    if (!opened_by_player_) {
        if (noWelcome) {
            EndDialog(IDOK);
            return true;
        }
        check_state_ = 0;
    } else {
        check_state_ = noWelcome ? 1 : 0;
    }
    text_panel_.SetBackgroundColour(kWelcomePanelColour);
    text_panel_.SetTextColour(Rgb(0, 0, 0));
    link_.SetBackgroundColour(kWelcomePanelColour);
    link_.SetTextColour(kLinkColour);
    link_.SetFontDescription("ＭＳ ゴシック", 90, "標準|下線");
    link_.SetLink(true);
    welcome_text_ = Tr(kWelcomeText);
    text_panel_.SetWindowText(welcome_text_);
    check_.SetCheck(check_state_ != 0);
    return true;
}

void CWelcomeDlg::OnCommand(int id, int code) {
    if (id == kWelcomeCheckId && code == BN_CLICKED) {
        check_state_ = check_.GetCheck() ? 1 : 0;
        // Only a tick needs the folder made; clearing a file that never was is nothing.
        if (settings_.Prepare(path_, check_state_ != 0))
            SaveNoWelcome(path_, check_state_ != 0, settings_.fileMode);
        return;
    }
    if (id == kWelcomeLinkId && code == STN_CLICKED) {
        OpenHomePage();
        return;
    }
    CFramedDialog::OnCommand(id, code);
}

}  // namespace tsukimado
