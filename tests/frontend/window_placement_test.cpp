// The window's size kept between runs: the player's own size comes back and follows their resizing,
// while a size asked for one run on the command line holds for that run and is never saved over it.
// SDL's dummy video driver gives real windows and their resize events without a display.
#include "frontend/window_placement.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/null/recording_log.h"
#include "support/temp_dir.h"

namespace br::app::window::test {
namespace {

class WindowPlacementSize : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("placement", 0, 0, 1280, 720, SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        std::string error;
        ASSERT_TRUE(saveWindowSettings(file_, WindowSettings{1000, 700, 30, 40, false}, error)) << error;
    }
    void TearDown() override {
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    PixelSize size() const {
        PixelSize s;
        SDL_GetWindowSize(window_, &s.width, &s.height);
        return s;
    }
    // The player drags the window's edge: the window changes size and its events reach the placement.
    void resize(WindowPlacement& placement, int width, int height) {
        SDL_SetWindowSize(window_, width, height);
        SDL_Event e;
        while (SDL_PollEvent(&e)) placement.follow(e);
    }
    WindowSettings saved() const { return loadWindowSettings(file_).settings; }

    br::test::TempDir dir_;
    const std::filesystem::path file_ = dir_.path() / kWindowSettingsFile;
    RecordingLog log_;
    SDL_Window* window_ = nullptr;
};

TEST_F(WindowPlacementSize, ThePlayersSizeComesBackAndAResizeIsSaved) {
    WindowPlacement placement(window_, file_, log_);
    EXPECT_EQ(size().width, 1000);
    EXPECT_EQ(size().height, 700);
    resize(placement, 1100, 650);
    placement.save();
    EXPECT_EQ(saved().width, 1100);
    EXPECT_EQ(saved().height, 650);
}

TEST_F(WindowPlacementSize, ASizeAskedForOneRunHoldsForItAndLeavesTheSavedSizeAlone) {
    WindowPlacement placement(window_, file_, log_, PixelSize{1920, 1080});
    EXPECT_EQ(size().width, 1920);
    EXPECT_EQ(size().height, 1080);
    // Resized by hand in such a run, it is still not the player's size to keep.
    resize(placement, 800, 600);
    placement.save();
    const WindowSettings after = saved();
    EXPECT_EQ(after.width, 1000);
    EXPECT_EQ(after.height, 700);
    EXPECT_EQ(after.x, 30);
    EXPECT_EQ(after.y, 40);
    EXPECT_TRUE(log_.lines().empty()) << log_.lines().front();
}

}  // namespace
}  // namespace br::app::window::test
