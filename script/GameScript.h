#pragma once
// Base class of every script that runs on GameThread: the title screen and
// the three games. Scripts never touch a window; every visible effect and
// every wait goes through the commands they are built with.
#include <functional>
#include <memory>

#include "script/BoardCommands.h"

namespace tsukimado {

class GameScript {
public:
    explicit GameScript(BoardCommands& commands) : commands_(commands) {}
    virtual ~GameScript() = default;
    GameScript(const GameScript&) = delete;
    GameScript& operator=(const GameScript&) = delete;

    // The script body.
    virtual void Run() {}
    // Called before the script object is deleted at shut-down.
    virtual void OnStop() {}

    BoardCommands& Commands() const { return commands_; }

private:
    BoardCommands& commands_;
};

// Makes a script on the given commands (the title's games, the Board's
// first script).
using GameScriptFactory = std::unique_ptr<GameScript> (*)(BoardCommands& commands);

// The screen at the end of a match (the ranking): the human won or not, the
// two values recorded, the game number.
using RankingScreen = std::function<void(BoardCommands& commands, int won, int first, int second, int game)>;
// Where a finished match is counted for the player's statistics.
using StatisticsHook = std::function<void(BoardCommands& commands, const MatchSummary& match)>;

}  // namespace tsukimado
