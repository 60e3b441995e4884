#include "app/AboutDialog.h"

#include <string>

#include "app/AppIcon.h"
#include "app/AppInfo.h"
#include "app/WelcomeDialog.h"
#include "util/Language.h"
#include "util/Version.h"

namespace tsukimado {

namespace {
constexpr int kContentWidth = 300;
constexpr int kContentHeight = 112;  // with the seed's line
}  // namespace

bool CAboutDlg::Create(Window* owner) {
    if (!CreateFramed(owner, kContentWidth, kContentHeight, std::string(Tr(kAboutTitle)))) return false;
    LoadAppIcon(icon_image_);
    icon_.Create(*this, -1, Place(12, 12, 32, 32));
    icon_.SetImage(&icon_image_);
    version_.Create(*this, kAboutVersionId, Place(56, 10, 164, 32));
    version_.SetFont(DialogFont());
    copyright_.Create(*this, -1, Place(56, 50, 236, 16), std::string(Tr(kAboutCopyright)));
    copyright_.SetStyle(CStatic::kNoWrap);
    copyright_.SetFont(DialogFont());
    link_.Create(*this, kAboutLinkId, Place(56, 74, 150, 16), std::string(Tr("BRIGHT-OAKホームページ")));
    // kNotify makes the label report clicks to the dialog; OnCommand waits for that STN_CLICKED.
    link_.SetStyle(CStatic::kNotify | CStatic::kNoWrap);
    seed_text_.Create(*this, -1, Place(56, 94, 236, 14), FormatText(Tr("乱数の種 %1"), {std::to_string(seed_)}));
    seed_text_.SetStyle(CStatic::kNoWrap);
    seed_text_.SetFont(DialogFont());
    ok_.Create(*this, IDOK, Place(228, 10, 60, 24), "OK");
    ok_.SetFont(DialogFont());
    return true;
}

bool CAboutDlg::OnInitDialog() {
    CFramedDialog::OnInitDialog();
    link_.SetTextColour(kLinkColour);
    link_.SetFontDescription("ＭＳ ゴシック", 90, "標準|下線");
    link_.SetLink(true);
    version_.SetWindowText(AboutVersionTextFor(ReadProgramVersion()));
    return true;
}

void CAboutDlg::OnCommand(int id, int code) {
    // Both the id and the code must match; other notifications of the link go to the base dialog.
    if (id == kAboutLinkId && code == STN_CLICKED) {
        OpenHomePage();
        return;
    }
    CFramedDialog::OnCommand(id, code);
}

}  // namespace tsukimado
