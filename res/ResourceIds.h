#pragma once
// The numbers of the built-in pictures (res/bitmaps/<id>.bmp, with English
// twins in res/en/bitmaps), cursors (res/cursors), the icon (res/icons) and
// of the sound slots (SoundNN.mp3 in the sounds' folder), named once for
// everything that loads them.
#include <array>

namespace tsukimado {

// --- the play area ---------------------------------------------------------
inline constexpr int kTableBitmap = 131;          // the match's table and side panel frame
inline constexpr int kSidePanelBitmap = 135;      // the grid panel that slides over the side panel
inline constexpr int kCardSheetBitmap = 181;      // the card faces and back, upright above inverted
inline constexpr int kButtonStripBitmap = 182;    // the blinking lettered buttons and the players' coins
inline constexpr int kPositionMarkerBitmap = 183; // the dealer's mark on the scoreboard
inline constexpr int kChipBarsBitmap = 184;
inline constexpr int kArrowButtonsBitmap = 185;   // Oicho-Kabu's choose and plus-ten arrows
inline constexpr int kCallLabelsBitmap = 186;     // Oicho-Kabu's こい and シモ labels
// The five table cloths a match is played on, one drawn by lot.
inline constexpr int kFirstClothBitmap = 200;
inline constexpr int kClothCount = 5;

// --- the title ------------------------------------------------------------
inline constexpr int kTitleLogoBitmap = 133;
inline constexpr int kTitleMenuBitmap = 171;      // the three games' names, black clear
inline constexpr int kTitleTextureBitmap = 176;   // also the texture the screen is wiped to
inline constexpr int kNewYearBitmap = 180;

// --- the ranking -------------------------------------------------------------
inline constexpr int kWonPictureBitmap = 136;
inline constexpr int kLostPictureBitmap = 137;
inline constexpr int kRankingPanelBitmap = 177;
inline constexpr int kNearTheTopBannerBitmap = 178;
inline constexpr int kHighestScoreBannerBitmap = 179;

// --- the caption bar of the main window and the guide ----------------------
inline constexpr int kCaptionButtonsBitmap = 314;
inline constexpr int kCaptionIconBitmap = 315;

// --- the guide ----------------------------------------------------------------
inline constexpr int kGuideBackgroundBitmap = 144;
inline constexpr int kGuideNextArrowBitmap = 145;
inline constexpr int kGuidePreviousArrowBitmap = 146;
inline constexpr int kGuideDeckPicture = 150;          // the forty cards
inline constexpr int kGuideBackBitmap = 151;
inline constexpr int kGuideBackGreyBitmap = 152;
inline constexpr int kGuideForwardBitmap = 153;
inline constexpr int kGuideForwardGreyBitmap = 154;
inline constexpr int kGuideCaptionButtonPicture = 155; // the caption's guide button
inline constexpr int kGuideTabCardsPicture = 156;      // the four cards that open the chapters
inline constexpr int kGuideChooseMarkPicture = 157;
inline constexpr int kGuideBlinkButtonsPicture = 158;
inline constexpr int kGuideOtherButtonsPicture = 159;
inline constexpr int kGuideNextArrowBlankBitmap = 167;
inline constexpr int kGuidePreviousArrowBlankBitmap = 168;

// --- cursors and icon -----------------------------------------------------------
// The hands tried in turn for a button under the pointer.
inline constexpr std::array<int, 3> kHandCursors = {251, 250, 139};
inline constexpr int kAppIconId = 128;
// The window manager's icons: the emblem with its alpha (32-bit pictures
// whose fourth byte is the coverage), icon kWindowIconBase + size.
inline constexpr int kWindowIconBase = 9000;
inline constexpr std::array<int, 4> kWindowIconSizes = {16, 32, 48, 64};

// --- sound slots (1 to 13) ---------------------------------------------------------
inline constexpr int kDealMusic = 1;
inline constexpr int kTitleMusic = 2;
inline constexpr int kMatchMusic = 3;
inline constexpr int kLostSound = 4;
inline constexpr int kDealSound = 10;
inline constexpr int kWonSound = 13;

}  // namespace tsukimado
