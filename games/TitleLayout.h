#pragma once
// Where the title screen draws and what it says: the logo and the game menu
// at the top, the copyright line at the bottom, and between them the
// invitation, then the confirmation of the game chosen with its A (yes) and
// B (no) buttons.
#include <iterator>
#include <span>
#include <string_view>

#include "gfx/GdiTypes.h"
#include "util/Language.h"
#include "util/Version.h"

namespace tsukimado {

namespace title_text {
inline constexpr const char* kInvitation1 = N_("　どうぞ御選び下さい、　");
inline constexpr const char* kInvitation2 = N_("　お相手致しましょう。　");
inline constexpr const char* kConfirmOichoKabu = N_("おいちょかぶ を始めますが、");
inline constexpr const char* kConfirmKingo = N_("きんご を始めますが、");
inline constexpr const char* kConfirmSashikomi = N_("指込 を始めますが、");
inline constexpr const char* kConfirm2 = N_("　　良ろしいですか。　　　");
inline constexpr const char* kAnswerLine = N_("真。　　 　為。");
// The answer line's two words, A and B, as they are spoken.
inline constexpr const char* kAnswerYes = N_("真");
inline constexpr const char* kAnswerNo = N_("為");
inline constexpr const char* kCopyright = N_("［　Copyright (C) 2026 雅楽堂　］");
// The notice in its brackets (string views: a constant std::string is not
// available to every compiler we build with).
static_assert([] {
    constexpr std::string_view line = kCopyright, open = "［　", close = "　］";
    return line.starts_with(open) && line.ends_with(close) &&
           line.substr(open.size(), line.size() - open.size() - close.size()) == kCopyrightNotice;
}());
}  // namespace title_text

namespace title_layout {

// Colours of the Board's table: the title's texts, and the copyright line
// with its shadow one pixel down and to the right.
inline constexpr int kTextColour = 6;
inline constexpr int kCopyrightColour = 4, kCopyrightShadowColour = 5;

// What the title redraws: the play area but its outermost pixels.
inline constexpr Rect kScreen{1, 1, 639, 399};
// Those pixels are black from the start; after a game they are made black
// again (the ranking's picture covers them, and the wipe does not reach the
// last column): filled rectangles of colour kFrameColour.
inline constexpr Rect kFrameEdges[] = {{0, 0, 640, 1}, {0, 399, 640, 400}, {0, 1, 1, 399}, {639, 1, 640, 399}};
inline constexpr int kFrameColour = 0;
inline constexpr Point kLogo{220, 40};    // kTitleLogoBitmap
inline constexpr Point kMenu{182, 149};   // kTitleMenuBitmap, black clear
inline constexpr Point kCopyright{170, 304};
// The English line is shorter: its ink is centred within 3 pixels of where the
// Japanese ink is, with or without the Condensed faces.
inline constexpr Rect kEnglishCopyrightBox{167, 304, 397, 324};

// The invitation's two lines and the area it is drawn on; once a game is
// chosen, everything from under the menu's buttons down is cleared for the
// confirmation.
inline constexpr Rect kInvitationArea{198, 200, 450, 300};
inline constexpr Rect kConfirmationArea{198, 178, 450, 300};
inline constexpr Point kFirstLine{230, 208};
inline constexpr Point kSecondLine{230, 240};

// A button over each game's name in the menu, in the order they are
// registered, with the first line of the game's confirmation; anything else
// the menu answers is confirmed as its last entry.
struct MenuEntry {
    int game;
    int x, y, width, height;  // the button
    Point confirmAt;
    const char* confirmText;
    const char* name;  // as the menu's picture writes it
};
inline constexpr MenuEntry kMenuEntries[] = {
    {2, 196, 160, 42, 18, {250, 208}, title_text::kConfirmKingo, N_("きんご")},
    {1, 273, 160, 90, 18, {230, 208}, title_text::kConfirmOichoKabu, N_("おいちょかぶ")},
    {3, 401, 160, 30, 18, {250, 208}, title_text::kConfirmSashikomi, N_("指込")},
};
// The English strip sets its longer names elsewhere (the inked columns that
// artgen reports for it, two pixels more on each side).
inline constexpr MenuEntry kEnglishMenuEntries[] = {
    {2, 198, 160, 44, 18, {250, 208}, title_text::kConfirmKingo, N_("きんご")},
    {1, 264, 160, 85, 18, {230, 208}, title_text::kConfirmOichoKabu, N_("おいちょかぶ")},
    {3, 371, 160, 75, 18, {250, 208}, title_text::kConfirmSashikomi, N_("指込")},
};
inline std::span<const MenuEntry> MenuEntries() {
    if (EnglishEdition()) return kEnglishMenuEntries;
    return kMenuEntries;
}
inline const MenuEntry& MenuEntryFor(int game) {
    const std::span<const MenuEntry> entries = MenuEntries();
    for (const MenuEntry& entry : entries)
        if (entry.game == game) return entry;
    return entries.back();
}

// The answer line under the confirmation and the buttons under its two words.
inline constexpr Point kAnswerLine{238, 272};
inline constexpr Point kAnswerA{270, 264}, kAnswerB{350, 264};

}  // namespace title_layout

}  // namespace tsukimado
