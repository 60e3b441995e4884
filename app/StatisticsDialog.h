#pragma once
// The 成績 window: the player's statistics of the three games side by side,
// read from Stats.dat when it opens, with a reset that asks first.
#include <array>
#include <string>

#include "app/FramedDialog.h"
#include "platform/Dialog.h"
#include "score/Statistics.h"
#include "util/FileLocations.h"
#include "util/Language.h"

namespace tsukimado {

inline constexpr const char* kStatisticsTitle = N_("成績");
inline constexpr const char* kStatisticsResetQuestion = N_("三つの遊びの成績をすべて消しますか？");
constexpr int kStatisticsResetId = 1101;
constexpr int kStatisticsRows = 9;

// The texts of the window: a heading per game column and, per row, its
// label and a value per game.
struct StatisticsTable {
    std::array<std::string, kStatisticsGames> headings;
    std::array<std::string, kStatisticsRows> labels;
    std::array<std::array<std::string, kStatisticsGames>, kStatisticsRows> values;
};
StatisticsTable StatisticsTableFor(const Statistics& statistics);

// Asks before the statistics go: OK to reset, Cancel to keep them.
class CResetStatisticsDlg : public CFramedDialog {
public:
    bool Create(Window* owner);
    CButton& ResetButton() { return reset_; }
    CButton& KeepButton() { return keep_; }

private:
    CStatic question_;
    CButton reset_;
    CButton keep_;
};

class CStatisticsDlg : public CFramedDialog {
public:
    // folder: where Stats.dat is kept ("" shows empty statistics).
    explicit CStatisticsDlg(SaveFolder folder) : folder_(std::move(folder)) {}
    bool Create(Window* owner);

    const Statistics& Shown() const { return shown_; }
    CStatic& Value(int row, int game) { return values_[row][game - 1]; }
    CButton& ResetButton() { return reset_; }
    // While the reset's question is open: it, else null.
    CResetStatisticsDlg* Question() const { return question_; }

protected:
    void OnCommand(int id, int code) override;

private:
    void Show(const Statistics& statistics);

    SaveFolder folder_;
    Statistics shown_;
    std::array<CStatic, kStatisticsGames> headings_;
    std::array<CStatic, kStatisticsRows> labels_;
    std::array<std::array<CStatic, kStatisticsGames>, kStatisticsRows> values_;
    CButton reset_;
    CButton ok_;
    CResetStatisticsDlg* question_ = nullptr;
};

}  // namespace tsukimado
