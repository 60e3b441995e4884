#include "games/RankingScreen.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>

#include "script/BoardCommands.h"
#include "script/ButtonKinds.h"
#include "gfx/DibImage.h"
#include "gfx/GdiTypes.h"
#include "gfx/Screen.h"
#include "res/ResourceIds.h"
#include "util/Clock.h"
#include "util/Language.h"

namespace tsukimado {

namespace {

constexpr int kRevealSteps = 321;
constexpr int kRevealStepMs = 5;
constexpr int kFadeSteps = 256;
constexpr int kFadeStepMs = 10;
constexpr std::string_view kClosingWord = N_("お わ り");
// What a click anywhere does, as it is spoken.
constexpr std::string_view kGoOnText = N_("次へ");

// The whole play area as one button (kAnywhereKind): a click anywhere.
constexpr int kAnywhereValue = 100;
constexpr int kPauseMoreWaits = 6;
constexpr int kFinalWaitSeconds = 30;

constexpr int kRowX = 144;
constexpr int kFirstRowY = 135;
constexpr int kRowStep = 16;
constexpr int kBarX = 160, kBarWidth = 340, kBarHeight = 16;
constexpr int kRedIndex = 2;
constexpr int kWhiteIndex = 8;

constexpr Rect kHeadlineRect{110, 100, 530, 130};

// Sixteen points, scaled like the Board's fonts so that the pixel size holds.
int SixteenPointTenths() { return MulDiv(160, 96, kScreenDpi); }

std::string LocalDateText(std::time_t time) {
    std::tm local{};
    if (!localtime_r(&time, &local)) return "0000/00/00";
    char text[32];
    if (std::strftime(text, sizeof text, "%Y/%m/%d", &local) == 0) return "0000/00/00";
    return text;
}

// Reveals the picture in column pairs: even columns from the left, odd ones
// from the right.
void RevealPicture(BoardCommands& board, DibImage& picture) {
    AnimationScope animation(board);
    for (int k = 0; k < kRevealSteps && !board.AnimationSkipped(); ++k) {
        board.DrawImage(picture, 2 * k, 0, 1, kBoardHeight, 2 * k, 0);
        board.DrawImage(picture, kBoardWidth - 1 - 2 * k, 0, 1, kBoardHeight, kBoardWidth - 1 - 2 * k, 0);
        board.Wait(kRevealStepMs);
    }
    board.DrawImage(picture, 0, 0, 0, 0, 0, 0);
}

// "お わ り" fades in on the window from the colour under it to white; the
// final word then goes into the Surface so that repaints keep it.
void FadeInClosingWord(BoardCommands& board) {
    const COLORREF under = board.PicturePixel(253, 192);
    int r = under & 0xFF, g = (under >> 8) & 0xFF, b = (under >> 16) & 0xFF;
    const FontSpec mincho{"ＭＳ 明朝", SixteenPointTenths()};
    AnimationScope animation(board);
    for (int step = 0; step < kFadeSteps; ++step) {
        r = std::min(r + 1, 255);
        g = std::min(g + 1, 255);
        b = std::min(b + 1, 255);
        if (board.AnimationSkipped()) {
            // Straight to the last step, which the window keeps.
            r = g = b = 255;
            step = kFadeSteps - 1;
        }
        board.ShowTransientText(mincho, 261, 191, kClosingWord, Rgb(0, 0, 0));
        // Red and blue of the pixel exchanged.
        board.ShowTransientText(mincho, 262, 192, kClosingWord, Rgb(b, g, r));
        board.ShowTransientText(mincho, 263, 192, kClosingWord, Rgb(b, g, r));
        board.Wait(kFadeStepMs);
    }
    board.DrawFontText(mincho, 261, 191, kClosingWord, Rgb(0, 0, 0));
    board.DrawFontText(mincho, 262, 192, kClosingWord, Rgb(255, 255, 255));
    board.DrawFontText(mincho, 263, 192, kClosingWord, Rgb(255, 255, 255));
}

void DrawRankHeadline(BoardCommands& board, int rankNumber) {
    board.DrawFontTextBox({"ＭＳ ゴシック", SixteenPointTenths()}, kHeadlineRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                          RankingHeadlineText(rankNumber), kWhiteIndex);
}

void DrawHeadline(BoardCommands& board, const ScoreTable& table, int newIndex) {
    switch (RankingHeadlineFor(newIndex)) {
        case RankingHeadline::None:
            break;
        case RankingHeadline::HighestScore:
            board.DrawBitmap(kHighestScoreBannerBitmap, 237, 104, 0, 0, 0, 0, -1);
            break;
        case RankingHeadline::NearTheTop:
            board.DrawBitmap(kNearTheTopBannerBitmap, 237, 104, 0, 0, 0, 0, -1);
            break;
        case RankingHeadline::RankNumber:
            DrawRankHeadline(board, RankNumber(table, newIndex));
            break;
    }
}

void DrawRows(BoardCommands& board, const ScoreTable& table, int newIndex, int game) {
    for (const RankingRow& row : RankingRows(table, newIndex, game)) {
        if (row.isNew) {
            board.FillRect(kBarX, row.y, kBarWidth, kBarHeight, kRedIndex);
            board.Say(row.text);
        }
        board.DrawText(kRowX, row.y, row.text, kWhiteIndex);
    }
}

// A click anywhere, waited for first 200 ms and then in 500-ms steps while
// more() allows. As a pause that ends by itself (notice), the fast pace
// shortens it and its first skip ends it all.
template <class More>
int WaitForClickAnywhere(BoardCommands& board, bool notice, More&& more) {
    board.Ask({});
    board.NameAnswer(kAnywhereValue, kGoOnText);
    auto wait = [&](int ms) { return notice ? board.WaitNotice(kAnywhereKind, ms) : board.WaitChoice(kAnywhereKind, ms); };
    int choice = wait(200);
    while (choice != kAnywhereValue && more() && !(notice && board.AnimationSkipped())) choice = wait(500);
    return choice;
}

}  // namespace

int RankingListStart(int newIndex) { return newIndex >= 10 ? newIndex - 5 : 0; }

RankingHeadline RankingHeadlineFor(int newIndex) {
    if (newIndex < 0) return RankingHeadline::None;
    if (newIndex == 0) return RankingHeadline::HighestScore;
    if (newIndex < 10) return RankingHeadline::NearTheTop;
    return RankingHeadline::RankNumber;
}

std::string RankingHeadlineText(int rankNumber) { return FormatText(Tr("第 %1 位"), {std::to_string(rankNumber)}); }

std::string RankingRowText(int rankNumber, const ScoreRecord& record, int game) {
    const std::string_view result = Tr(record.first > record.second   ? N_("勝ち")
                                       : record.first < record.second ? N_("負け")
                                                                      : N_("引分"));
    const std::string unit(ScoreUnitWord(game));
    const std::string date = LocalDateText(static_cast<std::time_t>(record.time));
    char text[160];
    const std::string resultText(result);
    std::snprintf(text, sizeof text, std::string(Tr("  %4d位   %s %4d%s %4d%s   日付 %s")).c_str(), rankNumber, resultText.c_str(),
                  static_cast<int>(record.first), unit.c_str(), static_cast<int>(record.second), unit.c_str(),
                  date.c_str());
    return text;
}

std::vector<RankingRow> RankingRows(const ScoreTable& table, int newIndex, int game) {
    std::vector<RankingRow> rows;
    const int start = RankingListStart(newIndex);
    const auto ranks = RankNumbers(table);
    int y = kFirstRowY;
    for (int i = 0; i < kScoreRecordsPerTable && table.records[i].Used(); ++i) {
        if (i < start) continue;
        if (i >= start + kRankingRows) break;
        rows.push_back({i, y, i == newIndex, RankingRowText(ranks[i], table.records[i], game)});
        y += kRowStep;
    }
    return rows;
}

void ShowRankingScreen(BoardCommands& board, const SaveFolder& scoreFolder, int won, int first, int second, int game) {
    if (game < 1 || game > kScoreGames) return;
    // Waiting for the score file's lock is an abort point like every wait.
    const ScoreOutcome outcome =
        RecordMatchScore(scoreFolder, game, won, first, second, [&board](int ms) { board.Wait(ms); });

    DibImage picture;
    picture.LoadResourceBitmap(won ? kWonPictureBitmap : kLostPictureBitmap, -1);
    RevealPicture(board, picture);

    board.StopSound(0);
    board.PlaySound(won ? kWonSound : kLostSound, 0);
    board.Wait(2000);

    FadeInClosingWord(board);
    board.Say(kClosingWord);

    // The button goes into the first free entry; a full table adds none and
    // the waits just run out.
    board.AddButton(0, 0, kBoardWidth, kBoardHeight, kAnywhereValue, kAnywhereKind);
    int more = kPauseMoreWaits;
    {
        AnimationScope pause(board);
        WaitForClickAnywhere(board, true, [&more] { return more-- > 0; });
    }

    board.DrawBitmap(kRankingPanelBitmap, 110, 90, 0, 0, 0, 0, -1);
    DrawHeadline(board, outcome.table, outcome.index);
    DrawRows(board, outcome.table, outcome.index, game);

    // The deadline counts from the end of the first 200-ms wait.
    Clock& clock = CurrentClock();
    std::int64_t deadline = 0;
    bool first_wait = true;
    WaitForClickAnywhere(board, false, [&] {
        if (first_wait) {
            deadline = clock.Seconds() + board.PacedMs(kFinalWaitSeconds * 1000) / 1000;
            first_wait = false;
        }
        return clock.Seconds() <= deadline;
    });

    board.RemoveButtonsByKind(kAnywhereKind);
}

void ScoreRanking::operator()(BoardCommands& board, int won, int first, int second, int game) const {
    ShowRankingScreen(board, folder_, won, first, second, game);
}

void StatisticsRecorder::operator()(BoardCommands& board, const MatchSummary& match) const {
    UpdateStatistics(
        folder_, [&match](Statistics& s) { CountMatch(s, match); }, [&board](int ms) { board.Wait(ms); });
}

}  // namespace tsukimado
