#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/DealFromDeck.h"

using namespace tsukimado;

namespace {

// Records what DealFromDeck asks of the board.
struct RecordingBoard {
    std::vector<std::string> calls;
    void SaveArea(int x, int y, int w, int h) {
        calls.push_back("SaveArea " + std::to_string(x) + "," + std::to_string(y) + "," +
                        std::to_string(w) + "," + std::to_string(h));
    }
    void RestoreArea() { calls.push_back("RestoreArea"); }
    void Wait(int ms) { calls.push_back("Wait " + std::to_string(ms)); }
    void PlaySound(int slot, int mode) {
        calls.push_back("PlaySound " + std::to_string(slot) + "," + std::to_string(mode));
    }
    void Card(const char* name, int x, int y, int index) {
        calls.push_back(std::string(name) + " " + std::to_string(x) + "," + std::to_string(y) + "," +
                        std::to_string(index));
    }
    void DrawCard(int x, int y, int index) { Card("DrawCard", x, y, index); }
    void DrawCardInverted(int x, int y, int index) { Card("DrawCardInverted", x, y, index); }
    void FlipCard(int x, int y, int index, int clear) { Card("FlipCard", x, y, index * 10 + clear); }
    void FlipCardInverted(int x, int y, int index, int clear) {
        Card("FlipCardInverted", x, y, index * 10 + clear);
    }
};

}  // namespace

TEST(DealFromDeck, RunsTheEightStepsAtEitherDeck) {
    for (bool humanDeals : {true, false}) {
        RecordingBoard board;
        const DeckPlace& deck = DeckPlaceFor(humanDeals);
        DealFromDeck(
            board, deck, [&] { board.calls.push_back("show"); },
            [&] { board.calls.push_back("place"); });
        const std::string save = humanDeals ? "SaveArea 128,292,47,79" : "SaveArea 272,28,47,79";
        EXPECT_EQ(board.calls, (std::vector<std::string>{save, "show", "Wait 300", "RestoreArea",
                                                         "PlaySound 10,0", "Wait 100", "place",
                                                         "Wait 300"}));
    }
}

TEST(DealFromDeck, StacksAndFacesAtEachDeck) {
    RecordingBoard board;
    DrawDeckStack(board, DeckPlaceFor(true));
    FlipFaceAtDeck(board, DeckPlaceFor(true), 7);
    DrawDeckStack(board, DeckPlaceFor(false));
    FlipFaceAtDeck(board, DeckPlaceFor(false), 10);
    // Flips are recorded as index * 10 + clear flag: always over the deck (0).
    EXPECT_EQ(board.calls, (std::vector<std::string>{
                               "DrawCard 124,304,11", "DrawCard 122,302,11", "DrawCard 120,300,11",
                               "FlipCardInverted 128,292,70",
                               "DrawCardInverted 284,24,11", "DrawCardInverted 282,22,11",
                               "DrawCardInverted 280,20,11", "FlipCard 272,28,100"}));
}
