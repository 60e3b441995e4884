#pragma once
// What a suite hands the title screen: the games it offers and the New Year
// flag the main window waits for. A fixture derives from it and starts the
// title with h.Start(Title()).
#include <atomic>
#include <functional>
#include <memory>

#include "games/KingoScript.h"
#include "games/OichoKabuScript.h"
#include "games/SashikomiScript.h"
#include "games/TitleScript.h"
#include "script/GameRegistry.h"

namespace tsukimado::testing {

class TitleSetup {
protected:
    std::atomic<bool>& NewYearPicturePending() { return *new_year_pending_; }
    void RegisterGameScript(int game, GameScriptFactory factory) { games_.Register(game, factory); }
    void RegisterOichoKabuScript() { tsukimado::RegisterOichoKabuScript(games_); }
    void RegisterKingoScript() { tsukimado::RegisterKingoScript(games_); }
    void RegisterSashikomiScript() { tsukimado::RegisterSashikomiScript(games_); }
    void RegisterAllGames() {
        RegisterOichoKabuScript();
        RegisterKingoScript();
        RegisterSashikomiScript();
    }
    std::function<std::unique_ptr<GameScript>(BoardCommands&)> Title() {
        return [this](BoardCommands& commands) {
            return std::make_unique<TitleScript>(commands, games_, new_year_pending_);
        };
    }

    GameRegistry games_;
    std::shared_ptr<std::atomic<bool>> new_year_pending_ = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace tsukimado::testing
