#include "app/headless_runner.h"

#include <string>

#include "tools/drive/autopilot.h"

namespace br::app {

int runHeadless(const HeadlessOptions& options) {
    // Nothing reads a headless run's log or its devices' records back (the log is echoed as written),
    // so a long run keeps none of them.
    GameStart start = options;
    start.keepRecords = false;
    const auto session = startGame(start, Devices::Recording);
    if (!session) return 2;
    engine::World& world = session->world();
    Autopilot autopilot(world);
    OutcomeReporter outcomes;
    replay::RunRecording recording(*session, options.recording);
    for (long long i = 0; i < options.frames; ++i) {
        if (options.autopilot) autopilot.act();
        world.step(recording.beforeFrame(engine::kDefaultFrame));
        session->deliverAdAnswers();
        recording.afterFrame();
        session->deliverDueNotifications();
        outcomes.look(session->log());
    }
    session->log().diagnostic("headless run ended after " + std::to_string(options.frames) + " frames (" +
                              std::to_string(world.sinceStart()) + " s of game time)");
    return 0;
}

}  // namespace br::app
