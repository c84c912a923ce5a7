// `call` runs an operation by name with the arguments it takes, one word each (a vector is its
// numbers), and refuses any other words, saying what the operation takes.
#include <gtest/gtest.h>

#include <string>

#include "scenario_play.h"

namespace br::app {
namespace {

const std::filesystem::path kCameraContent =
    std::filesystem::path(BR_SOURCE_DIR) / "tests" / "scenarios" / "camera_input" / "fixture";

TEST(ScenarioCallSteps, ArgumentsThatDoNotFitTheOperationAreRefusedAndNamed) {
    const test::PlayedScenario run = test::playScenarioText(
        "calls.scenario", "content " + kCameraContent.string() +
                              "\nscene 2\nframes 1\n"
                              "call Tool MovementController.OnTapHold 1\n"        // 4: half a position
                              "call Tool MovementController.OnTapHold 1 2 3\n"    // 5: a word too many
                              "call Tool MovementController.OnTapHold one 2\n"    // 6: not a number
                              "call Tool MovementController.OnTapEnd 1\n"         // 7: takes nothing
                              "call Tool MovementController.OnTapEnd 1 2\n"       // 8
                              "call Tool MovementController.OnTapSideways 1 2\n"  // 9: no such operation
                              "expect-position Tool 0 1.3 2\n"                    // 10: nothing moved
                              "scene 3\nframes 1\n"
                              "call LookCamera SmoothMouseLook.ClampAngle 400 -60\n");  // 13: two of three
    EXPECT_EQ(run.result.failed, 7) << run.output;
    EXPECT_EQ(run.result.passed, 1) << run.output;
    for (const std::string message : {":4: call: MovementController.OnTapHold takes a position X Y",
                                      ":5: call: MovementController.OnTapHold takes a position X Y",
                                      ":6: call: MovementController.OnTapHold takes a position X Y",
                                      ":7: call: MovementController.OnTapEnd takes no argument",
                                      ":8: call: MovementController.OnTapEnd takes no argument",
                                      ":9: call: MovementController has no operation \"OnTapSideways\"",
                                      ":13: call: SmoothMouseLook.ClampAngle takes a number, a number and a number"})
        EXPECT_NE(run.output.find(message), std::string::npos) << message << "\n" << run.output;
}

}  // namespace
}  // namespace br::app
