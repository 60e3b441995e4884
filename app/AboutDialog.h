#pragma once
// The About box: product and version, our copyright line and the home-page
// link.
#include <cstdint>

#include "app/FramedDialog.h"
#include "app/HyperlinkLabel.h"
#include "gfx/DibImage.h"
#include "platform/Dialog.h"
#include "util/Language.h"
#include "util/Version.h"

namespace tsukimado {

inline constexpr const char* kAboutTitle = N_("月窓（雅楽堂選集）のﾊﾞｰｼﾞｮﾝ情報");
inline constexpr const char* kAboutCopyright = N_("Copyright (C) 2026 雅楽堂");
static_assert(std::string_view(kAboutCopyright) == kCopyrightNotice);
constexpr int kAboutVersionId = 1004;
constexpr int kAboutLinkId = 1035;

class CAboutDlg : public CFramedDialog {
public:
    // seed: the game generator's seed of this run, shown for --seed.
    explicit CAboutDlg(std::uint32_t seed = 0) : seed_(seed) {}
    bool Create(Window* owner);

    CStatic& VersionText() { return version_; }
    CStatic& SeedText() { return seed_text_; }
    CStatic& CopyrightText() { return copyright_; }
    CHyperlinkLabel& Link() { return link_; }

protected:
    bool OnInitDialog() override;
    void OnCommand(int id, int code) override;

private:
    CHyperlinkLabel link_;
    CStatic version_;
    CStatic copyright_;
    CStatic seed_text_;
    std::uint32_t seed_;
    CStatic icon_;
    CButton ok_;
    DibImage icon_image_;
};

}  // namespace tsukimado
