// artgen: paints every bitmap, cursor and the icons of the program and writes
// them under the given res/ folder, and the English twins of the bitmaps
// with words under res/en/. With --contact-sheet FILE it also writes
// one 24-bit .bmp that shows every picture with its number; with
// --desktop-icons DIR the hicolor PNG icons of the desktop entry.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/artgen/Art.h"
#include "tools/artgen/ContactSheet.h"
#include "tools/artgen/English.h"
#include "tools/artgen/DesktopIcons.h"
#include "tools/artgen/Text.h"

using namespace tsukimado::art;

int main(int argc, char** argv) {
    std::string res, sheet, desktopIcons;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--contact-sheet") == 0 && i + 1 < argc) {
            sheet = argv[++i];
        } else if (std::strcmp(argv[i], "--desktop-icons") == 0 && i + 1 < argc) {
            desktopIcons = argv[++i];
        } else {
            res = argv[i];
        }
    }
    if (res.empty()) {
        std::fprintf(stderr, "usage: artgen RES_DIR [--contact-sheet FILE.bmp] [--desktop-icons DIR]\n");
        return 2;
    }
    if (!BrushFaceInstalled()) {
        std::fprintf(stderr, "artgen: the brush face %s is not installed (Debian: fonts-kouzan-mouhitsu)\n", kBrush);
        return 1;
    }
    AssetSink out(res);
    PaintCards(out);
    PaintCloths(out);
    PaintTable(out);
    PaintTitle(out);
    PaintControls(out);
    PaintRanking(out);
    PaintGuide(out);
    PaintCaption(out);
    if (!out.Ok() || !PaintEnglishTwins(res + "/en") || !WriteWindowIcons(res)) {
        std::fprintf(stderr, "artgen: writing under %s failed\n", res.c_str());
        return 1;
    }
    if (!desktopIcons.empty() && !WriteDesktopIcons(desktopIcons)) {
        std::fprintf(stderr, "artgen: writing the desktop icons under %s failed\n", desktopIcons.c_str());
        return 1;
    }
    if (!sheet.empty() && !SaveCanvasBmp(sheet, ContactSheet(out.Written()))) {
        std::fprintf(stderr, "artgen: cannot write %s\n", sheet.c_str());
        return 1;
    }
    return 0;
}
