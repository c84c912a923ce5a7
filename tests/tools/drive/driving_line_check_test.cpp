// `busroute check` holds every level to a driving line the autopilot can follow: one that exists,
// has waypoints near the way through the gates and on the road, and passes each gate in the level's
// order; and a stop's passengers to the pavement. Each problem names the scene file and the object.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"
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

// The shipped content with the text of Level1's own file edited, each pair a text and its replacement.
std::filesystem::path editedLevel1(const test::TempDir& dir,
                                   const std::vector<std::pair<std::string, std::string>>& edits) {
    const auto copy = dir.path() / "content";
    std::filesystem::copy(std::filesystem::path(BR_SOURCE_DIR) / "content", copy,
                          std::filesystem::copy_options::recursive);
    const auto file = copy / "levels/level01.scene.json";
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    std::string s = text.str();
    for (const auto& [find, put] : edits) {
        const auto at = s.find(find);
        EXPECT_NE(at, std::string::npos) << "the shipped Level1 no longer holds " << find;
        if (at != std::string::npos) s.replace(at, find.size(), put);
    }
    std::ofstream(file) << s;
    return copy;
}

// The shipped levels keep their lines on the road and their passengers on the pavement; a waypoint
// moved 8 m aside (still within 20 m of the way through the gates) and a passenger moved into the
// road are each refused.
TEST(DrivingLineCheck, AWaypointOffTheRoadAndAPassengerOffThePavementAreRefused) {
    EXPECT_EQ(checkDrivingLines(std::filesystem::path(BR_SOURCE_DIR) / "content"), std::vector<std::string>{});
    test::TempDir dir;
    const auto content = editedLevel1(
        dir, {{R"({"name": "W5", "position": [0, 0, 45.143]})", R"({"name": "W5", "position": [8, 0, 45.143]})"},
              {R"("position": [6.5, 0.15, 131.2])", R"("position": [2, 0.15, 131.2])"}});
    const std::string file = "levels/level01.scene.json (included by scenes/gameplay.scene.json includes[0]): ";
    EXPECT_EQ(checkDrivingLines(content),
              (std::vector<std::string>{
                  file + "Levels/Level1/DrivingLine/W5: the waypoint lies off the road (the driving line keeps to the "
                         "level's Road boxes)",
                  file + "Levels/Level1/Pickups/Stop1/Passengers/Passenger1: the passenger waits off the pavement (a "
                         "stop's passengers stand on a Pavement box beside the road)"}));
}

}  // namespace
}  // namespace br::app
