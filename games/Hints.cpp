#include "games/Hints.h"

#include <cstdio>

namespace tsukimado {

HintTable HintTableOf(const DecisionOdds& odds, const std::vector<AnswerButton>& buttons) {
    HintTable table;
    const int best = odds.Best();
    for (const AnswerOdds& a : odds.answers) {
        for (const AnswerButton& b : buttons) {
            if (b.answer != a.answer) continue;
            const double n = a.odds.Settlements() > 0 ? a.odds.Settlements() : 1;
            table.lines.push_back({b.value, b.label, a.odds.win / n, a.odds.draw / n, a.odds.lose / n, a.odds.points});
            if (a.answer == best) table.best = b.value;
            break;
        }
    }
    return table;
}

DecisionOdds RaiseOdds(const DecisionOdds& perUnit, int units) {
    DecisionOdds odds;
    const AnswerOdds* best = perUnit.Find(perUnit.Best());
    if (!best) return odds;
    Odds raise = best->odds, keep = best->odds;
    raise.points *= units + 1;
    keep.points *= units;
    odds.answers = {{kAnswerRaise, raise}, {kAnswerKeepStake, keep}};
    return odds;
}

HintSource MakeHint(std::function<DecisionOdds()> compute, std::vector<AnswerButton> buttons) {
    return [compute = std::move(compute), buttons = std::move(buttons)] { return HintTableOf(compute(), buttons); };
}

namespace {

// The hand name without the padding that lines it up in the panel.
std::string Trimmed(const std::string& name) {
    static const std::string kWide = "　";
    std::string s = name;
    auto strip = [&](bool front) {
        for (bool again = true; again;) {
            again = false;
            if (s.empty()) return;
            if (front && s.compare(0, kWide.size(), kWide) == 0) { s.erase(0, kWide.size()); again = true; }
            else if (front && s[0] == ' ') { s.erase(0, 1); again = true; }
            else if (!front && s.size() >= kWide.size() && s.compare(s.size() - kWide.size(), kWide.size(), kWide) == 0) {
                s.erase(s.size() - kWide.size()); again = true;
            } else if (!front && s.back() == ' ') { s.pop_back(); again = true; }
        }
    };
    strip(true);
    strip(false);
    return s;
}

}  // namespace

std::vector<std::string> CoachLines(int dealerResult, const std::string& dealerHand,
                                    const std::string& playerHand, const CoachNote& note) {
    std::vector<std::string> lines{std::string(Tr(kCoachHead))};
    const std::string d = Trimmed(std::string(Tr(dealerHand))), p = Trimmed(std::string(Tr(playerHand)));
    if (dealerResult == 0) {
        lines.push_back(FormatText(Tr(kCoachDraw), {d, p}));
    } else if (dealerResult > 0) {
        lines.push_back(FormatText(Tr(kCoachBeats), {d, p}));
    } else {
        lines.push_back(FormatText(Tr(kCoachBeats), {p, d}));
    }
    if (!note.detail.empty()) lines.push_back(note.detail);
    if (!note.taken || note.table.lines.empty()) return lines;
    if (note.chosen == note.table.best) {
        lines.push_back(std::string(Tr(kCoachWasBest)));
        return lines;
    }
    for (const HintLine& line : note.table.lines) {
        if (line.value != note.table.best) continue;
        char win[16], points[16];
        std::snprintf(win, sizeof win, "%d", static_cast<int>(line.win * 100 + 0.5));
        std::snprintf(points, sizeof points, "%+.1f", line.points);
        lines.push_back(FormatText(Tr(kCoachBest), {line.label, win, points}));
    }
    return lines;
}

}  // namespace tsukimado
