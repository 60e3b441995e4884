#include "app/StatisticsDialog.h"

#include "score/ScoreFile.h"

namespace tsukimado {

namespace {

constexpr int kContentWidth = 430;
constexpr int kRowHeight = 20;
constexpr int kTableTop = 12;
constexpr int kLabelWidth = 150;
constexpr int kColumnWidth = 90;
constexpr int kButtonsTop = kTableTop + (kStatisticsRows + 1) * kRowHeight + 14;
constexpr int kContentHeight = kButtonsTop + 26 + 12;

constexpr const char* kGameHeadings[kStatisticsGames] = {N_("おいちょかぶ"), N_("きんご"), N_("指込")};
constexpr const char* kRowLabels[kStatisticsRows] = {
    N_("対戦数"), N_("勝った対戦"), N_("負けた対戦"), N_("うち破産"), N_("最高得点"),
    N_("平均得点"), N_("最長連勝"), N_("子で勝った回"), N_("親で勝った回"),
};

// A number of points and the game's unit word ("260文", "260 mon").
std::string Points(std::int64_t points, int game) {
    return FormatText(TrContext("statistics", "%1%2"), {std::to_string(points), std::string(ScoreUnitWord(game))});
}

}  // namespace

StatisticsTable StatisticsTableFor(const Statistics& statistics) {
    StatisticsTable table;
    for (int g = 0; g < kStatisticsGames; ++g) table.headings[g] = Tr(kGameHeadings[g]);
    for (int r = 0; r < kStatisticsRows; ++r) table.labels[r] = Tr(kRowLabels[r]);
    for (int g = 0; g < kStatisticsGames; ++g) {
        const GameStatistics& s = statistics.games[g];
        const int game = g + 1;
        const bool any = s.played > 0;
        const std::string none = "—";
        const std::array<std::string, kStatisticsRows> column = {
            std::to_string(s.played),
            std::to_string(s.won),
            std::to_string(s.lost),
            std::to_string(s.bankrupt),
            any ? Points(s.bestPoints, game) : none,
            any ? Points(s.AveragePoints(), game) : none,
            std::to_string(s.longestRun),
            std::to_string(s.dealsWonAsPlayer),
            std::to_string(s.dealsWonAsDealer),
        };
        for (int r = 0; r < kStatisticsRows; ++r) table.values[r][g] = column[r];
    }
    return table;
}

bool CResetStatisticsDlg::Create(Window* owner) {
    if (!CreateFramed(owner, 300, 76, std::string(Tr(kStatisticsTitle)))) return false;
    question_.Create(*this, -1, Place(12, 12, 276, 18), std::string(Tr(kStatisticsResetQuestion)));
    question_.SetStyle(CStatic::kNoWrap);
    question_.SetFont(DialogFont());
    reset_.Create(*this, IDOK, Place(116, 40, 80, 24), std::string(Tr("消す")));
    reset_.SetFont(DialogFont());
    keep_.Create(*this, IDCANCEL, Place(208, 40, 80, 24), std::string(Tr("やめる")));
    keep_.SetFont(DialogFont());
    return true;
}

bool CStatisticsDlg::Create(Window* owner) {
    if (!CreateFramed(owner, kContentWidth, kContentHeight, std::string(Tr(kStatisticsTitle)))) return false;
    for (int g = 0; g < kStatisticsGames; ++g) {
        headings_[g].Create(*this, -1, Place(12 + kLabelWidth + g * kColumnWidth, kTableTop, kColumnWidth, 18));
        headings_[g].SetStyle(CStatic::kCenter | CStatic::kNoWrap);
        headings_[g].SetFont(DialogFont());
    }
    for (int r = 0; r < kStatisticsRows; ++r) {
        const int y = kTableTop + (r + 1) * kRowHeight;
        labels_[r].Create(*this, -1, Place(12, y, kLabelWidth, 18));
        labels_[r].SetStyle(CStatic::kNoWrap);
        labels_[r].SetFont(DialogFont());
        for (int g = 0; g < kStatisticsGames; ++g) {
            CStatic& value = values_[r][g];
            value.Create(*this, -1, Place(12 + kLabelWidth + g * kColumnWidth, y, kColumnWidth, 18));
            value.SetStyle(CStatic::kCenter | CStatic::kNoWrap);
            value.SetFont(DialogFont());
        }
    }
    reset_.Create(*this, kStatisticsResetId, Place(kContentWidth - 12 - 80 - 10 - 80, kButtonsTop, 80, 26),
                  std::string(Tr("消去...")));
    reset_.SetFont(DialogFont());
    ok_.Create(*this, IDOK, Place(kContentWidth - 12 - 80, kButtonsTop, 80, 26), std::string(Tr("閉じる")));
    ok_.SetFont(DialogFont());
    Show(ReadStatistics(StatisticsFilePath(folder_.directory)));
    return true;
}

void CStatisticsDlg::Show(const Statistics& statistics) {
    shown_ = statistics;
    const StatisticsTable table = StatisticsTableFor(statistics);
    for (int g = 0; g < kStatisticsGames; ++g) headings_[g].SetWindowText(table.headings[g]);
    for (int r = 0; r < kStatisticsRows; ++r) {
        labels_[r].SetWindowText(table.labels[r]);
        for (int g = 0; g < kStatisticsGames; ++g) values_[r][g].SetWindowText(table.values[r][g]);
    }
}

void CStatisticsDlg::OnCommand(int id, int code) {
    if (id != kStatisticsResetId) {
        CFramedDialog::OnCommand(id, code);
        return;
    }
    CResetStatisticsDlg question;
    if (!question.Create(this)) return;
    question_ = &question;
    const int answer = RunNested(question);
    question_ = nullptr;
    if (answer != IDOK) return;
    UpdateStatistics(folder_, [](Statistics& s) { s = {}; });
    Show(ReadStatistics(StatisticsFilePath(folder_.directory)));
}

}  // namespace tsukimado
