// A click on the ads drawn over the game: a full-screen ad takes every click and closes only from
// its close box; a banner opens its ad; elsewhere the click goes on to the game.
#include "frontend/ad_hit.h"

#include <gtest/gtest.h>

#include "input_fixture.h"

namespace br::app::window::test {
namespace {

TEST(AdHit, AFullScreenAdTakesEveryClickABannerItsOwn) {
    AdFrame banners;
    banners.banners.push_back({sim_ads::BannerKind{}, {340, 630, 600, 90}, 7});
    AdFrame fullScreen = banners;
    fullScreen.fullScreen = FullScreenView{"Interstitial ad", "", {1216, 16, 48, 48}};
    struct Case {
        const char* what;
        const AdFrame& shown;
        float x, y;
        AdHit::Kind kind;
        std::uint64_t banner = 0;
    };
    const Case cases[] = {
        {"the close box", fullScreen, 1240, 40, AdHit::Kind::CloseFullScreen},
        {"the close box's top-left corner", fullScreen, 1216, 16, AdHit::Kind::CloseFullScreen},
        {"just right of the close box", fullScreen, 1264, 40, AdHit::Kind::Swallowed},
        {"the middle of the ad", fullScreen, 640, 360, AdHit::Kind::Swallowed},
        {"a banner under the ad", fullScreen, 640, 660, AdHit::Kind::Swallowed},
        {"a banner", banners, 640, 660, AdHit::Kind::Banner, 7},
        {"beside the banner", banners, 200, 660, AdHit::Kind::None},
        {"where the close box would be", banners, 1240, 40, AdHit::Kind::None},
        {"no ads at all", AdFrame{}, 640, 360, AdHit::Kind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AdHit hit = adHitAt(c.shown, c.x, c.y);
        EXPECT_EQ(hit.kind, c.kind);
        EXPECT_EQ(hit.banner, c.banner);
        EXPECT_EQ(hit.taken(), c.kind != AdHit::Kind::None);
    }
}

// The router's clicks on a real (stepped) ad network's interstitial, over the fixture's menu.
class AdClickTest : public InputFixture {
protected:
    void SetUp() override {
        load(kMenuScene);
        ad_ = ads_.CreateInterstitialAd("unit");
        ad_->LoadAd({});
        advanceAds(std::chrono::seconds(1));
        ad_->Show();
        advanceAds(std::chrono::milliseconds(0));
        see();
        ASSERT_TRUE(ads_.shownAd().has_value());
        ASSERT_TRUE(shown_.ads.fullScreen.has_value());
    }
    std::shared_ptr<ads::IInterstitialAd> ad_;
};

TEST_F(AdClickTest, AClickOnTheCloseBoxClosesTheAd) {
    const AdRect close = shown_.ads.fullScreen->closeButton;
    click(close.x + close.w / 2, close.y + close.h / 2);
    advanceAds(std::chrono::milliseconds(0));
    EXPECT_FALSE(ads_.shownAd().has_value());
}

TEST_F(AdClickTest, AClickElsewhereOnTheAdDoesNothingToTheGameUnderneath) {
    const ScreenRect play = shownRect("Canvas/Play");
    mouse(SDL_MOUSEBUTTONDOWN, play.x + play.w / 2, play.y + play.h / 2);
    frame();
    EXPECT_FALSE(button("Canvas/Play").pressed());
    mouse(SDL_MOUSEBUTTONUP, play.x + play.w / 2, play.y + play.h / 2);
    frame();
    advanceAds(std::chrono::milliseconds(0));
    EXPECT_FALSE(clicked("Play"));
    EXPECT_TRUE(ads_.shownAd().has_value()) << "the ad stays up";

    // Once the ad is closed the same click reaches the button.
    const AdRect close = shown_.ads.fullScreen->closeButton;
    click(close.x + close.w / 2, close.y + close.h / 2);
    advanceAds(std::chrono::milliseconds(0));
    see();
    click(play.x + play.w / 2, play.y + play.h / 2);
    frame();
    EXPECT_TRUE(clicked("Play"));
}

}  // namespace
}  // namespace br::app::window::test
