// `busroute check --drive` drives every level with every vehicle of the list and fails on a drive not
// completed within 80% of its time limit: the shipped content with Level1 edited so the autopilot's
// run no longer passes fails, naming that level, the vehicle and why, while the other levels are
// still played; a vehicle the game's showroom does not offer is said as such, not driven as another;
// and the keyboard driver's check holds the dearest bus to finishing sooner than the first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/drive/drive_check.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace br::app {
namespace {

// The shipped content with the text of Level1's file (included by the gameplay scene) edited.
std::filesystem::path editedContent(const test::TempDir& dir, const std::string& find, const std::string& put) {
    const auto source = std::filesystem::path(BR_SOURCE_DIR) / "content";
    const auto copy = dir.path() / "content";
    std::filesystem::copy(source, copy, std::filesystem::copy_options::recursive);
    const auto scene = copy / "levels/level01.scene.json";
    std::stringstream text;
    text << std::ifstream(scene).rdbuf();
    std::string s = text.str();
    const auto at = s.find(find);
    EXPECT_NE(at, std::string::npos) << "the shipped Level1 no longer holds " << find;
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
    options.vehicles = 1;  // the rule is the same whichever vehicle fails it
    std::ostringstream out;
    EXPECT_EQ(driveEveryLevel(options, out), 1);
    const std::string text = out.str();
    const auto line = text.substr(0, text.find('\n'));
    EXPECT_EQ(line.rfind("Level1, Bus0: ", 0), 0u) << text;
    EXPECT_NE(line.find(c.outcome), std::string::npos) << text;
    EXPECT_NE(text.find(" drives not completed in "), std::string::npos) << text;
    EXPECT_NE(text.find("Level2, Bus0: "), std::string::npos) << "the other levels are still played:\n" << text;
}

// The autopilot takes about 49 s on Level1: with 55 s it finishes past 80% of the limit; in 25 s
// the clock runs out first; a guarded area around the spawn point is left on the way.
INSTANTIATE_TEST_SUITE_P(
    Cases, DriveCheckFailures,
    ::testing::Values(
        FailCase{"TooSlow", "\"timedata\": 240", "\"timedata\": 55",
                 "of 55.0 s, coins 24/24, pick-ups 1/1, completed too slowly (over 80% of the limit)"},
        FailCase{"OutOfTime", "\"timedata\": 240", "\"timedata\": 25",
                 "of 25.0 s, coins 9/24, pick-ups 1/1, failed: the clock ran out"},
        FailCase{
            "GuardedAreaLeft", "\"name\": \"Spawn\",",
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
    options.vehicles = 1;
    std::ostringstream out;
    EXPECT_EQ(driveEveryLevel(options, out), 0) << out.str();
    EXPECT_NE(out.str().find("coins 24/24, pick-ups 2/2, completed\n"), std::string::npos) << out.str();
}

// The shipped content with the game's showroom cut to its first two vehicles, the list of vehicles
// to drive left whole: the second is browsed to and driven, the rest are reported unoffered.
TEST(DriveCheck, EachVehicleIsPickedInTheShowroomAndOneItDoesNotOfferFails) {
    test::TempDir dir;
    const auto source = std::filesystem::path(BR_SOURCE_DIR) / "content";
    const auto copy = dir.path() / "content";
    std::filesystem::copy(source, copy, std::filesystem::copy_options::recursive);
    const auto scene = copy / "scenes/gameplay.scene.json";
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(scene));
    std::size_t vehicles = 0;
    bool cut = false;
    const std::function<void(nlohmann::json&)> edit = [&](nlohmann::json& object) {
        if (object.contains("components"))
            for (auto& c : object["components"]) {
                if (c.value("type", "") == "GameManager") vehicles = c["fields"]["VehicleModels"].size();
                if (c.value("type", "") == "GamePlayUIManager") {
                    auto& cars = c["fields"]["m_Cars"];
                    cars.erase(cars.begin() + 2, cars.end());
                    cut = true;
                }
            }
        if (object.contains("children"))
            for (auto& child : object["children"]) edit(child);
    };
    for (auto& o : doc["objects"]) edit(o);
    ASSERT_TRUE(cut) << "the shipped gameplay scene has no GamePlayUIManager";
    ASSERT_GT(vehicles, 2u) << "the shipped gameplay scene lists too few vehicles for this case";
    std::ofstream(scene) << doc.dump(1);

    DriveCheckOptions options;
    options.contentDir = copy;
    std::ostringstream out;
    EXPECT_EQ(driveEveryLevel(options, out), 1);
    const std::string text = out.str();
    for (const char* bus : {"Bus0", "Bus1"}) {
        const auto at = text.find(std::string("Level1, ") + bus + ": ");
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_NE(text.substr(at, text.find('\n', at) - at).find(", completed"), std::string::npos) << text;
    }
    EXPECT_NE(text.find("Level1, Bus2: the game's showroom never offered it\n"), std::string::npos) << text;
    const std::size_t unoffered = [&] {
        std::size_t n = 0;
        for (auto at = text.find("never offered it"); at != std::string::npos;
             at = text.find("never offered it", at + 1))
            ++n;
        return n;
    }();
    const std::size_t levels = [&] {
        std::size_t n = 0;
        for (auto at = text.find(", Bus0: "); at != std::string::npos; at = text.find(", Bus0: ", at + 1)) ++n;
        return n;
    }();
    EXPECT_EQ(unoffered, (vehicles - 2) * levels) << text;
}

// Each drive plays in a data folder of its own under the system's temporary folder; one whose game
// cannot even start (no scene list) says so and leaves no folder behind.
TEST(DriveCheck, AGameThatCannotStartFailsTheCheckAndLeavesNoDataFolder) {
    test::TempDir tmp, content;
    const test::ScopedEnv tmpdir("TMPDIR", tmp.path().c_str());
    for (const auto driver : {DriveCheckOptions::Driver::Autopilot, DriveCheckOptions::Driver::Keys}) {
        DriveCheckOptions options;
        options.contentDir = content.path();
        options.driver = driver;
        options.seeds = 1;
        std::ostringstream out;
        EXPECT_EQ(driveEveryLevel(options, out), 1);
        EXPECT_NE(out.str().find("drive: the game could not be started from "), std::string::npos) << out.str();
    }
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
}

// What buying a bus gives is held by the keyboard driver's check: over the whole list, a level on
// which the dearest bus does not gain the share asked of it on the first fails the check, though
// every bus won it; with only some of the list driven, the last is not the dearest and nothing is
// judged.
TEST(DriveCheck, TheDearestBusGainingTooLittleOnTheFirstFailsTheKeyboardCheck) {
    struct Case {
        int vehicles;
        double sooner;
        int exit;
        bool judged;
    };
    for (const Case& c : {Case{0, 0.9, 1, true}, Case{0, 0.0, 0, false}, Case{2, 0.9, 0, false}}) {
        SCOPED_TRACE("vehicles " + std::to_string(c.vehicles) + ", sooner " + std::to_string(c.sooner));
        DriveCheckOptions options;
        options.contentDir = std::filesystem::path(BR_SOURCE_DIR) / "content";
        options.driver = DriveCheckOptions::Driver::Keys;
        options.seeds = 1;
        options.levels = 1;
        options.vehicles = c.vehicles;
        options.keysDearestSooner = c.sooner;
        std::ostringstream out;
        EXPECT_EQ(driveEveryLevel(options, out), c.exit) << out.str();
        const std::string text = out.str();
        EXPECT_NE(text.find("every level completed with every vehicle by the keyboard driver"), std::string::npos)
            << text;
        EXPECT_EQ(text.find("than the first (medians), less than 90%: buying it gives too little") != std::string::npos,
                  c.judged)
            << text;
        EXPECT_EQ(
            text.find("1 of 1 levels where the dearest bus is not 90% sooner than the first") != std::string::npos,
            c.judged)
            << text;
    }
}

}  // namespace
}  // namespace br::app
