/*
 * Checks how ad state becomes rectangles and text in window pixels, with no window or ad network
 * behind it. One test feeds hand-made banner states to bannerRect and compares exact rectangles
 * for several positions, window sizes and scales. The other passes banners and an optional
 * full-screen ad to layoutAds, reusing one AdFrame, so each call must also replace what the call
 * before left there.
 */
#include <gtest/gtest.h>

#include "frontend/ad_layout.h"

namespace br::app {
namespace {

using sim_ads::BannerKind;
using sim_ads::BannerState;

// Gives a loaded banner, so a test changes only the field it is about, such as hidden or loaded.
BannerState banner(BannerKind kind, ads::AdSize size, int position) {
    BannerState b;
    b.kind = kind;
    b.size = size;
    b.position = position;
    b.loaded = true;
    return b;
}

TEST(AdLayout, BannersSitAtTheirPositionCodesWithTheirSizes) {
    struct Case {
        int position;
        AdRect standard;  // 320 x 50 on a 1280 x 720 window at scale 1
    };
    // The expected corners come from the space left over: centred x is (1280 - 320) / 2 = 480,
    // right-hand x is 1280 - 320 = 960, bottom y is 720 - 50 = 670.
    for (const Case& c : {Case{ads::Top, {480, 0, 320, 50}}, Case{ads::Bottom, {480, 670, 320, 50}},
                          Case{ads::TopLeft, {0, 0, 320, 50}}, Case{ads::TopRight, {960, 0, 320, 50}},
                          Case{ads::BottomLeft, {0, 670, 320, 50}}, Case{ads::BottomRight, {960, 670, 320, 50}},
                          Case{ads::Center, {480, 335, 320, 50}}})
        EXPECT_EQ(bannerRect(banner(BannerKind::Standard, ads::AdSize::Banner(), c.position), 1280, 720, 1), c.standard)
            << c.position;
    EXPECT_EQ(
        bannerRect(banner(BannerKind::MediumRectangle, ads::AdSize::MediumRectangle(), ads::TopRight), 1280, 720, 1),
        (AdRect{980, 0, 300, 250}));
    // The smart banner spans the width; its height follows the screen's height.
    EXPECT_EQ(bannerRect(banner(BannerKind::Smart, ads::AdSize::SmartBanner(), ads::Bottom), 1280, 720, 1),
              (AdRect{0, 670, 1280, 50}));
    EXPECT_EQ(bannerRect(banner(BannerKind::Smart, ads::AdSize::SmartBanner(), ads::Top), 640, 360, 0.5f),
              (AdRect{0, 0, 640, 25}));
    // The height goes by window height over scale: 360 / 0.5 = 720 above gives 50 units, drawn as
    // 25 pixels, while 360 / 1 gives only 32.
    EXPECT_EQ(bannerRect(banner(BannerKind::Smart, ads::AdSize::SmartBanner(), ads::Top), 1280, 360, 1),
              (AdRect{0, 0, 1280, 32}));
    EXPECT_EQ(bannerRect(banner(BannerKind::Standard, ads::AdSize::Banner(), ads::TopLeft), 2560, 1440, 2),
              (AdRect{0, 0, 640, 100}));
}

TEST(AdLayout, OnlyVisibleBannersAreDrawnAndAFullScreenAdShowsItsCountdown) {
    auto hidden = banner(BannerKind::Standard, ads::AdSize::Banner(), ads::Top);
    hidden.hidden = true;
    auto loading = banner(BannerKind::Standard, ads::AdSize::Banner(), ads::Top);
    loading.loaded = false;
    auto shown = banner(BannerKind::Smart, ads::AdSize::SmartBanner(), ads::Bottom);
    shown.id = 7;
    AdFrame frame;
    sim_ads::ShownAd rewarded;
    rewarded.kind = sim_ads::FullScreenKind::Rewarded;
    rewarded.rewarded = true;
    // A part of a second counts as a whole one, so 2.2 reads as 3.
    rewarded.secondsLeft = 2.2;
    layoutAds({hidden, loading, shown}, rewarded, 1280, 720, 1, frame);
    ASSERT_EQ(frame.banners.size(), 1u);
    EXPECT_EQ(frame.banners[0].kind, BannerKind::Smart);
    EXPECT_EQ(frame.banners[0].id, 7u) << "a click on the drawn banner taps the network's banner";
    ASSERT_TRUE(frame.fullScreen.has_value());
    EXPECT_EQ(frame.fullScreen->title, "Rewarded ad");
    EXPECT_EQ(frame.fullScreen->countdown, "Reward in 3 s");
    EXPECT_TRUE(frame.fullScreen->closeButton.contains(1240, 40));

    // secondsLeft is still 2.2 here, so the paid reward must win over the countdown.
    rewarded.rewardPaid = true;
    layoutAds({}, rewarded, 1280, 720, 1, frame);
    EXPECT_EQ(frame.fullScreen->countdown, "Reward earned");
    sim_ads::ShownAd interstitial;
    layoutAds({}, interstitial, 1280, 720, 1, frame);
    EXPECT_EQ(frame.fullScreen->title, "Interstitial ad");
    EXPECT_EQ(frame.fullScreen->countdown, "");
    // The frame still holds the interstitial, which a call without an ad has to clear.
    layoutAds({}, std::nullopt, 1280, 720, 1, frame);
    EXPECT_FALSE(frame.fullScreen.has_value());
}

}  // namespace
}  // namespace br::app
