// The real executable in a window under Xvfb draws the simulated network's smart banner, marked as
// an ad, across the bottom of the shipped game once it has loaded, and none when offline.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace br::app::window::test {
namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

class WindowAds : public ::testing::Test {
protected:
    // The colour at (x, y) from the top-left of a 1280x720 screenshot of the shipped game after one
    // second, as "r,g,b".
    std::string shotAt(const std::string& network, std::initializer_list<std::pair<int, int>> points) {
        const fs::path shot = temp_.path() / "shot.png";
        // The bound only stops a hung run: a sanitized build on a loaded machine takes a minute or more,
        // and the test's runs together stay inside the 600 s a slow test is given.
        const std::string command =
            "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" timeout 280 xvfb-run -a -s "
            "'-screen 0 1280x720x24' " +
            quoted(fs::path(BR_BINARY_DIR) / "busroute") + " --content " + quoted(fs::path(BR_SOURCE_DIR) / "content") +
            " --data-dir " + quoted(temp_.path() / "data") + " " + network + " --frames 60 --screenshot " +
            quoted(shot) + " >" + quoted(temp_.path() / "out.txt") + " 2>&1";
        if (std::system(command.c_str()) != 0) {
            std::ifstream in(temp_.path() / "out.txt");
            std::stringstream s;
            s << in.rdbuf();
            ADD_FAILURE() << s.str();
            return {};
        }
        int w = 0, h = 0, n = 0;
        unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &n, 3);
        if (!pixels || w != 1280 || h != 720) {
            stbi_image_free(pixels);
            ADD_FAILURE() << "no 1280x720 screenshot";
            return {};
        }
        std::string out;
        for (const auto& [x, y] : points) {
            const unsigned char* p = pixels + (static_cast<size_t>(y) * w + x) * 3;
            out += (out.empty() ? "" : " ") + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," +
                   std::to_string(p[2]);
        }
        stbi_image_free(pixels);
        return out;
    }
    br::test::TempDir temp_;
};

TEST_F(WindowAds, TheSmartBannerIsDrawnAcrossTheBottomMarkedAsAnAd) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    // The plate's left end, its right end, and the "Ad" mark in its top-left corner.
    EXPECT_EQ(shotAt("--online", {{40, 712}, {1270, 712}, {3, 673}}), "245,245,235 245,245,235 200,160,0");
    const std::string offline = shotAt("--offline", {{40, 712}, {3, 673}});
    EXPECT_EQ(offline.find("245,245,235"), std::string::npos) << offline;
    EXPECT_EQ(offline.find("200,160,0"), std::string::npos) << offline;
}

}  // namespace
}  // namespace br::app::window::test
