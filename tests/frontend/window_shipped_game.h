// The shipped game on a fresh data directory, for window tests that need real screens: the menu,
// or the gameplay scene with its first level started as a player starts it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "session/game_classes.h"
#include "session/game_session.h"
#include "engine/builtin_components.h"
#include "support/temp_dir.h"

namespace br::app::window::test {

inline constexpr int kShippedMenuScene = 0;
inline constexpr int kShippedGameScene = 1;

class ShippedGame {
public:
    explicit ShippedGame(int buildIndex) {
        registerGameClasses();
        resetProcessState();
        SessionConfig config;
        config.contentDir = std::filesystem::path(BR_SOURCE_DIR) / "content";
        config.dataDir = dataDir_.path();
        session_ = std::make_unique<GameSession>(config);
        if (!session_->world().loadSceneNow(buildIndex)) ADD_FAILURE() << "scene " << buildIndex << " did not load";
    }
    // The first level started: Play, then Select; its clock counts behind the instruction panel.
    static std::unique_ptr<ShippedGame> levelInPlay() {
        auto game = std::make_unique<ShippedGame>(kShippedGameScene);
        game->world().runFrames(1);  // the screens' first-frame steps show the start panel
        game->click("Canvas/Panels/Start/Play");
        game->click("Canvas/Panels/Vehicles/SelectOrBuy");
        game->world().runFrames(2);
        return game;
    }
    engine::World& world() { return session_->world(); }
    void click(std::string_view path) {
        engine::SceneObject* o = world().findObject(path);
        ASSERT_NE(o, nullptr) << path;
        o->GetComponent<engine::ButtonWidget>()->click();
    }
    std::string text(std::string_view path) {
        engine::SceneObject* o = world().findObject(path);
        if (!o) return "<no " + std::string(path) + ">";
        return o->GetComponent<engine::TextLabel>()->text();
    }

private:
    br::test::TempDir dataDir_;
    std::unique_ptr<GameSession> session_;
};

}  // namespace br::app::window::test
