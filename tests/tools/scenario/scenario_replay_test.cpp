// A scenario run records its latest level attempt as it plays: a file that fails leaves the replay
// beside it to play again, and says where; a file that passes leaves nothing behind.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "scenario_play.h"
#include "session/replay/replay_format.h"
#include "support/temp_dir.h"

namespace br::app {
namespace {

// These steps go from the scene's opening panels into a level attempt and play 120 frames of it.
// The tests below rely on that length when they check the number of recorded frames.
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
    // The first two cases fail in different ways, by an unmet expectation and by a step that
    // cannot run, and both must keep the replay.
    const Case cases[] = {
        {"a failed expectation", kIntoTheLevel + "expect-log \"a line nobody writes\"\n", true},
        {"a step that cannot run", kIntoTheLevel + "press Canvas/Nowhere\n", true},
        {"every expectation met", kIntoTheLevel + "expect-log \"panel HUD\"\n", false},
    };
    for (const Case& c : cases) {
        br::test::TempDir dir;
        ScenarioOptions options;
        options.contentDir = std::filesystem::path(BR_SOURCE_DIR) / "content";
        // The replay folder is separate from the folder the scenario text is written to. That one
        // is removed when playScenarioText returns, and a replay placed there would be gone before
        // the checks.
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
        // The file ends while the attempt is still going, so the runner has to close the recording
        // itself. A replay marked as cut off would mean it did not.
        EXPECT_FALSE(read.replay->cutOff) << c.what << ": the attempt in progress was not ended in the file";
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "drive.scenario.replay.writing"));
    }
}

// Killed mid-run, a scenario leaves the attempt it was playing beside it, as far as it came.
TEST(ScenarioReplay, ARunKilledMidAttemptLeavesItsReplay) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a child killed under a sanitizer reports instead of dying";
#else
    br::test::TempDir dir;
    // Ten million frames keep the child busy far longer than the test waits, so the kill lands
    // while the attempt is still playing.
    const auto file = dir.write("long.scenario", kIntoTheLevel + "frames 10000000\n");
    const auto left = dir.path() / "long.scenario.replay";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ScenarioOptions options;
        options.contentDir = std::filesystem::path(BR_SOURCE_DIR) / "content";
        options.replayDir = dir.path();
        test::playScenarioFile(file, options);
        // The child must leave here without returning into the test, or it would remove the shared
        // temporary folder and go on to run the remaining tests as a second process.
        _exit(0);
    }
    // Some seconds of the level on disk, then the kill.
    bool grown = false;
    // Polls every 5 ms for up to a minute of sleeping, that is 12000 tries.
    for (int waited = 0; waited < 60000 && !grown; waited += 5) {
        std::error_code ec;
        // For a file that does not exist yet, file_size returns the largest possible value, which
        // is over 2000. The error code has to be checked as well, or the wait would end at once.
        grown = std::filesystem::file_size(left, ec) > 2000 && !ec;
        if (!grown) usleep(5000);
    }
    // The child is killed and waited for before anything is asserted, so a failed assertion cannot
    // leave it running.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(grown) << "no replay grew beside the scenario";
    EXPECT_TRUE(WIFSIGNALED(status));
    const replay::ReadResult read = replay::readReplayFile(left);
    ASSERT_TRUE(read.replay) << read.problem;
    // The child cannot catch SIGKILL and so had no chance to finish the recording. What is read
    // here is only what had reached the disk, and it must still load.
    EXPECT_TRUE(read.replay->cutOff);
    EXPECT_EQ(read.replay->level, "Level1");
    EXPECT_GT(read.replay->frameCount(), 120u);
#endif
}

}  // namespace
}  // namespace br::app
