// How the headless and the window runner start a game run: the same classes, services and first
// scene, so a run behaves alike with and without a window.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>

#include "session/game_session.h"
#include "session/replay/run_recording.h"

namespace br::app {

struct GameStart {
    std::filesystem::path contentDir;
    engine::SceneFileLimits sceneFiles;
    std::filesystem::path dataDir;
    unsigned seed = 1;
    int scene = 1;  // build index of the first scene
    AdNetworkConfig ads;
    std::FILE* echoLog = stdout;         // where the device log's lines are echoed as written
    replay::RecordingOptions recording;  // every level attempt is recorded; where the replays go
    bool keepRecords = true;             // whether the session keeps them, and what the devices were asked
};

// Registers every game class, opens the services with the device log echoed to standard output, and
// loads the first scene. The devices are `realDevices`' (a played game's) or, without them, the
// recording stand-ins. Null when the scene list or the first scene cannot be read; the log has said
// why by then.
std::unique_ptr<GameSession> startGame(const GameStart& start, RealDevices* realDevices = nullptr);

}  // namespace br::app
