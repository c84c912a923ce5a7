// The driving steps say what is wrong when an expectation fails and refuse what a player could
// not do, so a route scenario never passes by mistake.
#include <gtest/gtest.h>

#include <sstream>

#include "tools/scenario/scenario_runner.h"
#include "scenario_play.h"
#include "support/temp_dir.h"

namespace br::app {
namespace {

const std::filesystem::path kRouteContent =
    std::filesystem::path(BR_SOURCE_DIR) / "tests" / "scenarios" / "fixtures" / "route";

using Played = test::PlayedScenario;

// Plays the steps after a start of play on the route fixture (its lines 1 to 4).
Played playOnRoute(const std::string& steps) {
    return test::playScenarioText(
        "driving.scenario",
        "content " + kRouteContent.string() + "\nscene 1\nframes 1\ncall Canvas GamePlayUIManager.Retry\n" + steps);
}

// Position and rotation are each checked twice against the same pose, first with the default
// tolerance and then with one given as the last word. The bus is 0.01 off, which is over the
// default 0.001 but under 0.02; Far is 0.1 degrees off, over 0.01 but under 0.2. Only the
// tolerance separates the failing line from the passing one.
TEST(ScenarioDrivingSteps, FailedExpectationsSayWhatWasFound) {
    const Played run = playOnRoute(
        "frames 1\n"
        "expect-position Vehicles/Bus0 0 0 0.01\n"               // 6: 0.01 away
        "expect-position Vehicles/Bus0 0 0 0.01 0.02\n"          // 7: passes
        "expect-rotation Levels/Level1/Far 0 -89.9 0\n"          // 8: 0.1 degrees off
        "expect-rotation Levels/Level1/Far 0 -89.9 0 0.2\n"      // 9: passes
        "expect-collider Levels/Level1/Checkpoints/CP1 false\n"  // 10
        "trigger-enter Vehicles/Bus0 Levels/Level1/Checkpoints/CP1\n"
        "call Canvas GamePlayUIManager.PlayClick\n"  // one more medium pulse
        "expect-haptics 2 heavy\n"                   // 13: 0 heavy, others
        "frames 1\n"
        "expect-gone Levels/Level1/Checkpoints/CP1\n");  // 15: only inactive
    EXPECT_EQ(run.result.passed, 2) << run.output;
    EXPECT_EQ(run.result.failed, 5) << run.output;
    // Each message is looked for as a part of the output, so the rotation one can stop at 0.1 and
    // leave the rest of its line open. The leading colon and number tie a message to its own step.
    for (const std::string message :
         {":6: expect-position Vehicles/Bus0: expected (0, 0, 0.01) within 0.001, got (0, 0, 0) (0.01 away)",
          ":8: expect-rotation Levels/Level1/Far: expected (0, -89.9, 0) degrees within 0.01, got a rotation 0.1",
          ":10: expect-collider Levels/Level1/Checkpoints/CP1: expected the collider off, it is on",
          ":13: expect-haptics: expected 2 heavy request(s) since the last check, got 0 and 5 of other kinds",
          ":15: expect-gone Levels/Level1/Checkpoints/CP1: the object is still in the scene"})
        EXPECT_NE(run.output.find(message), std::string::npos) << message << "\n" << run.output;
}

TEST(ScenarioDrivingSteps, StepsAPlayerCouldNotTakeAreRefused) {
    const Played run = playOnRoute(
        "deactivate Canvas/Controls\n"
        "hold Canvas/Controls/Go\n"  // 6: hidden
        "activate Canvas/Controls\n"
        "release Canvas/Controls/Go\n"  // 8: not held
        "hold Canvas/Controls/Go\n"
        "hold Canvas/Controls/Go\n"                // 10: held already
        "hold Canvas/HUD/Coins\n"                  // 11: no button
        "drive throttle 2\n"                       // 12
        "drive brake -0.5\n"                       // 13
        "drive horn 1\n"                           // 14
        "expect-haptics 1 loud\n"                  // 15
        "expect-rotation Vehicles/Bus0 0 x 0\n");  // 16
    EXPECT_EQ(run.result.failed, 9) << run.output;
    for (const std::string message :
         {":6: hold: \"Canvas/Controls/Go\" is not shown or not interactable",
          ":8: release: \"Canvas/Controls/Go\" is not held", ":10: hold: \"Canvas/Controls/Go\" is held already",
          ":11: hold: \"Canvas/HUD/Coins\" has no Button", ":12: drive: throttle takes -1 to 1, not 2",
          ":13: drive: brake takes 0 to 1, not -0.5",
          ":14: drive: the input must be throttle, brake, steer or handbrake",
          ":15: expect-haptics: the kind must be medium, heavy or default",
          ":16: expect-rotation: X, Y and Z must be numbers"})
        EXPECT_NE(run.output.find(message), std::string::npos) << message << "\n" << run.output;
}

// This test writes its own file because playOnRoute starts play through Retry. Here drive follows
// the scene load directly, with a throttle inside its range, so the absent vehicle is the reason
// left for refusing it.
TEST(ScenarioDrivingSteps, DrivingNeedsAVehicle) {
    br::test::TempDir dir;
    const auto file =
        dir.write("no-bus.scenario", "content " + kRouteContent.string() + "\nscene 1\ndrive throttle 1\n");
    std::ostringstream out;
    ScenarioOptions options;
    options.out = &out;
    // The content folder comes from the file's first line, so the options need only the output
    // stream.
    const ScenarioResult r = runScenarioFile(file, options);
    EXPECT_EQ(r.failed, 1);
    EXPECT_NE(out.str().find(":3: drive: no vehicle is being driven (none is active)"), std::string::npos) << out.str();
}

// The throttle set by drive stays down through the following second, which brings the speed to
// about 12. Expecting 11 within 0.5 reaches only 11.5 and fails, while 12 within 0.5 passes.
TEST(ScenarioDrivingSteps, TheSpeedReadsAsAFieldWithinATolerance) {
    const Played run = playOnRoute(
        "frames 1\ndrive throttle 1\nseconds 1\n"
        "expect-field Vehicles/Bus0 VehicleController.speed 11 0.5\n"       // 8: about 12
        "expect-field Vehicles/Bus0 VehicleController.speed 12 0.5\n"       // 9: passes
        "expect-field Vehicles/Bus0 VehicleController.speed 12 -1\n"        // 10: no tolerance below 0
        "expect-field Vehicles/Bus0 VehicleController.canControl true 1\n"  // 11: a bool has none
        "expect-field Vehicles/Bus0 VehicleController.pace 12\n");          // 12: no such field
    EXPECT_EQ(run.result.passed, 1) << run.output;
    EXPECT_EQ(run.result.failed, 4) << run.output;
    for (const std::string message :
         {":8: expect-field VehicleController.speed: expected 11 within 0.5, got 12",
          ":10: expect-field: TOLERANCE is a number, 0 or more, for a field that holds a number",
          ":11: expect-field: TOLERANCE is a number, 0 or more, for a field that holds a number",
          ":12: expect-field: VehicleController has no readable field \"pace\""})
        EXPECT_NE(run.output.find(message), std::string::npos) << message << "\n" << run.output;
}

}  // namespace
}  // namespace br::app
