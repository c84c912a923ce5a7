// busroute replay FILE --window plays the run as the headless replay does: the same frames, the
// same outcome, however fast it is watched.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace br::app::window::test {
namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& p) {
    std::string s = p.string();
    s.insert(s.begin(), '\'');
    s.push_back('\'');
    return s;
}

TEST(WindowReplay, AShippedReplayWatchedEightTimesFasterReachesItsRecordedOutcome) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const br::test::TempDir temp;
    const fs::path log = temp.path() / "out.txt";
    const std::string command =
        "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" timeout 280 "
        "xvfb-run -a -s '-screen 0 1280x720x24' " +
        quoted(fs::path(BR_BINARY_DIR) / "busroute") + " replay " +
        quoted(fs::path(BR_SOURCE_DIR) / "tests/replays/Level1--Bus0.replay") + " --content " +
        quoted(fs::path(BR_SOURCE_DIR) / "content") + " --window --speed 8 --close-at-end >" + quoted(log) + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream read;
    read << in.rdbuf();
    const std::string out = read.str();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_NE(out.find("watched: Level1 with Bus0: completed in 49.22 s"), std::string::npos) << out;
}

}  // namespace
}  // namespace br::app::window::test
