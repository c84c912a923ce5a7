/*
 * Turns the start options into a running session with its first scene loaded, or into null.
 */
#include "session/game_start.h"

#include <cstdio>

#include "session/game_classes.h"

namespace br::app {

std::unique_ptr<GameSession> startGame(const GameStart& start, RealDevices* realDevices) {
    // Repeated starts in one process are fine: the registration runs once.
    registerGameClasses();
    SessionConfig config;
    config.contentDir = start.contentDir;
    config.sceneFiles = start.sceneFiles;
    config.dataDir = start.dataDir;
    config.seed = start.seed;
    config.realDevices = realDevices;
    config.echoLog = start.echoLog;
    config.keepRecords = start.keepRecords;
    config.ads = start.ads;
    auto session = std::make_unique<GameSession>(config);
    // An unreadable scene list skips the scene load, and returning null destroys the session just
    // opened.
    if (!session->scenesReadable() || !session->world().loadSceneNow(start.scene)) return nullptr;
    return session;
}

}  // namespace br::app
