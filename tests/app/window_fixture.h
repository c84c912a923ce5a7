// A game session on the window fixtures (tests/app/fixtures/window), for checking what the window
// front end would show without opening a window.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/game_classes.h"
#include "app/game_session.h"

namespace br::app::window::test {

inline const std::filesystem::path kWindowFixtures =
    std::filesystem::path(BR_SOURCE_DIR) / "tests" / "app" / "fixtures" / "window";

// Build indices of the fixture scenes.
inline constexpr int kWindowCheckScene = 0;
inline constexpr int kUiRulesScene = 1;
inline constexpr int kSceneViewScene = 2;

// A test calls load() before anything else: world() and object() need the session it creates.
class WindowFixtureTest : public ::testing::Test {
protected:
    void load(int buildIndex) {
        registerGameClasses();
        // Clears what an earlier test in this process left behind, before the new session is
        // built.
        resetProcessState();
        // The process id keeps test programs running at the same time out of each other's data.
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("busroute-window-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir_);
        SessionConfig config;
        config.contentDir = kWindowFixtures;
        config.dataDir = dataDir_;
        session_ = std::make_unique<GameSession>(config);
        ASSERT_TRUE(session_->scenesReadable());
        ASSERT_TRUE(session_->world().loadSceneNow(buildIndex)) << joinedLog();
    }
    void TearDown() override {
        // The session goes first, since it runs on the directory removed below.
        session_.reset();
        std::error_code ec;
        // The path is empty if load() was never called. The error code keeps a failed removal from
        // throwing during teardown.
        if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
    }
    engine::World& world() { return session_->world(); }
    engine::SceneObject& object(std::string_view path) {
        engine::SceneObject* o = world().findObject(path);
        if (!o) ADD_FAILURE() << "no object " << path;
        return *o;
    }
    // Gives an empty text when there is no session, so it can be used in any failure message.
    std::string joinedLog() const {
        std::string out;
        if (session_)
            for (const auto& line : session_->log().lines()) out += line + "\n";
        return out;
    }

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<GameSession> session_;
};

}  // namespace br::app::window::test
