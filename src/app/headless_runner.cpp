/*
 * Drives a session frame by frame with no window: the autopilot acts, the world steps, ad answers
 * and due notifications are delivered, and the outcome reporter then looks at the game manager.
 * The frame count alone ends the loop; a completed or failed level does not.
 */
#include "app/headless_runner.h"

#include <cstdio>
#include <string>

#include "app/autopilot.h"
#include "progress/game_manager.h"
#include "progress/level_properties.h"

namespace br::app {

namespace {

// One line when the level being played completes or fails, so a run's log shows the journey.
class OutcomeReporter {
public:
    void look(engine::RecordingLog& log) {
        GameManager* gm = GameManager::instance.get();
        const bool over = gm && (gm->levelComplete || gm->levelFailed);
        // Reports only on the change to over, as the flags may stay set for many frames; reported_
        // clears once both are down, so a later level gets its line too.
        if (over && !reported_) {
            // A number outside the list, such as 5 with five levels, gives null, and the line then
            // says "the level" without times.
            LevelProperties* level = gm->LevelNumber >= 0 && gm->LevelNumber < static_cast<int>(gm->levels.size())
                                         ? gm->levels[gm->LevelNumber].get()
                                         : nullptr;
            char taken[64] = "";
            if (level) std::snprintf(taken, sizeof taken, " in %.1f s of %.1f s", level->_starttime, level->timedata);
            log.diagnostic("autopilot: " + (level ? level->gameObject().name() : std::string("the level")) +
                           (gm->levelComplete ? " completed" : " failed") + taken);
        }
        reported_ = over;
    }

private:
    bool reported_ = false;
};

}  // namespace

int runHeadless(const HeadlessOptions& options) {
    const auto session = startGame(options, Devices::Recording);
    if (!session) return 2;
    engine::World& world = session->world();
    Autopilot autopilot(world);
    OutcomeReporter outcomes;
    for (long long i = 0; i < options.frames; ++i) {
        if (options.autopilot) autopilot.act();
        world.step();
        session->deliverAdAnswers();
        session->deliverDueNotifications();
        outcomes.look(session->log());
    }
    session->log().diagnostic("headless run ended after " + std::to_string(options.frames) + " frames (" +
                              std::to_string(world.sinceStart()) + " s of game time)");
    return 0;
}

}  // namespace br::app
