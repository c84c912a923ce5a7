// `busroute check` holds every level's time limit to at least 1.25 times the autopilot's drive with
// the slowest bus: a small straight level in place of the shipped Level1, its limit set case by
// case, is passed when the limit leaves the room, and otherwise refused with the level's file, the
// include it came by and the figures, however far below the drive the limit is.
#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tools/drive/time_limit_check.h"

namespace br::app {
namespace {

namespace fs = std::filesystem;

// The autopilot drives the fixture's 120 m of straight in about 16 s with the first bus.
const fs::path kStraight = fs::path(BR_SOURCE_DIR) / "tests/tools/drive/fixtures/time-limits/straight.scene.json";

struct LimitCase {
    const char* name;
    const char* timedata;
    bool withPlans;        // the content keeps levels/plans/ (the plan the level is generated from)
    std::string addition;  // an object put into the level, before its Spawn
    // Empty: no problem. Otherwise a pattern of the one line; a first group, when there is one, is
    // the autopilot's time and a second the least limit given for it.
    std::string problem;
};

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

const std::string kLevel1 = "levels/level01.scene.json \\(included by scenes/gameplay.scene.json includes\\[0\\]\\): ";

class TimeLimitCheck : public ::testing::TestWithParam<LimitCase> {};

TEST_P(TimeLimitCheck, ALimitBelowAQuarterOverTheAutopilotsDriveIsRefusedWithTheFigures) {
    const LimitCase& c = GetParam();
    test::TempDir dir;
    const fs::path content = dir.path() / "content";
    fs::copy(fs::path(BR_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
    if (!c.withPlans) fs::remove_all(content / "levels/plans");
    std::stringstream text;
    text << std::ifstream(kStraight).rdbuf();
    std::string level = text.str();
    for (const auto& [find, put] : {std::pair<std::string, std::string>{"\"timedata\": 60", c.timedata},
                                    {"{\"name\": \"Spawn\"", c.addition + "{\"name\": \"Spawn\""}}) {
        const auto at = level.find(find);
        ASSERT_NE(at, std::string::npos) << find;
        level.replace(at, find.size(), put);
    }
    std::ofstream(content / "levels/level01.scene.json") << level;

    const std::vector<std::string> problems = checkTimeLimits(content, {}, 1);
    if (c.problem.empty()) {
        EXPECT_THAT(problems, ::testing::IsEmpty());
        return;
    }
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    std::string pattern = c.problem;
    for (std::size_t at; (at = pattern.find("CONTENT")) != std::string::npos;)
        pattern.replace(at, 7, content.generic_string());
    std::smatch found;
    ASSERT_TRUE(std::regex_match(problems[0], found, std::regex(pattern))) << problems[0];
    if (found.size() < 3) return;
    const double taken = std::stod(found[1]), least = std::stod(found[2]);
    EXPECT_NEAR(taken, 16, 3) << "the autopilot's drive along the straight";
    // The least limit given is the rule's figure rounded up to a tenth (of a drive shown to a tenth).
    EXPECT_GE(least, 1.25 * (taken - 0.05));
    EXPECT_LE(least, 1.25 * (taken + 0.05) + 0.1);
}

const std::string kTooTight = kLevel1 +
                              "Levels/Level1 \\[LevelProperties.timedata\\]: time limit 18.0 s is below 1.25 x the "
                              "autopilot's ([0-9.]+) s with Bus0 \\(([0-9.]+) s\\); ";

INSTANTIATE_TEST_SUITE_P(
    Cases, TimeLimitCheck,
    ::testing::Values(
        LimitCase{"RoomEnough", "\"timedata\": 60", true, "", ""},
        // Above the drive, below a quarter over it.
        LimitCase{"TooTight", "\"timedata\": 18", true, "",
                  kTooTight + "raise `time` in CONTENT/levels/plans/level01.json and run tools/levels/make_levels.py"},
        // Without a plan beside it the level is hand-made: its own field is what to raise.
        LimitCase{"TooTightHandMade", "\"timedata\": 18", false, "",
                  kTooTight + "raise LevelProperties.timedata in levels/level01.scene.json"},
        // The clock would run out before the finish: the drive still gives its time.
        LimitCase{"BelowTheDriveItself", "\"timedata\": 5", true, "",
                  kLevel1 + "Levels/Level1 \\[LevelProperties.timedata\\]: time limit 5.0 s is below 1.25 x the "
                            "autopilot's ([0-9.]+) s with Bus0 \\(([0-9.]+) s\\); raise `time` in .*"},
        // A guarded area around the spawn point, left on the way: there is no drive to hold the limit to.
        LimitCase{"NotFinished", "\"timedata\": 60", true,
                  "{\"name\": \"Guard\", \"components\": [{\"type\": \"BoxChecker\"}, {\"type\": \"BoxCollider\", "
                  "\"fields\": {\"isTrigger\": true, \"size\": [20, 10, 40]}}], \"position\": [0, 0, 10]}, ",
                  kLevel1 + "Levels/Level1: the autopilot does not finish the level with Bus0 \\(it left a guarded "
                            "area after [0-9.]+ s\\), so its time limit cannot be held to its drive; `busroute "
                            "check --drive` plays it"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace br::app
