// The input steps refuse what a player's fingers and pointer could not do and say what they found
// when an expectation fails, so an input scenario never passes by mistake.
#include <gtest/gtest.h>

#include <string>

#include "scenario_play.h"

namespace br::app {
namespace {

const std::filesystem::path kCameraContent =
    std::filesystem::path(BR_SOURCE_DIR) / "tests" / "scenarios" / "camera_input" / "fixture";

using Played = test::PlayedScenario;

// Plays the steps in the showroom fixture (scene 0), after its lines 1 to 3.
Played playInShowroom(const std::string& steps) {
    return test::playScenarioText("input.scenario",
                                  "content " + kCameraContent.string() + "\nscene 0\nframes 1\n" + steps);
}

TEST(ScenarioInputSteps, StepsAFingerOrPointerCouldNotTakeAreRefused) {
    const Played run = playInShowroom(
        "touch moved 0 10 10\n"  // 4: not down
        "touch began 0 10 10\n"
        "touch began 0 20 20\n"              // 6: down already
        "touch ended 0\n"                    // 7: no position
        "touch stationary 0 5 5\n"           // 8: a position it does not take
        "touch lifted 0 5 5\n"               // 9
        "touch began -1 5 5\n"               // 10
        "touch moved 0 x 5\n"                // 11
        "pointer down 3\n"                   // 12
        "pointer at 5\n"                     // 13
        "axis \"Mouse X\" 1\n"               // 14
        "axis \"Joystick Zoom\" 1\n"         // 15
        "screen 0 100\n"                     // 16
        "expect-fov VehicleRoot 60\n"        // 17
        "expect-pointer locked visible\n");  // 18
    EXPECT_EQ(run.result.failed, 14) << run.output;
    for (const std::string message :
         {":4: touch: finger 0 is not down", ":6: touch: finger 0 is down already",
          ":7: touch: touch began|moved|ended FINGER X Y, or touch stationary|canceled FINGER",
          ":8: touch: touch began", ":9: touch: the phase must be began, moved, stationary, ended or canceled",
          ":10: touch: FINGER must be a whole number, 0 or more", ":11: touch: X must be a number",
          ":12: pointer: BUTTON must be 0, 1 or 2", ":13: pointer: pointer at X Y, or pointer down|up [BUTTON]",
          ":14: axis: \"Mouse X\" is movement, not held: use mouse-move DX DY",
          ":15: axis: \"Joystick Zoom\" is no axis",
          ":16: screen: WIDTH and HEIGHT must be whole numbers of pixels, 1 or more",
          ":17: expect-fov: \"VehicleRoot\" has no Camera",
          ":18: expect-pointer: expect-pointer locked|free shown|hidden"})
        EXPECT_NE(run.output.find(message), std::string::npos) << message << "\n" << run.output;
}

TEST(ScenarioInputSteps, FailedExpectationsSayWhatWasFound) {
    const Played run = playInShowroom(
        "expect-fov ShowroomCamera 60\n"        // 4: still near 55
        "expect-fov ShowroomCamera 55.1 0.1\n"  // 5: passes
        "expect-pointer locked hidden\n");      // 6
    EXPECT_EQ(run.result.passed, 1) << run.output;
    EXPECT_EQ(run.result.failed, 2) << run.output;
    for (const std::string message : {":4: expect-fov ShowroomCamera: expected 60 degrees within 0.001, got 55.0833",
                                      ":6: expect-pointer: expected locked hidden, it is free shown"})
        EXPECT_NE(run.output.find(message), std::string::npos) << message << "\n" << run.output;
}

}  // namespace
}  // namespace br::app
