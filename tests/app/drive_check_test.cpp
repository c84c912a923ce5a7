// `busroute check --drive` fails on a level not completed within 80% of its time limit: the shipped
// content with Level1 edited so the autopilot's run no longer passes fails, naming that level and
// why, while the other levels are still played.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/drive_check.h"
#include "support/temp_dir.h"

namespace br::app {
namespace {

// The shipped content with its gameplay scene's text edited.
std::filesystem::path editedContent(const test::TempDir& dir, const std::string& find, const std::string& put) {
    const auto source = std::filesystem::path(BR_SOURCE_DIR) / "content";
    const auto copy = dir.path() / "content";
    std::filesystem::copy(source, copy, std::filesystem::copy_options::recursive);
    const auto scene = copy / "scenes/gameplay.scene.json";
    std::stringstream text;
    text << std::ifstream(scene).rdbuf();
    std::string s = text.str();
    const auto at = s.find(find);
    EXPECT_NE(at, std::string::npos) << "the shipped gameplay scene no longer holds " << find;
    if (at != std::string::npos) s.replace(at, find.size(), put);
    std::ofstream(scene) << s;
    return copy;
}


struct FailCase {
    const char* name;
    std::string find, put;
    const char* outcome;
};

class DriveCheckFailures : public ::testing::TestWithParam<FailCase> {};

TEST_P(DriveCheckFailures, ALevelNotCompletedInItsShareOfTheLimitFailsTheCheck) {
    const FailCase& c = GetParam();
    test::TempDir dir;
    DriveCheckOptions options;
    options.contentDir = editedContent(dir, c.find, c.put);
    std::ostringstream out;
    EXPECT_EQ(driveEveryLevel(options, out), 1);
    const std::string text = out.str();
    const auto line = text.substr(0, text.find('\n'));
    EXPECT_EQ(line.rfind("Level1: ", 0), 0u) << text;
    EXPECT_NE(line.find(c.outcome), std::string::npos) << text;
    EXPECT_NE(text.find("1 level(s) not completed"), std::string::npos) << text;
    EXPECT_NE(text.find("Level2: "), std::string::npos) << "the other levels are still played:\n" << text;
}

// The autopilot takes about 49 s on Level1: with 55 s it finishes past 80% of the limit; in 25 s
// the clock runs out first; a guarded area around the spawn point is left on the way.
INSTANTIATE_TEST_SUITE_P(
    Cases, DriveCheckFailures,
    ::testing::Values(
        FailCase{"TooSlow", "\"timedata\": 240", "\"timedata\": 55", "of 55.0 s, coins 24/24, pick-ups 1/1, completed too slowly (over 80% of the limit)"},
        FailCase{"OutOfTime", "\"timedata\": 240", "\"timedata\": 25", "of 25.0 s, coins 9/24, pick-ups 1/1, failed: the clock ran out"},
        FailCase{"GuardedAreaLeft", "\"name\": \"Spawn\",",
                 "\"name\": \"Guard\", \"children\": [], \"components\": [{\"type\": \"BoxChecker\"}, {\"type\": \"BoxCollider\", "
                 "\"fields\": {\"isTrigger\": true, \"size\": [20, 10, 40]}}], \"position\": [0, 0, 10]}, {\"name\": \"Spawn\",",
                 "failed before the clock ran out (a guarded area was left)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A pick-up point on Level1's line (without passengers, so boarding is the stop, the fade and the
// return of control): the autopilot stops there, waits for control to come back and drives on.
TEST(DriveCheck, APickUpPointOnTheLineIsBoardedAndTheLevelStillCompletes) {
    test::TempDir dir;
    DriveCheckOptions options;
    options.contentDir = editedContent(
        dir, "\"name\": \"Spawn\",",
        "\"name\": \"Pickup\", \"layer\": 11, \"position\": [0, 0, 60], \"components\": [{\"type\": \"BoxCollider\", "
        "\"fields\": {\"isTrigger\": true, \"size\": [6, 4, 4]}}, {\"type\": \"PickupProperties\", \"fields\": "
        "{\"newPos\": \"./Stop\", \"pickupPoint\": \"./Marker\"}}], \"children\": [{\"name\": \"Stop\"}, {\"name\": "
        "\"Marker\"}]}, {\"name\": \"Spawn\",");
    std::ostringstream out;
    EXPECT_EQ(driveEveryLevel(options, out), 0) << out.str();
    EXPECT_NE(out.str().find("coins 24/24, pick-ups 2/2, completed\n"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace br::app
