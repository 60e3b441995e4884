#include "games/texts/MatchTexts.h"

#include "util/Language.h"
#include "util/ShiftJis.h"

namespace tsukimado {

namespace {

constexpr std::array<std::string_view, kPlayerCount> kNames = {N_("貴方"), N_("銀次"), N_("お京さん"), N_("弥平")};

constexpr std::array<std::string_view, kDealsPerMatch> kDealTitles = {
    N_("　一戦目　　"), N_("　二戦目　　"), N_("　三戦目　　"), N_("　四戦目　　"), N_("　五戦目　　"),
    N_("　六戦目　　"), N_("　七戦目　　"), N_("　八戦目　　"), N_("　九戦目　　"), N_("　十戦目　　"),
    N_("　十一戦目　"), N_("　最終戦　　"),
};

constexpr std::array<std::string_view, 10> kFullWidthDigits = {"０", "１", "２", "３", "４",
                                                               "５", "６", "７", "８", "９"};

}  // namespace

std::string_view PlayerName(int player) {
    return player >= 0 && player < kPlayerCount ? Tr(kNames[player]) : std::string_view{};
}

std::string_view DealTitle(int deal) {
    return deal >= 0 && deal < kDealsPerMatch ? kDealTitles[deal] : std::string_view{};
}

std::string PaddedPlayerName(int player) { return AlignRightShiftJis(PlayerName(player), 6); }

std::string FullWidthNumber(int value) {
    std::string text;
    // Through long long so that the lowest int has a magnitude too.
    long long magnitude = value;
    if (magnitude < 0) {
        text = "－";
        magnitude = -magnitude;
    }
    std::string digits = std::to_string(magnitude);
    for (char c : digits) text += kFullWidthDigits[c - '0'];
    return text;
}

std::array<NoticeLine, 5> SettlementNotice(int result, int amount, int player, std::string_view dealerHand,
                                           std::string_view playerHand) {
    constexpr int x = 477;
    const std::string name = AlignRightShiftJis(PlayerName(player), 4);
    const std::string padded = PaddedPlayerName(player);
    const std::string points = std::to_string(amount);
    const std::string dealer(dealerHand);
    const std::string hand(playerHand);
    if (result > 0) {
        return {{{x, 165, std::string(Tr("　 胴前の勝ちです 　")), 3},
                 {x, 195, FormatText(Tr("　　胴前　＋%1点　　"), {points}), 4},
                 {x, 210, dealer, 8},
                 {x, 240, FormatText(Tr("　　%1　－%2点"), {name, points}), 4},
                 {x, 255, hand, 8}}};
    }
    if (result < 0) {
        return {{{x, 165, FormatText(Tr("　%1の勝ちです 　"), {padded}), 3},
                 {x, 195, FormatText(Tr("　　胴前　－%1点　　"), {points}), 4},
                 {x, 210, dealer, 8},
                 {x, 240, FormatText(Tr("　　%1　＋%2点"), {name, points}), 4},
                 {x, 257, hand, 8}}};
    }
    return {{{x, 165, std::string(Tr("　　引き分けです　　")), 3},
             {x, 195, std::string(Tr("　　　　胴前　　　　")), 4},
             {x, 212, dealer, 8},
             {x, 240, FormatText(Tr("　　　%1"), {padded}), 4},
             {x, 257, hand, 8}}};
}

}  // namespace tsukimado
