// A counted window run of the shipped game with --autopilot plays itself as a headless run does:
// out of the menu, into the first level and along its road, picking up coins on the way, in a
// window of the size asked on the command line.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "backends/sqlite_prefs/sqlite_preferences.h"
#include "platform/null/recording_log.h"
#include "support/temp_dir.h"
#include "window_picture.h"

namespace br::app::window::test {
namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// 900 frames (15 s of game time) take the autopilot through the menu, the showroom and the start
// panel, and some 8 s down the first level's road, far enough to pass its first coins. The window
// is made smaller than the default so that it costs fewer pixels under a sanitizer build.
// `timeout 280` only stops a hung run, inside the 600 s a slow test is given.
TEST(WindowAutopilot, LeavesTheMenuAndDrivesTheFirstLevelInAWindowOfTheSizeAsked) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const br::test::TempDir temp;
    const fs::path data = temp.path() / "data", shot = temp.path() / "driving.png", log = temp.path() / "out.txt";
    fs::create_directories(data);
    const std::string command =
        "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" timeout 280 "
        "xvfb-run -a -s '-screen 0 1280x720x24' " +
        quoted(fs::path(BR_BINARY_DIR) / "busroute") + " --content " + quoted(fs::path(BR_SOURCE_DIR) / "content") +
        " --data-dir " + quoted(data) + " --offline --autopilot --frames 900 --window-size 640x360 --screenshot " +
        quoted(shot) + " >" + quoted(log) + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream read;
    read << in.rdbuf();
    const std::string out = read.str();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;

    // The gameplay scene's manager takes up the first level, and its HUD shows once the start
    // panel is closed: the autopilot pressed Start, Play, Select and the panel's close button.
    const auto level = out.find("Level n 0");
    ASSERT_NE(level, std::string::npos) << out;
    EXPECT_NE(out.find("panel HUD", level), std::string::npos) << out;
    EXPECT_NE(out.find("[busroute] window closed after 900 frames"), std::string::npos) << out;
    // Coins lie on the road ahead: only a bus driven down it picks them up, and the game keeps
    // their count in the saved progress as they are taken.
    {
        RecordingLog prefsLog;
        SqlitePreferences saved(data, prefsLog);
        EXPECT_GT(saved.GetInt("TotalCoins"), 0) << out;
    }

    const Picture picture(shot);
    ASSERT_TRUE(picture.loaded()) << out;
    EXPECT_EQ(picture.width(), 640);
    EXPECT_EQ(picture.height(), 360);
    // A counted run keeps no window settings, so nothing is saved over the player's size.
    EXPECT_FALSE(fs::exists(data / "window-settings.json"));
}

}  // namespace
}  // namespace br::app::window::test
