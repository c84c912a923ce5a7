// `busroute check` over the shipped content with one thing wrong in Level2, a file the gameplay
// scene includes: whichever rule finds it (the scene reader's, the driving line's, the stops', the
// time limit's), the one line names Level2's own file, the scene that includes it and the entry of
// its `includes`, then the object; the check fails.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/run_busroute.h"
#include "support/temp_dir.h"

namespace br::app {
namespace {

namespace fs = std::filesystem;

TEST(CheckCommand, AProblemInAnIncludedLevelNamesItsFileAndWhereItIsIncludedFrom) {
    const std::string level2 = "levels/level02.scene.json (included by scenes/gameplay.scene.json includes[1]): ";
    const struct {
        const char* kind;
        std::string find, put;
        std::string line;  // the start of the one problem
    } cases[] = {
        {"unknown class", R"({"name": "Spawn", "position": [0, 0, 0]})",
         R"({"name": "Spawn", "position": [0, 0, 0], "components": [{"type": "Sponer"}]})",
         level2 + "Levels/Level2/Spawn: unknown component \"Sponer\""},
        {"bad field", R"("timedata": 200)", R"("timedata": "fast")",
         level2 + "Levels/Level2 [LevelProperties.timedata]: wrong type: expected a number, got a string"},
        {"line off the road", R"({"name": "W5", "position": [0, 0, 46]})", R"({"name": "W5", "position": [8, 0, 46]})",
         level2 + "Levels/Level2/DrivingLine/W5: the waypoint lies off the road"},
        {"passenger off the pavement", R"("position": [6.5, 0.15, 87])", R"("position": [2, 0.15, 87])",
         level2 + "Levels/Level2/Pickups/Stop1/Passengers/Passenger1: the passenger waits off the pavement"},
        {"time limit too tight", R"("timedata": 200)", R"("timedata": 90)",
         level2 + "Levels/Level2 [LevelProperties.timedata]: time limit 90.0 s is below 1.25 x the autopilot's "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        test::TempDir dir;
        const fs::path content = dir.path() / "content";
        fs::copy(fs::path(BR_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
        const fs::path file = content / "levels/level02.scene.json";
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        std::string s = text.str();
        const auto at = s.find(c.find);
        ASSERT_NE(at, std::string::npos) << "the shipped Level2 no longer holds " << c.find;
        s.replace(at, c.find.size(), c.put);
        std::ofstream(file) << s;

        const auto run = test::runBusroute({"check", "--content", content.string()});
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_EQ(run.output.rfind(c.line, 0), 0u) << run.output;
        EXPECT_THAT(run.output, ::testing::HasSubstr("\n1 problem(s) in ")) << run.output;
    }
}

}  // namespace
}  // namespace br::app
