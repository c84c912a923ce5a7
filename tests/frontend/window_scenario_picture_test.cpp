// A scenario's `screenshot` shows what the window shows: the ads over the game's UI included, so a
// picture of a screen tells whether the banner covers its controls.
#include <gtest/gtest.h>

#include <filesystem>

#include "window_picture.h"
#include "window_scenario.h"

namespace br::app::window::test {
namespace {

// The smart banner's plate and its "Ad" mark, across the bottom of a 1280 x 720 picture (as the
// window draws them, tests/frontend/window_ads_test.cpp).
bool plate(Rgb c) { return c.r == 245 && c.g == 245 && c.b == 235; }
bool adMark(Rgb c) { return c.r == 200 && c.g == 160 && c.b == 0; }

TEST(WindowMoments, AScenarioPictureShowsTheBannerOverTheGameAsTheWindowDoes) {
    if (!haveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    for (const char* name : {"menu-before-the-banner", "menu-with-the-banner"}) std::filesystem::remove(picture(name));
    play("scene 0\nframes 5\n" + shot("menu-before-the-banner") +
         "seconds 0.4\nads-deliver\nframes 1\nseconds 0.5\nads-deliver\nexpect-banner smart visible 1\nframes 1\n" +
         shot("menu-with-the-banner"));
    const Picture before(picture("menu-before-the-banner")), with(picture("menu-with-the-banner"));
    ASSERT_TRUE(before.loaded() && with.loaded());
    const Region bottom{0, 680, 1280, 720};
    EXPECT_EQ(countIn(before, bottom, plate), 0) << "no banner before the network has answered";
    EXPECT_GT(countIn(with, bottom, plate), bottom.area() / 2) << "the banner's plate across the bottom";
    EXPECT_TRUE(adMark(with.at(3, 673))) << "marked as an ad";
}

}  // namespace
}  // namespace br::app::window::test
