#include "games/texts/SpokenTexts.h"

#include "util/Language.h"

namespace tsukimado {

namespace {

constexpr const char* kCardSeparator = N_("、");
constexpr const char* kHumanCardsText = N_("貴方の札 %1、合計 %2");
constexpr const char* kPlayerCardsText = N_("%1の札 %2");
constexpr const char* kDealerCardsText = N_("胴前(%1)の札 %2");
constexpr const char* kPlayerPointsText = N_("%1 %2点");
constexpr const char* kBankruptPointsText = N_("%1 破産");
constexpr const char* kDealerIsText = N_("胴前は%1");

}  // namespace

std::string JoinSpoken(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        if (line.empty()) continue;
        if (!text.empty()) text += ' ';
        text += Tr(line);
    }
    return text;
}

std::string SpokenCards(std::span<const int> cards) {
    std::string text;
    for (int card : cards) {
        if (!IsCardRank(card)) continue;
        if (!text.empty()) text += Tr(kCardSeparator);
        text += std::to_string(card);
    }
    return text;
}

std::string HumanCardsLine(std::span<const int> cards, int total) {
    return FormatText(Tr(kHumanCardsText), {SpokenCards(cards), std::to_string(total)});
}

std::string PlayerCardsLine(int player, std::span<const int> cards) {
    return FormatText(Tr(kPlayerCardsText), {PlayerName(player), SpokenCards(cards)});
}

std::string DealerCardsLine(int dealer, std::span<const int> cards) {
    return FormatText(Tr(kDealerCardsText), {PlayerName(dealer), SpokenCards(cards)});
}

std::string ScoreboardLine(const MatchState& state, bool withDealer) {
    std::string text;
    for (int p = 0; p < kPlayerCount; ++p) {
        if (p > 0) text += Tr(kCardSeparator);
        const std::string line = state.bankrupt[p]
                                     ? FormatText(Tr(kBankruptPointsText), {PlayerName(p)})
                                     : FormatText(Tr(kPlayerPointsText), {PlayerName(p), std::to_string(state.points[p])});
        text += line;
    }
    if (withDealer) {
        text += Tr(kCardSeparator);
        text += DealerLine(state.dealer);
    }
    return text;
}

std::string DealerLine(int dealer) { return FormatText(Tr(kDealerIsText), {PlayerName(dealer)}); }

std::string NoticeSpeech(std::span<const NoticeLine> notice) {
    std::string text;
    for (const NoticeLine& line : notice) {
        if (line.text.empty()) continue;
        if (!text.empty()) text += ' ';
        text += Tr(line.text);
    }
    return text;
}

}  // namespace tsukimado
