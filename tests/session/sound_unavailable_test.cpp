// Without a sound device (the audio service says nothing can be heard) the shipped screens say so:
// the menu's state line and the gameplay Settings read "Sound: unavailable", and the sound switch,
// which would change nothing a player hears, is not shown, so neither a click nor Tab reaches it.
// With a device they read as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/null/recording_audio.h"
#include "engine/builtin_components.h"
#include "screens/game_play_ui_manager.h"
#include "session/game_classes.h"
#include "session/game_session.h"
#include "support/temp_dir.h"

namespace br::app {
namespace {

class SoundUnavailable : public ::testing::TestWithParam<bool> {
protected:
    void load(int buildIndex) {
        registerGameClasses();
        resetProcessState();
        SessionConfig config;
        config.contentDir = std::filesystem::path(BR_SOURCE_DIR) / "content";
        config.dataDir = data_.path();
        session_ = std::make_unique<GameSession>(config);
        auto* audio = dynamic_cast<RecordingAudio*>(&session_->audio());
        ASSERT_NE(audio, nullptr);
        audio->setAvailable(deviceOpen());
        ASSERT_TRUE(session_->world().loadSceneNow(buildIndex));
        session_->world().runFrames(1);
    }
    bool deviceOpen() const { return GetParam(); }
    engine::World& world() { return session_->world(); }
    bool shown(std::string_view path) {
        engine::SceneObject* o = world().findObject(path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->activeInHierarchy();
    }
    std::string text(std::string_view path) {
        engine::SceneObject* o = world().findObject(path);
        return o ? o->GetComponent<engine::TextLabel>()->text() : "<no " + std::string(path) + ">";
    }

    br::test::TempDir data_;
    std::unique_ptr<GameSession> session_;
};

TEST_P(SoundUnavailable, TheMenuSaysWhetherSoundCanBeHeard) {
    load(0);
    EXPECT_EQ(text("Canvas/Home/SettingsState"),
              deviceOpen() ? "Sound: on    Vibration: on" : "Sound: unavailable    Vibration: on");
}

TEST_P(SoundUnavailable, TheGameplaySettingsShowTheSwitchOnlyWhenSoundCanBeHeard) {
    load(1);
    EXPECT_EQ(shown("Canvas/Settings/SoundOn"), deviceOpen());
    EXPECT_FALSE(shown("Canvas/Settings/SoundOff"));
    EXPECT_EQ(shown("Canvas/Settings/SoundUnavailable"), !deviceOpen());
    EXPECT_EQ(text("Canvas/Settings/SoundUnavailable"), "Sound: unavailable");

    // The HUD's switch run from elsewhere (the pause panel's Settings goes through it) shows its
    // button again; by the end of that frame it is hidden once more.
    GamePlayUIManager::instance->AudioOnOff(true);
    world().runFrames(1);
    EXPECT_EQ(shown("Canvas/Settings/SoundOff"), deviceOpen());
    EXPECT_FALSE(shown("Canvas/Settings/SoundOn"));
    EXPECT_EQ(shown("Canvas/Settings/SoundUnavailable"), !deviceOpen());
}

INSTANTIATE_TEST_SUITE_P(, SoundUnavailable, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithADevice" : "WithoutADevice"; });

}  // namespace
}  // namespace br::app
