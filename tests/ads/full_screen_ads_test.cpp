/*
 * Plays the game against simulated ads and checks which full-screen kind is shown, what watching
 * or closing it pays, and which load follows each event. What an ad does arrives later, so a test
 * acts, lets answer() or play() deliver the outcome, then looks at the screen, the saved coins,
 * the log or the manager's ad handles. Those handles are state the events themselves change, so a
 * test that compares them reads the old value before the step that may replace it.
 */
#include "ads_fixture.h"

namespace br::test {
namespace {

using sim_ads::Answer;
using sim_ads::FullScreenKind;

class FullScreenAds : public AdsTest {
protected:
    // The game started with its first loads done: all three kinds held and loaded.
    void startLoaded() {
        startAds();
        play(3.5);
        // A rewarded interstitial enters its handle only once it has loaded, so a non-null handle
        // is enough here. The other two handles are filled as soon as a load is asked for, so
        // those ads must also be asked IsLoaded().
        ASSERT_NE(manager().rewardedInterstitialAd.load(), nullptr);
        ASSERT_TRUE(manager().rewardedAd.load()->IsLoaded());
        ASSERT_TRUE(manager().interstitialAd.load()->IsLoaded());
    }
    int coins() { return prefs.GetInt("TotalCoins"); }
};

TEST_F(FullScreenAds, ShowRewardAdsPicksTheBestKindThereIs) {
    struct Case {
        const char* what;
        bool dropRewardedInterstitial, dropRewarded, destroyInterstitial;
        std::optional<FullScreenKind> shown;
    };
    for (const Case& c : {Case{"all three", false, false, false, FullScreenKind::RewardedInterstitial},
                          Case{"no rewarded interstitial", true, false, false, FullScreenKind::Rewarded},
                          Case{"only an interstitial", true, true, false, FullScreenKind::Interstitial},
                          Case{"nothing loaded", true, true, true, std::nullopt}}) {
        // Every case starts the game again, because the one before may have emptied handles or
        // used up an ad.
        startLoaded();
        if (c.dropRewardedInterstitial) manager().rewardedInterstitialAd.store(nullptr);
        if (c.dropRewarded) manager().rewardedAd.store(nullptr);
        if (c.destroyInterstitial) manager().DestroyInterstitialAd();
        // Taken before the call, so that a load started by a ShowRewardAds() with nothing to show
        // would be seen as a change in what is pending.
        const auto pending = ads->pending();
        manager().ShowRewardAds();
        answer();
        const auto shown = ads->shownAd();
        EXPECT_EQ(shown.has_value(), c.shown.has_value()) << c.what;
        if (shown && c.shown) {
            EXPECT_EQ(shown->kind, *c.shown) << c.what;
        }
        if (!c.shown) {
            EXPECT_EQ(ads->pending(), pending) << c.what << ": no load may start";
        }
    }
}

TEST_F(FullScreenAds, OfflineTheGuardedShowsDoNothing) {
    startLoaded();
    // All three kinds are loaded by now, so the missing network alone keeps them off the screen.
    network.set(false);
    manager().ShowRewardAds();
    manager().ShowInterstitialAd();
    answer();
    EXPECT_FALSE(ads->shownAd().has_value());
}

TEST_F(FullScreenAds, ShowingAnInterstitialBeforeItLoadsRestartsTheLoad) {
    network.set(false);  // no first loads
    startAds();
    network.set(true);
    manager().ShowInterstitialAd();
    const auto first = manager().interstitialAd.load();
    // 50 ms is shorter than the 300 ms an answer takes, so the second call finds an ad still
    // loading. It gives that ad up and puts a new one in the handle.
    play(0.05);
    manager().ShowInterstitialAd();
    const auto second = manager().interstitialAd.load();
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->IsLoaded());
    play(0.5);
    EXPECT_EQ(logCount(" AdLoaded"), 1);  // the destroyed one never answers
    EXPECT_FALSE(ads->shownAd().has_value());
    manager().ShowInterstitialAd();
    answer();
    EXPECT_TRUE(onScreen(FullScreenKind::Interstitial));
    // Showing an ad leaves it in its handle; a new one comes with a later load.
    EXPECT_EQ(manager().interstitialAd.load(), second);
    EXPECT_EQ(logCount(" adOpens"), 1);
}

TEST_F(FullScreenAds, ADestroyedInterstitialStaysInItsHandleAndShowsNothing) {
    startLoaded();
    const auto ad = manager().interstitialAd.load();
    manager().DestroyInterstitialAd();
    manager().DestroyInterstitialAd();  // twice is harmless
    EXPECT_EQ(manager().interstitialAd.load(), ad);
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();
    answer();
    EXPECT_FALSE(ads->shownAd().has_value());
    // Two destroys and one Show() leave a single diagnostic between them.
    EXPECT_EQ(diagnosticsWith("destroyed interstitial").size(), 1u);
}

TEST_F(FullScreenAds, ACustomRewardPaysOnceThenTheStandardOne) {
    startLoaded();
    manager().rewardedInterstitialAd.store(nullptr);
    prefs.SetInt("TotalCoins", 100);
    manager().isDoReward = true;
    // A custom amount of 0 tells the two rewards apart: the first ad pays the custom 0 and the
    // total stays 100, which also clears isDoReward, and the second pays the standard 50 for 150.
    manager().RewardAmont = 0;
    for (int expected : {100, 150}) {
        manager().ShowRewardAds();
        answer();
        ASSERT_TRUE(onScreen(FullScreenKind::Rewarded));
        ads->watchShownAdToEnd();
        answer();
        EXPECT_EQ(coins(), expected);
        // Without this wait the second pass would have no loaded rewarded ad to show.
        play(0.5);  // the next rewarded ad loads after the close
    }
    EXPECT_FALSE(manager().isDoReward);
    EXPECT_EQ(logCount("User Earn  Reward"), 2);
    // Nothing here calls closeShownAd(), so both closes come from watchShownAdToEnd(), which ends
    // with the ad closed.
    EXPECT_EQ(logCount("R closed"), 2);
}

TEST_F(FullScreenAds, RewardsPayWhenWatchedToTheEndAndNeverWhenClosedEarly) {
    startLoaded();
    playFromShowroom();
    // Rewarded interstitial: closed early pays nothing; the next one watched pays 50.
    manager().ShowRewardAds();
    answer();
    ASSERT_TRUE(onScreen(FullScreenKind::RewardedInterstitial));
    ads->closeShownAd();
    answer();
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(logCount("Ad Dismiss to Load"), 1);
    play(0.5);  // the next rewarded interstitial loads
    manager().ShowRewardAds();
    answer();
    play(adSettings.rewardSeconds);  // the countdown runs out on its own
    EXPECT_EQ(coins(), 50);
    EXPECT_EQ(text("Canvas/HUD/Money"), "50");  // the grant refreshed the HUD
    ads->closeShownAd();
    answer();
    // The countdown earns the reward, not the close: the 50 coins were there before closeShownAd()
    // and it adds none.
    EXPECT_EQ(coins(), 50);
}

TEST_F(FullScreenAds, AGrantWithNoHudStillSavesTheCoins) {
    scene.withGameManager = false;  // no in-game screens
    startLoaded();
    manager().ShowRewardAds();
    answer();
    ads->watchShownAdToEnd();
    answer();
    // coins() reads the stored TotalCoins, so this holds only if the grant reached the preferences
    // without a HUD to refresh.
    EXPECT_EQ(coins(), 50);
}

TEST_F(FullScreenAds, EachEventLoadsTheKindItNames) {
    // What comes after each event, as the load that follows: which handle is replaced.
    enum Next { Interstitial, Rewarded, RewardedInterstitial, Nothing };
    struct Case {
        const char* event;
        // Brings the event about but leaves its outcome undelivered, so that the handles read
        // straight afterwards are those from before the load it starts.
        std::function<void()> cause;
        Next next;
    };
    const std::vector<Case> cases = {
        {"interstitial closed",
         [this] {
             manager().rewardedInterstitialAd.store(nullptr);
             manager().rewardedAd.store(nullptr);
             manager().ShowRewardAds();
             // Delivers the show by hand and steps the world once, which puts the ad on screen;
             // the close below then waits for the loop's play().
             ads->deliverDue();
             world->step();
             ads->closeShownAd();
         },
         Interstitial},
        {"interstitial failed to load",
         [this] {
             // NoFill stays in force for the rewarded load that follows. That does not matter to
             // the check, since the rewarded handle is replaced when the load is asked for, not
             // when it is filled.
             ads->setAnswer(Answer::NoFill);
             manager().RequestAndLoadInterstitialAd();
             world->step();
         },
         Rewarded},
        {"rewarded ad closed",
         [this] {
             manager().rewardedInterstitialAd.store(nullptr);
             manager().ShowRewardAds();
             ads->deliverDue();
             world->step();
             ads->closeShownAd();
         },
         Rewarded},
        {"rewarded ad failed to show",
         [this] {
             manager().rewardedInterstitialAd.store(nullptr);
             // This request replaces the rewarded handle before the loop reads it, so only a
             // further load, started by the refused show, would count as a change.
             manager().RequestAndLoadRewardedAd();
             world->step();
             manager().rewardedAd.load()->Show();  // not loaded yet: the client refuses
         },
         Nothing},
        {"rewarded interstitial dismissed",
         [this] {
             manager().ShowRewardAds();
             ads->deliverDue();
             world->step();
             ads->closeShownAd();
         },
         RewardedInterstitial},
        {"rewarded interstitial failed to present",
         [this] {
             // Keeps hold of the first ad while the handle moves on to its replacement, so that
             // the used one can be shown again.
             auto used = manager().rewardedInterstitialAd.load();
             manager().ShowRewardAds();
             ads->deliverDue();
             world->step();
             ads->closeShownAd();
             play(0.5);                              // dismissed, and its replacement loaded
             used->Show([](const ads::Reward&) {});  // shown once already: refused
         },
         Rewarded},
    };
    for (const Case& c : cases) {
        startLoaded();
        c.cause();
        const auto inter = manager().interstitialAd.load();
        const auto rewarded = manager().rewardedAd.load();
        const auto rewardedInter = manager().rewardedInterstitialAd.load();
        play(0.5);  // the event, and the load it starts
        // Each comparison works both ways: the handle named by next must have changed and the
        // other two must not. With Nothing, all three must stay as they were.
        EXPECT_EQ(manager().interstitialAd.load() != inter, c.next == Interstitial) << c.event;
        EXPECT_EQ(manager().rewardedAd.load() != rewarded, c.next == Rewarded) << c.event;
        EXPECT_EQ(manager().rewardedInterstitialAd.load() != rewardedInter, c.next == RewardedInterstitial) << c.event;
    }
}

TEST_F(FullScreenAds, AUsedRewardedInterstitialShownAgainIsRefusedAndARewardedAdFollows) {
    startLoaded();
    manager().ShowRewardAds();
    answer();
    ads->closeShownAd();
    // Set before answer() delivers the close, so the load which the close starts gets no ad and
    // the dismissed one stays in its handle for the next ShowRewardAds().
    ads->setAnswer(Answer::NoFill);  // the replacement does not come
    answer();
    manager().ShowRewardAds();  // the same ad, dismissed already
    // Marked after the show but before its refusal is delivered, which keeps the lines of the
    // unfilled load out of the count.
    const std::size_t before = log.lines().size();
    answer();
    EXPECT_FALSE(ads->shownAd().has_value());
    const auto lines = gameLinesSince(before);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Ad Failed to Load"), 1);
}

TEST_F(FullScreenAds, FailingRewardedLoadsRetryAtOnceThenWaitLongerAndLonger) {
    EXPECT_EQ(BusAdsManager::rewardedRetryWait(1).count(), 0);
    // The entry for n failures in a row is waits[n - 2]: 2 failures wait 1000 ms, 7 wait 32000 ms,
    // and from 8 on the wait stays at 64000 ms.
    const int waits[] = {1000, 2000, 4000, 8000, 16000, 32000, 64000, 64000, 64000};
    for (int failures = 2; failures <= 10; ++failures)
        EXPECT_EQ(BusAdsManager::rewardedRetryWait(failures).count(), waits[failures - 2]) << failures;

    network.set(false);  // no first loads
    startAds();
    // The same 3.5 s that startLoaded() gives the first loads, spent offline, so the attempts
    // counted below come from the one request made after it.
    play(3.5);
    network.set(true);
    ads->setAnswer(Answer::NoFill);
    manager().RequestAndLoadRewardedAd();
    play(60);
    // 300 ms answers with waits of 0, 1, 2, 4, 8, 16 and 32 s between them fit 7 attempts in a minute.
    const long attempts = logCount("R ad failed Loaded");
    EXPECT_GE(attempts, 6);
    EXPECT_LE(attempts, 8);
    ads->setAnswer(Answer::Fill);
    // Longer than the 64 s limit, so the next retry falls within it whatever the count so far.
    // With 7 failures, the last at about 33.1 s, the retry starts near 65.1 s, some 5 s into this
    // wait.
    play(70);
    EXPECT_EQ(logCount("R ad Loaded"), 1);
    // A load that succeeds sets the count back to 0, so a later failure is again retried at once.
    EXPECT_EQ(manager().rewardedLoadFailures(), 0);
}

// Requests made within one frame each queue their handlers; only the ad that is still held gets
// them, once. Stacked on it, a single close asked for as many new ads as there had been requests,
// and each of those for more, until the handler lists filled the memory.
TEST_F(FullScreenAds, RequestsWithinOneFrameLeaveTheHeldAdOneSetOfHandlers) {
    startLoaded();
    playFromShowroom();
    for (int i = 0; i < 5; ++i) manager().RequestAndLoadRewardedAd();
    play(0.5);
    EXPECT_EQ(logCount("R ad Loaded"), 2) << "the first load, then the one held of the five";
    manager().rewardedInterstitialAd.store(nullptr);
    manager().ShowRewardAds();
    answer();
    ASSERT_TRUE(onScreen(FullScreenKind::Rewarded));
    ads->watchShownAdToEnd();
    answer();
    // The ad was already closed by being watched to its end; closing again must add neither a
    // second reward nor a second "R closed".
    ads->closeShownAd();
    answer();
    EXPECT_EQ(coins(), 50) << "one reward";
    EXPECT_EQ(logCount("R closed"), 1);
    const auto pending = ads->pending();
    play(0.5);
    EXPECT_EQ(logCount("R ad Loaded"), 3) << "one new ad after the close";
    // A close that asked for several ads would leave more waiting here than before it.
    EXPECT_LE(ads->pending(), pending);
}

}  // namespace
}  // namespace br::test
