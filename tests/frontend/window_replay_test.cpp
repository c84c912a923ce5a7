// busroute replay FILE --window plays the run as the headless replay does: the same frames, the
// same outcome, however fast it is watched.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>
#include <string>

#include "session/replay/replay_format.h"
#include "support/temp_dir.h"
#include "window_picture.h"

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
    EXPECT_NE(out.find("watched: Level1 with Bus0: completed in 49.20 s"), std::string::npos) << out;
}

// A counted autopilot run of `frames` frames into Level1, its last frame saved; with `ghost`, that
// replay raced as the ghost. The exit code, the output in `out`.
int playLevel1(const fs::path& dir, int frames, const std::optional<fs::path>& ghost, std::string& out) {
    fs::create_directories(dir / "data");
    const fs::path log = dir / "out.txt";
    const std::string command =
        "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" timeout 280 "
        "xvfb-run -a -s '-screen 0 1280x720x24' " +
        quoted(fs::path(BR_BINARY_DIR) / "busroute") + " --content " + quoted(fs::path(BR_SOURCE_DIR) / "content") +
        " --data-dir " + quoted(dir / "data") + " --offline --autopilot --frames " + std::to_string(frames) +
        " --window-size 640x360 --screenshot " + quoted(dir / "shot.png") +
        (ghost ? " --ghost " + quoted(*ghost) : std::string()) + " >" + quoted(log) + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream read;
    read << in.rdbuf();
    out = read.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The shipped Level1 run with its track moved 3 s on: the ghost runs ahead of the autopilot's bus,
// which drives the very same way, so it stands where that bus will be 3 s later.
TEST(WindowReplay, TheGhostIsDrawnAheadOnTheRoadWhereTheRecordedBusWas) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const br::test::TempDir temp;
    auto read = replay::readReplayFile(fs::path(BR_SOURCE_DIR) / "tests/replays/Level1--Bus0.replay");
    ASSERT_TRUE(read.replay) << read.problem;
    read.replay->poses.erase(read.replay->poses.begin(), read.replay->poses.begin() + 30);
    const fs::path ahead = temp.path() / "ahead.replay";
    ASSERT_EQ(replay::writeReplayFile(ahead, *read.replay), "");

    std::string out;
    ASSERT_EQ(playLevel1(temp.path() / "plain", 1500, std::nullopt, out), 0) << out;
    ASSERT_EQ(playLevel1(temp.path() / "ghost", 1500, ahead, out), 0) << out;
    const Picture plain(temp.path() / "plain/shot.png"), ghost(temp.path() / "ghost/shot.png");
    ASSERT_TRUE(plain.loaded() && ghost.loaded());
    // Where the pictures differ is the ghost: above the bus (farther down the road), none below it.
    int above = 0, below = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            const auto a = plain.at(x, y), b = ghost.at(x, y);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24)
                ++(y < plain.height() / 2 ? above : below);
        }
    EXPECT_GT(above, 200) << "no ghost ahead on the road";
    EXPECT_LT(below, above / 4) << "the ghost is drawn near the camera, not ahead";
}

}  // namespace
}  // namespace br::app::window::test
