/*
 * Checks the ad manager from its creation until its first ads are loaded, and what a second
 * manager, a lost network or a re-enable changes. Two timelines run after startAds:
 * initialisation, which answers within 0.4 s and leads to the smart banner, and the loading of the
 * three full-screen kinds, three seconds after enabling. The play lengths are chosen to stop
 * before or after those points, so changing one can change what a test proves.
 */
#include <regex>

#include "ads_fixture.h"

namespace br::test {
namespace {

using sim_ads::BannerKind;

class AdManagerStartup : public AdsTest {};

TEST_F(AdManagerStartup, LogsItsStepsAndConfiguresTheClientBeforeInitialising) {
    startAds();
    const auto lines = gameLinesSince(0);
    // Fatal on failure, because the indexing below would run past a shorter list.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Awake in");
    EXPECT_EQ(lines[1], "Awake ");
    EXPECT_EQ(lines[2], "enable");
    EXPECT_TRUE(ads->pausesInBackground());
    ASSERT_TRUE(ads->requestConfiguration().has_value());
    EXPECT_EQ(ads->requestConfiguration()->tagForChildDirectedTreatment, 0);
    const auto& devices = ads->requestConfiguration()->testDeviceIds;
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0], "SIMULATOR");
    // Matched by shape alone, exactly 32 upper-case hexadecimal digits, so the test does not
    // depend on the value.
    EXPECT_TRUE(std::regex_match(devices[1], std::regex("[0-9A-F]{32}"))) << devices[1];
    EXPECT_EQ(ads->initializeCalls(), 1);
    // The manager holds the defaults the scene did not override.
    EXPECT_EQ(manager().bannerId, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(manager().appId, "ca-app-pub-3940256099942544~3347511713");
    EXPECT_FALSE(manager().isDoReward);
    EXPECT_EQ(manager().RewardAmont, 0);
    EXPECT_NE(manager().buttonClick.get(), nullptr);
}

TEST_F(AdManagerStartup, GameManagerAsksForTheSmartBannerAtOnceAndInitialisationOnlyShowsIt) {
    startAds();
    // Asked in the creation step, before the client has finished initialising.
    EXPECT_EQ(logCount("Request Smart "), 1);
    EXPECT_EQ(banners(BannerKind::Smart), 1);
    play(0.5);  // initialisation completes and its step runs on the main thread
    // Still 1: the step after initialisation finds the banner from the creation step and does not
    // ask again.
    EXPECT_EQ(logCount("Request Smart "), 1);
    EXPECT_EQ(banners(BannerKind::Smart), 1);
    EXPECT_EQ(visibleBanners(BannerKind::Smart, 1), 1);
    EXPECT_EQ(logCount("on AdLoad"), 1);
}

TEST_F(AdManagerStartup, WithoutAnEarlierRequestTheSmartBannerComesWhenInitialisationEnds) {
    scene.withGameManager = false;
    startAds();
    EXPECT_EQ(banners(BannerKind::Smart), 0);
    EXPECT_EQ(logCount("Request Smart "), 0);
    play(0.4);  // the client's latency: initialisation answers, the next frame asks
    EXPECT_EQ(logCount("Request Smart "), 1);
    EXPECT_EQ(banners(BannerKind::Smart), 1);
}

TEST_F(AdManagerStartup, ASecondManagerIsRemovedAndTheFirstKeepsItsBannersAndAds) {
    startAds();
    play(4);  // smart banner shown, the three full-screen kinds loaded
    BusAdsManager* first = &manager();
    const auto interstitial = first->interstitialAd.load();
    ASSERT_NE(interstitial, nullptr);
    ASSERT_TRUE(interstitial->IsLoaded());
    // Marks the end of the log so far, so the counts below cover just the second scene load.
    const std::size_t before = log.lines().size();

    scene.secondManager = true;
    world->LoadScene(kGameScene);  // the first manager survives the load, the scene brings another
    // Runs past the three-second loading point, so a load started by a newcomer would show up in
    // the log.
    play(4);
    EXPECT_EQ(BusAdsManager::Instance.get(), first);
    EXPECT_EQ(world->findObject("Ads2"), nullptr);
    // Compares identity: a reload would have put a different ad in the handle, even if that one
    // had loaded too.
    EXPECT_EQ(first->interstitialAd.load(), interstitial);
    EXPECT_TRUE(interstitial->IsLoaded());
    EXPECT_EQ(visibleBanners(BannerKind::Smart), 1);
    EXPECT_EQ(banners(BannerKind::Smart), 1);
    const auto lines = gameLinesSince(before);
    // The newcomers log their creation and enabling and start nothing: no full-screen load follows.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Awake in"), 0);
    // Ads and Ads2 from the new scene log one line each, which makes 2; the surviving manager adds
    // none.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Awake "), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "enable"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "R ad Loaded"), 0);
    EXPECT_EQ(ads->initializeCalls(), 1);
}

TEST_F(AdManagerStartup, OfflineAtTheFirstLoadsLeavesEverythingUnloadedUntilAShowAsks) {
    network.set(false);
    startAds();
    // The first loads fall due at 3 s, while the network is off. It returns at 3.5 s, and the next
    // 5 s show that nothing retries by itself.
    play(3.5);
    network.set(true);
    play(5);
    EXPECT_EQ(manager().interstitialAd.load(), nullptr);
    EXPECT_EQ(manager().rewardedAd.load(), nullptr);
    EXPECT_EQ(manager().rewardedInterstitialAd.load(), nullptr);
    manager().ShowInterstitialAd();  // nothing loaded: it requests one
    play(0.5);
    ASSERT_NE(manager().interstitialAd.load(), nullptr);
    EXPECT_TRUE(manager().interstitialAd.load()->IsLoaded());
    EXPECT_EQ(logCount(" AdLoaded"), 1);
    // A show asks for its own kind alone, so the rewarded ad is still missing.
    EXPECT_EQ(manager().rewardedAd.load(), nullptr);
}

TEST_F(AdManagerStartup, EnablingAgainReloadsTheThreeKindsThreeSecondsLater) {
    startAds();
    play(4);
    EXPECT_EQ(logCount("R ad Loaded"), 1);
    EXPECT_EQ(logCount(" AdLoaded"), 1);
    const auto interstitial = manager().interstitialAd.load();
    // Switching off and on starts a new three-second wait: at 2.9 s the old ad is still held, and
    // by 3.4 s its replacement has loaded.
    manager().gameObject().SetActive(false);
    manager().gameObject().SetActive(true);
    play(2.9);
    EXPECT_EQ(manager().interstitialAd.load(), interstitial);
    play(0.5);
    EXPECT_NE(manager().interstitialAd.load(), interstitial);
    EXPECT_EQ(logCount("R ad Loaded"), 2);
    EXPECT_EQ(logCount(" AdLoaded"), 2);
    EXPECT_EQ(logCount("enable"), 2);
}

TEST_F(AdManagerStartup, ButtonClickVibratesAndPlaysTheClickWhateverTheSettings) {
    startAds();
    // The setting is off to show that the click ignores it; clearing both recorders leaves just
    // the presses to count.
    gm().isVibraion = false;
    haptics.clear();
    audio.clear();
    manager().ButtonClick();
    EXPECT_EQ(haptics.vibrateCount(), 1);
    ASSERT_EQ(audio.played().size(), 1u);
    EXPECT_EQ(audio.played()[0].clip, "click");
    manager().buttonClick = {};
    manager().ButtonClick();  // no click sound: it only vibrates
    EXPECT_EQ(haptics.vibrateCount(), 2);
    // Equal to the vibrate count, so the two presses caused no other haptic call.
    EXPECT_EQ(haptics.total(), 2);
    EXPECT_EQ(audio.played().size(), 1u);
}

}  // namespace
}  // namespace br::test
