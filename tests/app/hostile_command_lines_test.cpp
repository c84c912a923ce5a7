// Command lines a player (or a script gone wrong) may type: each is refused with one line naming
// what is wrong, before anything is created or opened: no crash, no log file or folder left in the
// current directory.
#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_busroute.h"
#include "support/temp_dir.h"

namespace br::app {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

TEST(HostileCommandLines, AreRefusedWithOneLineAndLeaveNothingBehind) {
    const std::string content = (fs::path(BR_SOURCE_DIR) / "content").string();
    const struct {
        std::vector<std::string> arguments;
        const char* says;
    } cases[] = {
        {{"notifications", "--data-dir", ""}, "--data-dir was given an empty path"},
        {{"notifications", "--deliver-due", "--data-dir", ""}, "--data-dir was given an empty path"},
        {{"--headless", "--frames", "1", "--data-dir", ""}, "--data-dir was given an empty path"},
        {{"--data-dir", "--headless", "--frames", "1"},
         "--data-dir: \"--headless\" looks like an option, not a folder"},
        {{"--headless", "--content", "--data-dir", "x"}, "--content: \"--data-dir\" looks like an option"},
        {{"notifications", "--data-dir", "--deliver-due"}, "--data-dir: \"--deliver-due\" looks like an option"},
        {{"--headless", "--frames", "1", "--content", content, "--ad-settings", "/dev/zero"},
         "--ad-settings /dev/zero: is a device, not a file of its own"},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& a : c.arguments) shown += "'" + a + "' ";
        const test::TempDir cwd;
        const auto run = test::runBusroute(c.arguments, {cwd.path()});
        EXPECT_EQ(run.signal, 0) << shown << run.output;
        EXPECT_EQ(run.exitCode, 2) << shown << run.output;
        EXPECT_THAT(run.output, HasSubstr(c.says)) << shown;
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(cwd.path())) left.push_back(entry.path().filename());
        EXPECT_THAT(left, ::testing::IsEmpty()) << shown << "left in the current directory";
    }
}

// A folder whose name starts with a dash is still a folder, when the option says so unmistakably.
TEST(HostileCommandLines, AFolderNamedLikeAnOptionIsTakenWhenJoinedByAnEqualsSign) {
    const test::TempDir cwd;
    const auto run = test::runBusroute({"--headless", "--frames", "1", "--content",
                                        (fs::path(BR_SOURCE_DIR) / "content").string(), "--data-dir=--odd"},
                                       {cwd.path()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(fs::is_directory(cwd.path() / "--odd"));
    EXPECT_TRUE(fs::exists(cwd.path() / "--odd" / "busroute.log"));
}

}  // namespace
}  // namespace br::app
