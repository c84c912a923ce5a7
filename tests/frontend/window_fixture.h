// A game session on the window fixtures (tests/frontend/fixtures/window), for checking what the window
// front end would show without opening a window.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "session/game_classes.h"
#include "session/game_session.h"
#include "support/temp_dir.h"

namespace br::app::window::test {

inline const std::filesystem::path kWindowFixtures =
    std::filesystem::path(BR_SOURCE_DIR) / "tests" / "frontend" / "fixtures" / "window";

// Build indices of the fixture scenes.
inline constexpr int kWindowCheckScene = 0;
inline constexpr int kUiRulesScene = 1;
inline constexpr int kSceneViewScene = 2;
inline constexpr int kLoadingScene = 3;

// There is no session until load() has run, so world() and object() may only be used after it.
class WindowFixtureTest : public ::testing::Test {
protected:
    // May be called again within a test: the new session replaces the old one but gets the same
    // data directory, so files saved there remain for it. A failed assertion here returns from
    // load() only, not from the calling test.
    void load(int buildIndex) {
        registerGameClasses();
        resetProcessState();
        if (!dataDir_) dataDir_ = std::make_unique<br::test::TempDir>();
        SessionConfig config;
        config.contentDir = kWindowFixtures;
        config.dataDir = dataDir_->path();
        session_ = std::make_unique<GameSession>(config);
        ASSERT_TRUE(session_->scenesReadable());
        ASSERT_TRUE(session_->world().loadSceneNow(buildIndex)) << joinedLog();
    }
    void TearDown() override {
        // The session goes before the directory it was given to work in.
        session_.reset();
        dataDir_.reset();
    }
    engine::World& world() { return session_->world(); }
    engine::SceneObject& object(std::string_view path) {
        engine::SceneObject* o = world().findObject(path);
        if (!o) ADD_FAILURE() << "no object " << path;
        return *o;
    }
    std::string joinedLog() const {
        std::string out;
        // Without a session the result is empty, so this can be used in a failure message at any
        // point.
        if (session_)
            for (const auto& line : session_->log().lines()) out += line + "\n";
        return out;
    }

private:
    // Declared before the session so that default destruction, which runs in reverse, also ends
    // the session first.
    std::unique_ptr<br::test::TempDir> dataDir_;
    std::unique_ptr<GameSession> session_;
};

}  // namespace br::app::window::test
