// One run of the game: the chosen services, the scene list and the runtime that uses them.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/recording_log.h"
#include "engine/scene_file/bounded_read.h"
#include "engine/world.h"
#include "platform/audio.h"
#include "platform/haptics.h"
#include "platform/links.h"
#include "platform/local_clock.h"
#include "platform/preferences.h"
#include "platform/random.h"

namespace br::app {

struct SessionConfig {
    std::filesystem::path contentDir;
    engine::SceneFileLimits sceneFiles;  // scene files and the scene list above it are refused unread
    std::filesystem::path dataDir;  // where the preferences database lives
    unsigned seed = 1;
    // Real sound, rumble and link opening (a played game); otherwise recording stand-ins that
    // tests and scenario runs can read back.
    bool realDevices = false;
    std::FILE* echoLog = nullptr;  // device log lines are echoed here as written
};

class GameSession {
public:
    explicit GameSession(const SessionConfig& config);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::World& world() { return *world_; }
    engine::RecordingLog& log() { return log_; }
    IPreferences& prefs() { return *prefs_; }
    IAudio& audio() { return *audio_; }
    IHaptics& haptics() { return *haptics_; }
    ILinkOpener& links() { return *links_; }
    const SessionConfig& config() const { return config_; }
    // False when the scene list could not be read; its problems are in the log.
    bool scenesReadable() const { return scenesReadable_; }

private:
    SessionConfig config_;
    engine::RecordingLog log_;
    std::unique_ptr<IPreferences> prefs_;
    std::unique_ptr<IAudio> audio_;
    std::unique_ptr<IHaptics> haptics_;
    std::unique_ptr<ILinkOpener> links_;
    std::unique_ptr<IRandom> random_;
    std::unique_ptr<ILocalClock> clock_;
    std::unique_ptr<engine::SceneSource> scenes_;
    bool scenesReadable_ = false;
    std::unique_ptr<engine::World> world_;
};

}  // namespace br::app
