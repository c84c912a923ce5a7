// A scenario run records its latest level attempt as it plays: a file that fails leaves the replay
// beside it to play again, and says where; a file that passes leaves nothing behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "scenario_play.h"
#include "session/replay/replay_format.h"
#include "support/temp_dir.h"

namespace br::app {
namespace {

const std::string kIntoTheLevel =
    "scene 1\n"
    "frames 1\n"
    "press Canvas/Panels/Start/Play\n"
    "press Canvas/Panels/Vehicles/SelectOrBuy\n"
    "press Canvas/Instructions1/Close\n"
    "frames 120\n";

TEST(ScenarioReplay, AFailedFileLeavesTheReplayOfItsAttemptAndAPassingOneNothing) {
    struct Case {
        const char* what;
        std::string text;
        bool leavesOne;
    };
    const Case cases[] = {
        {"a failed expectation", kIntoTheLevel + "expect-log \"a line nobody writes\"\n", true},
        {"a step that cannot run", kIntoTheLevel + "press Canvas/Nowhere\n", true},
        {"every expectation met", kIntoTheLevel + "expect-log \"panel HUD\"\n", false},
    };
    for (const Case& c : cases) {
        br::test::TempDir dir;
        ScenarioOptions options;
        options.contentDir = std::filesystem::path(BR_SOURCE_DIR) / "content";
        options.replayDir = dir.path();
        const auto run = test::playScenarioText("drive.scenario", c.text, options);
        const auto left = dir.path() / "drive.scenario.replay";
        ASSERT_EQ(std::filesystem::exists(left), c.leavesOne) << c.what << "\n" << run.output;
        if (!c.leavesOne) continue;
        EXPECT_NE(run.output.find("'s latest level attempt is " + left.string()), std::string::npos) << run.output;
        const replay::ReadResult read = replay::readReplayFile(left);
        ASSERT_TRUE(read.replay) << c.what << ": " << read.problem;
        EXPECT_EQ(read.replay->level, "Level1") << c.what;
        EXPECT_GE(read.replay->frameCount(), 120u) << c.what;
        EXPECT_FALSE(read.replay->cutOff) << c.what << ": the attempt in progress was not ended in the file";
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "drive.scenario.replay.writing"));
    }
}

}  // namespace
}  // namespace br::app
