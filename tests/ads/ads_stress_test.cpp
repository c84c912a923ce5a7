#include <chrono>

#include "ads_fixture.h"

namespace br::test {
namespace {

using namespace std::chrono_literals;

// The ad network's thread loads, answers, shows and pays on its own clock while the main thread
// shows, destroys and asks for more every frame: no data race (the suite runs once under
// ThreadSanitizer), and every reward the network paid reaches the balance exactly once. Countdowns
// of 0 s put each reward on the network's thread the moment its ad is shown.
class AdsStress : public AdsTest {
protected:
    void startFreeRunning() {
        adSettings.latencyMs = 100;
        adSettings.rewardSeconds = 0;
        ads = std::make_unique<sim_ads::SimAdClient>(adSettings, log);  // free-running
        ads->setAutoClose(true);
        world = std::make_unique<World>(Services{.prefs = &prefs,
                                                 .log = &log,
                                                 .audio = &audio,
                                                 .haptics = &haptics,
                                                 .links = &links,
                                                 .ads = ads.get(),
                                                 .network = &network});
        ads->attachMainThread(*world);
        scenes.builders[kGameScene] = [this](World& w) {
            buildManager(w, "Ads");
            buildGameScene(w, options);
        };
        world->setSceneSource(&scenes);
        ASSERT_TRUE(world->loadSceneNow(kGameScene));
    }
};

TEST_F(AdsStress, ThousandsOfLoadsEventsAndGrantsLoseAndDoubleNoCoin) {
    startFreeRunning();
    const auto until = std::chrono::steady_clock::now() + 3s;
    long frame = 0;
    while (std::chrono::steady_clock::now() < until) {
        BusAdsManager& m = manager();
        for (int i = 0; i < 4; ++i) {
            m.RequestAndLoadRewardedAd();
            m.RequestAndLoadInterstitialAd();
            m.RequestAndLoadRewardedInterstitialAd();
            m.ShowRewardAds();
            m.ShowRewardedAd();
            m.ShowRewardedInterstitialAd();
            m.ShowInterstitialAd();
        }
        if (frame % 3 == 0) m.DestroyInterstitialAd();
        if (frame % 5 == 0) m.ShowSmallBanner(static_cast<int>(frame % 7));
        if (frame % 7 == 0) m.DestroySmallBanner();
        if (frame % 11 == 0) network.set(frame % 22 != 0);
        world->step();
        ++frame;
    }
    ads->shutdown();
    world->step();  // the grants the network posted before it stopped
    const int paid = ads->rewardsPaid();
    RecordProperty("rewards", paid);
    RecordProperty("loads", static_cast<int>(logCount("R ad Loaded") + logCount(" AdLoaded")));
    // One full-screen ad at a time, each after a load of at least 100 ms: tens of rewards.
    EXPECT_GT(paid, 5);
    EXPECT_GT(logCount("R ad Loaded") + logCount(" AdLoaded"), 1000);
    EXPECT_EQ(prefs.GetInt("TotalCoins"), 50 * paid);
}

}  // namespace
}  // namespace br::test
