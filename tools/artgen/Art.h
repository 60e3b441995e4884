#pragma once
// The painters of the catalogue, one group of related bitmaps each.
#include "tools/artgen/Assets.h"
#include "tools/artgen/Canvas.h"

namespace tsukimado::art {

// Colours shared by several pieces.
namespace ink {
inline constexpr Color kBlack = Rgb(0, 0, 0);
inline constexpr Color kPaper = Rgb(242, 234, 214);
inline constexpr Color kRed = Rgb(204, 28, 32);
inline constexpr Color kDarkRed = Rgb(128, 16, 22);
inline constexpr Color kGold = Rgb(214, 168, 64);
inline constexpr Color kDarkGold = Rgb(140, 100, 34);
inline constexpr Color kLightGold = Rgb(246, 222, 150);
inline constexpr Color kYellow = Rgb(250, 226, 40);
inline constexpr Color kLacquer = Rgb(22, 12, 10);
inline constexpr Color kShu = Rgb(176, 36, 24);  // vermilion lacquer
inline constexpr Color kGuidePage = Rgb(0, 0, 153);
}  // namespace ink

// 181 and 150; returns nothing, the faces are also used by other painters.
void PaintCards(AssetSink& out);
Canvas CardFace(int rank);  // 1..10, 11 the back, 0 black; 47x79, in the sheet's colours

void PaintCloths(AssetSink& out);      // 200 to 204
void PaintTable(AssetSink& out);       // 131, 135
void PaintTitle(AssetSink& out);       // 133, 171, 176, 180
void PaintControls(AssetSink& out);    // 182 to 186, 157 to 159
void PaintRanking(AssetSink& out);     // 136, 137, 177 to 179
void PaintGuide(AssetSink& out);       // 144 to 146, 148, 151 to 154, 156, 167, 168, 278
void PaintCaption(AssetSink& out);     // 314, 315, 155, cursors, icon

// Pieces shared between groups.
Canvas RoundButton(bool red, char letter, int size);  // on magenta
Canvas ChooseArrow(int which, Color background);       // 47x35: 0 選ぶ, 1 +10
Canvas TitleLogo();                                    // 185x85, full colour
Canvas MoonWindowIcon(int size, bool active);          // the program's emblem, on magenta
// The emblem painted k times larger than size, magenta outside, before the
// reduction that MoonWindowIcon and the desktop icons make of it.
Canvas MoonWindowPicture(int size, int k, bool active);

}  // namespace tsukimado::art
