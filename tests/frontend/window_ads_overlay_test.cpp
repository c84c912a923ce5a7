// The real executable in a window under Xvfb draws a full-screen ad as an overlay over everything,
// the banners too, with its title and a close button in the top-right corner. The fixture's panel
// asks for an interstitial each time its scene loads (at 3 s and at 6 s); the second ask finds the
// one the first started loaded, and shows it.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace br::app::window::test {
namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

struct Rgb {
    int r, g, b;
    bool near(Rgb o, int tolerance) const {
        return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance && std::abs(b - o.b) <= tolerance;
    }
};

std::ostream& operator<<(std::ostream& out, Rgb c) { return out << c.r << "," << c.g << "," << c.b; }

class Screenshot {
public:
    bool read(const fs::path& file) {
        pixels_.reset(stbi_load(file.c_str(), &w_, &h_, &n_, 3));
        return pixels_ && w_ == 1280 && h_ == 720;
    }
    Rgb at(int x, int y) const {
        const unsigned char* p = pixels_.get() + (static_cast<size_t>(y) * w_ + x) * 3;
        return {p[0], p[1], p[2]};
    }

private:
    struct Free {
        void operator()(unsigned char* p) const { stbi_image_free(p); }
    };
    std::unique_ptr<unsigned char, Free> pixels_;
    int w_ = 0, h_ = 0, n_ = 0;
};

class WindowAdsOverlay : public ::testing::Test {
protected:
    // A 1280x720 screenshot of the ad fixture after `frames` frames.
    bool shoot(int frames, Screenshot& shot) {
        const fs::path file = temp_.path() / ("shot-" + std::to_string(frames) + ".png");
        const fs::path out = temp_.path() / "out.txt";
        // The bound only stops a hung run: a sanitized build on a loaded machine takes a minute or more,
        // and the test's runs together stay inside the 600 s a slow test is given.
        const std::string command =
            "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" timeout 280 xvfb-run -a -s "
            "'-screen 0 1280x720x24' " +
            quoted(fs::path(BR_BINARY_DIR) / "busroute") + " --content " +
            quoted(fs::path(BR_SOURCE_DIR) / "tests" / "frontend" / "fixtures" / "window-ads") + " --data-dir " +
            quoted(temp_.path() / "data") + " --online --frames " + std::to_string(frames) + " --screenshot " +
            quoted(file) + " >" + quoted(out) + " 2>&1";
        if (std::system(command.c_str()) != 0) {
            std::ifstream in(out);
            std::stringstream s;
            s << in.rdbuf();
            ADD_FAILURE() << s.str();
            return false;
        }
        if (!shot.read(file)) {
            ADD_FAILURE() << "no 1280x720 screenshot";
            return false;
        }
        return true;
    }
    br::test::TempDir temp_;
};

TEST_F(WindowAdsOverlay, AFullScreenAdCoversTheGameAndTheBannersWithItsTitleAndCloseButton) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const Rgb black{0, 0, 0}, plate{245, 245, 235}, closeButton{230, 230, 230};
    // The overlay's shade, nearly opaque, over the fixture's black backdrop.
    const Rgb shade{19, 23, 30};
    const int bannerX = 40, bannerY = 712, middleX = 640, middleY = 150, buttonX = 1222, buttonY = 40;

    // Before the second ask: the game and the smart banner, no overlay.
    Screenshot before;
    ASSERT_TRUE(shoot(300, before));
    EXPECT_TRUE(before.at(middleX, middleY).near(black, 2)) << before.at(middleX, middleY);
    EXPECT_TRUE(before.at(bannerX, bannerY).near(plate, 0)) << before.at(bannerX, bannerY);
    EXPECT_TRUE(before.at(buttonX, buttonY).near(black, 2)) << before.at(buttonX, buttonY);

    Screenshot shown;
    ASSERT_TRUE(shoot(400, shown));
    EXPECT_TRUE(shown.at(middleX, middleY).near(shade, 2)) << shown.at(middleX, middleY);
    EXPECT_TRUE(shown.at(buttonX, buttonY).near(closeButton, 0)) << shown.at(buttonX, buttonY);
    // The banner lies under the shade: what shows through is dark.
    const Rgb underShade = shown.at(bannerX, bannerY);
    EXPECT_LT(underShade.r + underShade.g + underShade.b, 3 * 60) << underShade;
    // The title, in white across the middle of the screen, at 0.35 of the height.
    int bright = 0;
    for (int x = 400; x < 880; ++x)
        for (int y = 260; y < 310; ++y)
            if (shown.at(x, y).near({255, 255, 255}, 30)) ++bright;
    EXPECT_GT(bright, 50) << "no title drawn";
}

}  // namespace
}  // namespace br::app::window::test
