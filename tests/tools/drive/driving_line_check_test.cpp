// `busroute check` holds every level to a driving line the autopilot can follow: one that exists,
// has waypoints near the way through the gates, and passes each gate in the level's order. Each
// problem names the scene file and the object.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/drive/driving_line_check.h"

namespace br::app {
namespace {

const std::filesystem::path kFixture =
    std::filesystem::path(BR_SOURCE_DIR) / "tests/tools/drive/fixtures/driving-lines";

TEST(DrivingLineCheck, ReportsEachFaultyLineByFileAndObjectAndPassesAGoodOne) {
    const std::string file = "scenes/levels.scene.json: ";
    const std::vector<std::string> expected = {
        file + "Levels/WithoutALine: the level has no DrivingLine (waypoint objects the autopilot drives along)",
        file +
            "Levels/StrayWaypoint/DrivingLine/W3: the waypoint is 30.0 m from the way through the level's "
            "checkpoints (at most 20.0 m)",
        file +
            "Levels/BesideItsGates/DrivingLine: the line passes 6.0 m from Levels/BesideItsGates/Checkpoints/CP1 "
            "(at most 3.0 m)",
        file +
            "Levels/BesideItsGates/DrivingLine: the line passes 6.0 m from Levels/BesideItsGates/Finish (at most "
            "3.0 m)",
        file +
            "Levels/GatesOutOfOrder/DrivingLine: the line reaches Levels/GatesOutOfOrder/Checkpoints/CP2 before "
            "Levels/GatesOutOfOrder/Checkpoints/CP1, which the level puts first",
        file + "Levels/OneWaypoint/DrivingLine: a DrivingLine needs at least 2 waypoints (children), it has 1",
    };
    // Levels/OnItsLine bends through an offset checkpoint and is not reported.
    EXPECT_EQ(checkDrivingLines(kFixture), expected);
}

}  // namespace
}  // namespace br::app
