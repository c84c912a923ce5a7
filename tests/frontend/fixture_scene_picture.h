// A scene of the render fixtures played for a few frames in a real window under Xvfb, its last frame
// read back as RGB pixels, for window tests that look at what the 3D view drew.
#pragma once

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace br::app::render::test {

class FixtureScenePicture : public ::testing::Test {
protected:
    // Plays scene `scene` of tests/render/fixtures for three frames at 1280 x 720 and reads its last
    // frame into pixels_; skips without xvfb-run, fails with the run's output when it does not draw.
    void shoot(int scene) {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
        const std::filesystem::path executable = std::filesystem::path(BR_BINARY_DIR) / "busroute";
        const std::filesystem::path fixtures = std::filesystem::path(BR_SOURCE_DIR) / "tests" / "render" / "fixtures";
        // The bound only stops a hung run: a sanitized build on a loaded machine takes a minute or more,
        // and a test's runs together stay inside the 600 s a slow test is given.
        const std::string command =
            "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" timeout 280 xvfb-run -a -s "
            "'-screen 0 1280x720x24' '" +
            executable.string() + "' --content '" + fixtures.string() + "' --data-dir '" +
            (dir_.path() / "data").string() + "' --scene " + std::to_string(scene) + " --frames 3 --screenshot '" +
            shot_.string() + "' >'" + (dir_.path() / "out.txt").string() + "' 2>&1";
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
    // The RGB texel at (x, y), counted from the top left.
    const unsigned char* texel(int x, int y) const {
        return pixels_ +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 3;
    }

    br::test::TempDir dir_;
    const std::filesystem::path shot_ = dir_.path() / "scene.png";
    std::string output_;
    unsigned char* pixels_ = nullptr;
    int width_ = 0, height_ = 0, channels_ = 0;
};

}  // namespace br::app::render::test
