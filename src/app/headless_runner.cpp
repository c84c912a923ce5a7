#include "app/headless_runner.h"

#include <cstdio>

#include "app/autopilot.h"
#include "app/game_classes.h"
#include "app/game_session.h"

namespace br::app {

int runHeadless(const HeadlessOptions& options) {
    registerGameClasses();
    SessionConfig config;
    config.contentDir = options.contentDir;
    config.dataDir = options.dataDir;
    config.seed = options.seed;
    config.echoLog = stdout;
    GameSession session(config);
    if (!session.scenesReadable()) return 2;
    engine::World& world = session.world();
    if (!world.loadSceneNow(options.scene)) return 2;
    Autopilot autopilot(world);
    for (long long i = 0; i < options.frames; ++i) {
        if (options.autopilot) autopilot.act();
        world.step();
    }
    session.log().diagnostic("headless run ended after " + std::to_string(options.frames) + " frames (" +
                             std::to_string(world.sinceStart()) + " s of game time)");
    return 0;
}

}  // namespace br::app
