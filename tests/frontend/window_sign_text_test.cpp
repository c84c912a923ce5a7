// A sign's words drawn on its board in a real window under Xvfb: the fixture's board (a white box
// with a SignText "Harbour Loop", its +Z face turned to the camera) shows dark letters on its own
// colour, upright and unmirrored, the descender of the last "p" hanging at its right end.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace br::app::render::test {
namespace {

namespace fs = std::filesystem;

const fs::path kExecutable = fs::path(BR_BINARY_DIR) / "busroute";
const fs::path kRenderFixtures = fs::path(BR_SOURCE_DIR) / "tests" / "render" / "fixtures";
constexpr int kNameBoardScene = 2;

class WindowSignText : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
        // The bound only stops a hung run.
        const std::string command =
            "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" timeout 280 xvfb-run -a -s "
            "'-screen 0 1280x720x24' '" +
            kExecutable.string() + "' --content '" + kRenderFixtures.string() + "' --data-dir '" +
            (dir_.path() / "data").string() + "' --scene " + std::to_string(kNameBoardScene) +
            " --frames 3 --screenshot '" + shot_.string() + "' >'" + (dir_.path() / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(dir_.path() / "out.txt");
        std::stringstream s;
        s << in.rdbuf();
        output_ = s.str();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output_;
        pixels_ = stbi_load(shot_.c_str(), &width_, &height_, &channels_, 3);
        ASSERT_NE(pixels_, nullptr) << output_;
        ASSERT_EQ(width_, 1280);
    }
    void TearDown() override { stbi_image_free(pixels_); }
    int red(int x, int y) const {
        return pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 3];
    }
    // Dark texels of the words in [x0, x1) x [y0, y1); the board itself is near white.
    int inkIn(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += red(x, y) < 170;
        return n;
    }
    br::test::TempDir dir_;
    const fs::path shot_ = dir_.path() / "board.png";
    std::string output_;
    unsigned char* pixels_ = nullptr;
    int width_ = 0, height_ = 0, channels_ = 0;
};

TEST_F(WindowSignText, TheBoardShowsItsWordsUprightOnItsOwnColour) {
    // The board stands at the middle of the view, about 310 by 105 pixels; its words' baseline
    // lies near y = 375.
    EXPECT_GT(red(640, 318), 200) << "the board's colour between its border and its words";
    EXPECT_GT(inkIn(495, 335, 790, 376), 500) << "the words";
    EXPECT_GT(inkIn(735, 377, 790, 386), 10) << "the p's descender, at the right end";
    EXPECT_EQ(inkIn(495, 377, 550, 386), 0) << "nothing hangs under the H at the left end";
    EXPECT_EQ(output_.find("drawn without its words"), std::string::npos) << output_;
}

}  // namespace
}  // namespace br::app::render::test
