/*
 * Plays short scripts on a small menu fixture to check the steps that pause, resume, restart and
 * quit, and the expectations on the pause state, time scale and game time. Each script runs in a
 * play of its own behind the same two opening lines, and the tests read the pass and fail counts
 * and the printed messages. One of those opening lines plays a frame, which counts towards the
 * game time a script sees.
 */
#include <gtest/gtest.h>

#include <string>

#include "scenario_play.h"

namespace br::app {
namespace {

const std::filesystem::path kMenuFixture =
    std::filesystem::path(BR_SOURCE_DIR) / "tests" / "scenarios" / "fixtures" / "menu";

using Played = test::PlayedScenario;

// Plays `steps` on the menu fixture (build index 0 is its menu, 1 a game scene).
Played play(const std::string& steps) {
    ScenarioOptions options;
    options.contentDir = kMenuFixture;
    return test::playScenarioText("pause.scenario", "scene 1\nframes 1\n" + steps, options);
}

struct Refused {
    const char* what;
    const char* steps;
    const char* message;  // the one failure the last step gives
};

TEST(ScenarioPauseSteps, StepsThePausePanelWouldNotOfferFailAndSayWhy) {
    const Refused cases[] = {
        {"resume without a pause", "resume\n", "resume: play is not paused"},
        {"restart without a pause", "pause-restart\n",
         "pause-restart: play is not paused, so the pause panel is not shown"},
        {"quit after resuming", "pause\nresume\npause-quit\n", "pause-quit: play is not paused"},
        {"restart over the menu", "scene 0\nframes 1\npause\npause-restart\n",
         "pause-restart: the pause panel over the menu has no Restart or Quit to the menu"},
        {"pause takes no words", "pause now\n", "pause: expected: pause"},
        {"the ads' rule is on or off", "ads-hold-play maybe\n", "ads-hold-play: expected on or off"},
        {"a time scale that is no number", "expect-time-scale fast\n", "expect-time-scale: V must be a number"},
        {"a game time before the start", "expect-game-time -1\n", "SECONDS must be a number, 0 or more"},
    };
    // Exactly one failure is allowed, so the steps that lead up to the last one must succeed. In
    // the case of quitting after a resume, both pause and resume have to work before pause-quit is
    // refused.
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        const Played run = play(c.steps);
        EXPECT_EQ(run.result.failed, 1) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

// Two frames have been played by the end, one before the pause and one after the resume. At 60
// frames to a second that is 2/60, or 0.0333333 s, while 0.05 would be three frames and must fail.
TEST(ScenarioPauseSteps, ExpectationsTellPausedFromRunningAndOneFrameFromTheNext) {
    const Played run = play(
        "pause\n"
        "expect-paused false\n"
        "expect-time-scale 1\n"
        "resume\n"
        "frames 1\n"
        "expect-game-time 0.0333333\n"
        "expect-game-time 0.05\n");
    EXPECT_EQ(run.result.passed, 1) << run.output;
    EXPECT_EQ(run.result.failed, 3) << run.output;
    EXPECT_NE(run.output.find("expect-paused: expected playing, play is paused"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("expect-time-scale: expected 1, got 0"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("expect-game-time: expected 0.05 s, got 0.0333333 s"), std::string::npos) << run.output;
}

// The relaunch happens while play is paused, so a pause or a time scale of 0 carried over would
// show here. The game time starts again too: 60 frames give 1 s, without the frame played before
// the relaunch.
TEST(ScenarioPauseSteps, ANewSessionStartsUnpausedAtFullSpeed) {
    const Played run = play(
        "pause\n"
        "relaunch\n"
        "scene 1\n"
        "expect-paused false\n"
        "expect-time-scale 1\n"
        "frames 60\n"
        "expect-game-time 1\n");
    EXPECT_EQ(run.result.failed, 0) << run.output;
    EXPECT_EQ(run.result.passed, 3);
}

}  // namespace
}  // namespace br::app
