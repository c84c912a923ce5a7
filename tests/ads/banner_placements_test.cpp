/*
 * Checks how the ad manager and the ad panel create, place, hide and reuse banners on the
 * simulated ad network. A test sets its scene options first, since startAds builds the scene from
 * them, then acts through the manager or a panel. It reads the outcome from the network's banner
 * list and the device log. Waiting with play lets loads finish; an expectation with no wait before
 * it covers what must hold at once.
 */
#include "ads_fixture.h"

namespace br::test {
namespace {

using sim_ads::BannerKind;

class BannerPlacements : public AdsTest {
protected:
    // A panel under the canvas, hidden until a test shows it.
    CustomAdPanel& addPanel(int buttons) {
        SceneObject& o = world->createObject("AdPanel", world->findObject("Canvas"));
        // Inactive before the component is added, so a test can fill in the panel's fields before
        // SetActive(true) shows it.
        o.setActiveFlag(false);
        auto& panel = world->addComponent<CustomAdPanel>(o);
        for (int i = 0; i < buttons; ++i)
            panel.btns.push_back(world->createObject("Btn" + std::to_string(i), &o).ref());
        return panel;
    }
};

TEST_F(BannerPlacements, ABannerKindOutsideTheThreeChangesNothing) {
    startAds();
    // Lets the start-up ads settle, so the counts taken next can change only through the requests
    // under test.
    play(1);
    const auto before = ads->banners().size();
    const auto lines = log.lines().size();
    // The values lie just below the valid kinds, just past them and well past them.
    for (int bt : {-1, 3, 7}) manager().RequestBannerAd(bt, ads::AdSize::Banner(), ads::Top);
    play(1);
    EXPECT_EQ(ads->banners().size(), before);
    EXPECT_EQ(manager().bannerViewSmal.load(), nullptr);
    EXPECT_EQ(manager().bannerViewMediumRec.load(), nullptr);
    EXPECT_EQ(log.lines().size(), lines);
}

TEST_F(BannerPlacements, AStandardBannerStaysWhereItWasCreated) {
    startAds();
    manager().ShowSmallBanner(ads::TopLeft);
    play(0.5);
    EXPECT_EQ(visibleBanners(BannerKind::Standard, ads::TopLeft), 1);
    manager().DestroySmallBanner();
    EXPECT_EQ(visibleBanners(BannerKind::Standard), 0);
    manager().ShowSmallBanner(ads::BottomRight);
    // The second show asked for BottomRight, yet the banner reappears at TopLeft: the hidden one
    // is reused and the new position is ignored.
    EXPECT_EQ(visibleBanners(BannerKind::Standard, ads::TopLeft), 1);
    EXPECT_EQ(banners(BannerKind::Standard), 1);
}

TEST_F(BannerPlacements, OfflineShowsHideAndCreateNothing) {
    scene.withGameManager = false;
    network.set(false);
    startAds();
    play(1);  // initialisation asks for the smart banner: offline, there is none to hide
    manager().ShowSmartBanner();
    manager().ShowMediumRec();
    manager().ShowSmallBanner(ads::Top);
    EXPECT_TRUE(ads->banners().empty());
    // The line is logged when a smart banner is hidden, and none exists yet.
    EXPECT_EQ(logCount("Destroy smart"), 0);

    network.set(true);
    manager().ShowSmartBanner();
    play(0.5);
    EXPECT_EQ(visibleBanners(BannerKind::Smart, ads::Bottom), 1);
    network.set(false);
    manager().ShowSmartBanner();  // hides the one there is
    EXPECT_EQ(visibleBanners(BannerKind::Smart), 0);
    EXPECT_EQ(logCount("Destroy smart"), 1);
    // Hidden is not removed: the network still lists the banner.
    EXPECT_EQ(banners(BannerKind::Smart), 1);
}

TEST_F(BannerPlacements, APanelWithBannerUpMovesTheSmartBannerToTheTopAndBack) {
    startAds();
    play(0.5);
    CustomAdPanel& panel = addPanel(0);
    panel.isbannerUp = true;
    panel.gameObject().SetActive(true);
    // No time passes after the panel is shown, so the loaded banner has to move within the
    // SetActive call.
    EXPECT_EQ(visibleBanners(BannerKind::Smart, ads::Top), 1);
    EXPECT_EQ(logCount("is show smart banner "), 1);
    panel.gameObject().SetActive(false);
    EXPECT_EQ(visibleBanners(BannerKind::Smart, ads::Bottom), 1);
    EXPECT_EQ(logCount("is destroy smart banner "), 1);
    // One showing and one hiding of the panel log this line twice in all, while the single banner
    // lives on.
    EXPECT_EQ(logCount("Destroy smart"), 2);
    EXPECT_EQ(banners(BannerKind::Smart), 1);
}

TEST_F(BannerPlacements, APanelWithAMediumRectangleShowsItWhereItSaysWhileShown) {
    startAds();
    CustomAdPanel& panel = addPanel(0);
    panel.isMeBannr = true;
    panel.adPosition = ads::BottomLeft;
    panel.gameObject().SetActive(true);
    play(0.5);
    EXPECT_EQ(visibleBanners(BannerKind::MediumRectangle, ads::BottomLeft), 1);
    panel.gameObject().SetActive(false);
    EXPECT_EQ(visibleBanners(BannerKind::MediumRectangle), 0);
    panel.gameObject().SetActive(true);  // the same rectangle again, moved again
    // Checked without a wait: the rectangle loaded in the first showing, so it needs no new load.
    EXPECT_EQ(visibleBanners(BannerKind::MediumRectangle, ads::BottomLeft), 1);
    EXPECT_EQ(banners(BannerKind::MediumRectangle), 1);
}

TEST_F(BannerPlacements, APanelShowsExactlyOneOfItsButtonsAndAnEmptyListStillAsksForAds) {
    startAds();
    CustomAdPanel& panel = addPanel(4);
    // Repeated because a button left active by an earlier round would raise the count to 2 once
    // another is picked.
    for (int round = 0; round < 3; ++round) {
        panel.gameObject().SetActive(true);
        int shownButtons = 0;
        for (const auto& b : panel.btns) shownButtons += b->activeSelf() ? 1 : 0;
        EXPECT_EQ(shownButtons, 1);
        panel.gameObject().SetActive(false);
    }
    CustomAdPanel& bare = addPanel(0);
    bare.isMeBannr = true;
    bare.gameObject().SetActive(true);
    // The banner is listed as soon as it is requested, so no wait is needed before counting.
    EXPECT_EQ(banners(BannerKind::MediumRectangle), 1);
}

TEST_F(BannerPlacements, TwoRequestsOfOneKindInOneFrameLogTheSecondBannersEventsTwice) {
    scene.withGameManager = false;
    startAds();
    manager().RequestBannerAd(BusAdsManager::SmallBanner, ads::AdSize::Banner(), ads::Top);
    const auto first = manager().bannerViewSmal.load();
    // No frame runs between the two requests, so both attachments are still waiting when the
    // second banner takes the first one's place.
    manager().RequestBannerAd(BusAdsManager::SmallBanner, ads::AdSize::Banner(), ads::Top);
    const auto second = manager().bannerViewSmal.load();
    ASSERT_NE(first, second);
    play(0.5);
    // The first was destroyed before it loaded; both attachments went to the second.
    EXPECT_EQ(banners(BannerKind::Standard), 1);
    // One load heard by two attachments gives 1 * 2 = 2 lines.
    EXPECT_EQ(logCount("on AdLoad"), 2);
}

TEST_F(BannerPlacements, AFailedBannerLoadIsOnlyLoggedAndShownAgainLater) {
    scene.withGameManager = false;
    startAds();
    play(1);  // the smart banner, asked when initialisation ends, has loaded
    // Set only after the smart banner has loaded, so the one failure counted below belongs to the
    // small banner.
    ads->setAnswer(sim_ads::Answer::NoFill);
    manager().ShowSmallBanner(ads::Top);
    const auto banner = manager().bannerViewSmal.load();
    play(1);
    EXPECT_EQ(logCount("on failed load"), 1);
    manager().ShowSmallBanner(ads::Top);
    play(1);
    EXPECT_EQ(manager().bannerViewSmal.load(), banner);
    // The network still answers NoFill, so a fresh load would have logged a second failure. The
    // count staying at 1 shows that the second call reused the failed banner without loading it
    // again.
    EXPECT_EQ(logCount("on failed load"), 1);
    EXPECT_EQ(visibleBanners(BannerKind::Standard), 0);
}

TEST_F(BannerPlacements, MovingABannerThatDoesNotExistDoesNothing) {
    scene.withGameManager = false;
    startAds();
    // There is no wait before these calls: the smart banner is requested when initialisation ends,
    // and the list checked at the end has to be empty.
    manager().SetSmartBannerPos(ads::Top);
    manager().SetMedRecPos(ads::Center);
    manager().DestroyMediumRec();
    manager().DestroySmallBanner();
    EXPECT_TRUE(ads->banners().empty());
}

}  // namespace
}  // namespace br::test
