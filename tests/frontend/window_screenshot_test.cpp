// Runs the real executable in a window under Xvfb and checks the picture it saves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"
#include "window_fixture.h"
#include "window_picture.h"

namespace br::app::window::test {
namespace {

namespace fs = std::filesystem;

const fs::path kExecutable = fs::path(BR_BINARY_DIR) / "busroute";

bool haveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 2) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r
                                         << ", " << want.g << ", " << want.b << ")";
}

// Each run of the real executable is bounded by `timeout 280` only to stop a hung one: a sanitized
// build on a loaded machine takes a minute or more, and the bound stays inside the 600 s a slow test
// is given.
class WindowScreenshot : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir_ / "data"); }
    // Runs busroute on the window fixtures; the exit code, with its output in output().
    int run(const std::string& prefix, const std::string& arguments, const fs::path& content = kWindowFixtures) {
        const std::string command = prefix + " " + quoted(kExecutable) + " --content " + quoted(content) +
                                    " --data-dir " + quoted(dir_ / "data") + " " + arguments + " >" +
                                    quoted(dir_ / "out.txt") + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string output() const {
        std::ifstream in(dir_ / "out.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    br::test::TempDir temp_;
    const fs::path dir_ = temp_.path();
};

TEST_F(WindowScreenshot, DrawsTheCanvasesOverTheSceneAtTheirPlacesInAWindowOfTheDefaultSize) {
    if (!haveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path shot = dir_ / "shot.png";
    // The display stack (D-Bus, Mesa) keeps a few allocations to the end of the process, which a
    // sanitizer build would report as leaks of ours; the same game code is leak-checked headless.
    const int code =
        run("SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" timeout 280 "
            "xvfb-run -a -s '-screen 0 1280x720x24'",
            "--scene 0 --frames 5 --screenshot " + quoted(shot));
    ASSERT_EQ(code, 0) << output();
    EXPECT_NE(output().find("[busroute] screenshot written to"), std::string::npos) << output();
    const Picture picture(shot);
    ASSERT_TRUE(picture.loaded()) << output();
    ASSERT_EQ(picture.width(), 1280);
    ASSERT_EQ(picture.height(), 720);

    // The red banner, anchored at the top-left corner: 10..210 across, 10..110 down.
    EXPECT_TRUE(near(picture.at(60, 60), {255, 0, 0}));
    EXPECT_TRUE(near(picture.at(12, 12), {255, 0, 0}));
    // Its right half lies under a half-transparent green square on a canvas of a higher sort order.
    EXPECT_TRUE(near(picture.at(160, 60), {128, 128, 0}));
    // The blue button, anchored at the bottom-right corner: 1070..1270 across, 620..700 down.
    EXPECT_TRUE(near(picture.at(1100, 640), {0, 0, 255}));
    // Just outside both: the sky of the 3D view (no inactive full-screen picture drawn over it),
    // blue deepening upwards from the pale horizon.
    const Rgb sky = picture.at(5, 5), nearHorizon = picture.at(5, 170);
    EXPECT_GT(sky.b, 200);
    EXPECT_GT(sky.b - sky.r, 60);
    EXPECT_LT(sky.r + sky.g, nearHorizon.r + nearHorizon.g);
    // Below the horizon, the ground: green-grey.
    const Rgb ground = picture.at(100, 650);
    EXPECT_GT(ground.g, ground.r);
    EXPECT_GT(ground.g, ground.b);
    // The bus, seen from the chase camera behind it, fills the middle of the picture: orange.
    const Rgb bus = picture.at(640, 450);
    EXPECT_GT(bus.r, 120);
    EXPECT_GT(bus.r - bus.g, 60);
    EXPECT_LT(bus.b, 80);
}

// The shipped game opens on its menu: the home panel's buttons and the volume slider at full.
TEST_F(WindowScreenshot, TheShippedGameOpensOnTheMenuWithItsButtonsAndVolume) {
    if (!haveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path shot = dir_ / "menu.png";
    const int code =
        run("SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" timeout 280 "
            "xvfb-run -a -s '-screen 0 1280x720x24'",
            "--offline --frames 5 --screenshot " + quoted(shot), fs::path(BR_SOURCE_DIR) / "content");
    ASSERT_EQ(code, 0) << output();
    const Picture picture(shot);
    ASSERT_TRUE(picture.loaded()) << output();
    // Start (green) at the middle, 62 % up; Quick play below it, blue (lighter when the pointer,
    // which Xvfb leaves at the centre of the screen, is over it).
    EXPECT_TRUE(near(picture.at(560, 274), {38, 153, 64}, 3));
    const Rgb quickPlay = picture.at(560, 367);
    EXPECT_GT(quickPlay.b - quickPlay.r, 120);
    // Rate us and More games side by side lower down.
    EXPECT_TRUE(near(picture.at(390, 454), {51, 115, 204}, 3));
    EXPECT_TRUE(near(picture.at(890, 454), {51, 115, 204}, 3));
    // The volume slider, 24 % up, filled to its right end at a fresh install's full volume.
    EXPECT_TRUE(near(picture.at(520, 547), {70, 140, 230}, 3));
    EXPECT_TRUE(near(picture.at(820, 547), {70, 140, 230}, 3));
    // The showroom's panel is hidden: no vehicle caption or Play button where they would be.
    EXPECT_FALSE(near(picture.at(1088, 648), {38, 153, 64}, 20));
}

// A loading screen half way through its three seconds: the bar filled to about its middle.
TEST_F(WindowScreenshot, ALoadingScreenFillsItsBarOverThreeSeconds) {
    if (!haveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path shot = dir_ / "loading.png";
    const int code =
        run("SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" timeout 280 "
            "xvfb-run -a -s '-screen 0 1280x720x24'",
            "--scene 3 --frames 90 --screenshot " + quoted(shot));
    ASSERT_EQ(code, 0) << output();
    const Picture picture(shot);
    ASSERT_TRUE(picture.loaded()) << output();
    // The bar runs from x 320 to 960 at 55 % down; orange is the filled part, the track the rest.
    EXPECT_TRUE(near(picture.at(330, 396), {255, 128, 0}, 3));
    EXPECT_TRUE(near(picture.at(620, 396), {255, 128, 0}, 3));
    const Rgb track = picture.at(700, 396);
    EXPECT_FALSE(near(track, {255, 128, 0}, 40));
    EXPECT_LT(track.r, 90);
    // Above and below the bar, the screen's own backdrop hides the 3D view.
    EXPECT_TRUE(near(picture.at(100, 100), {20, 26, 41}, 3));
    EXPECT_TRUE(near(picture.at(100, 650), {20, 26, 41}, 3));
}

TEST_F(WindowScreenshot, WithoutADisplayItSaysSoAndRunsHeadlessButRefusesAScreenshot) {
    // SDL would fall back on its offscreen driver here: an invisible game nobody could play.
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy";
    ASSERT_EQ(run(noDisplay, "--scene 0 --frames 3"), 0) << output();
    EXPECT_NE(output().find("; running headless\n"), std::string::npos) << output();
    EXPECT_NE(output().find("[busroute] headless run ended after 3 frames"), std::string::npos) << output();

    const fs::path shot = dir_ / "shot.png";
    EXPECT_EQ(run(noDisplay, "--scene 0 --frames 3 --screenshot " + quoted(shot)), 2) << output();
    EXPECT_NE(output().find("no screenshot can be taken"), std::string::npos) << output();
    EXPECT_FALSE(fs::exists(shot));
}

}  // namespace
}  // namespace br::app::window::test
