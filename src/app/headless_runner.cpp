#include "app/headless_runner.h"

#include <string>

#include "tools/drive/autopilot.h"

namespace br::app {

int runHeadless(const HeadlessOptions& options) {
    const auto session = startGame(options, Devices::Recording);
    if (!session) return 2;
    engine::World& world = session->world();
    Autopilot autopilot(world);
    OutcomeReporter outcomes;
    replay::RunRecording recording(*session, options.recording);
    for (long long i = 0; i < options.frames; ++i) {
        if (options.autopilot) autopilot.act();
        recording.beforeFrame(engine::kDefaultFrame);
        world.step(engine::kDefaultFrame);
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
