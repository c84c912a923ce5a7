#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "ads_fixture.h"

namespace br::test {
namespace {

using namespace std::chrono_literals;

// A device log that counts the lines of interest as they are written, from any thread, and keeps
// none: a long run writes millions.
class CountingLog final : public IDeviceLog {
public:
    std::atomic<long> loads{0}, events{0}, grants{0}, interstitials{0};
    // Rewards the network paid to an ad that had no reward handler yet: coins no one was given.
    std::atomic<long> unhandledRewards{0};

    void write(std::string_view line) override {
        if (line == " adOpens") ++interstitials;
        if (line == "R ad Loaded" || line == " AdLoaded" || line == "on AdLoad")
            ++loads;
        else if (line == "User Earn  Reward")
            ++grants;
        else if (line == "R ad opened" || line == "R closed" || line == " adOpens" || line == " adClosed" ||
                 line == "Ad did to Load" || line == "Ad Dismiss to Load" || line == "Ad Failed to Load" ||
                 line == "R ad failed to show")
            ++events;
    }
    void diagnostic(std::string_view line) override {
        if (line.find("reward dropped, no handler attached") != std::string_view::npos) ++unhandledRewards;
    }
};

struct StressTargets {
    long loads, events, grants, interstitials;
    std::chrono::seconds bound;
};

// The ad network's thread loads, answers, shows and pays on its own clock while the main thread
// shows, destroys and asks for more every frame: no data race (the suite runs under
// ThreadSanitizer), and every reward the network paid reaches the balance exactly once.
//
// One manager holds one ad of a kind, and every load takes at least 100 ms, so its own show
// operations alone pay a few rewards a second. The main thread therefore also keeps the rewarded
// ads it read from the manager's handle, as any reader of a handle may, and shows those once
// they have loaded: each carries the manager's own handlers, so its reward takes the real path
// (the network's thread, the main-thread executor, the grant). Countdowns of 0 s end on the
// network's thread the moment an ad is on screen, and the network closes each ad at once.
class AdsStress : public AdsTest {
protected:
    CountingLog counts;

    void startFreeRunning() {
        adSettings.latencyMs = sim_ads::SimAdSettings::kMinLatencyMs;
        adSettings.rewardSeconds = 0;
        makeClient(counts, {});  // free-running
        ads->setAutoClose(true);
        loadWithAds(counts, kGameScene);
    }

    long coinsGranted() { return prefs.GetInt("TotalCoins") / 50; }
    bool reached(const StressTargets& t) {
        return counts.loads >= t.loads && counts.events >= t.events && coinsGranted() >= t.grants &&
               counts.interstitials >= t.interstitials;
    }

    void run(const StressTargets& targets) {
        startFreeRunning();
        const auto until = std::chrono::steady_clock::now() + targets.bound;
        std::vector<Kept> kept;
        long frame = 0;
        std::size_t mostPending = 0, mostKept = 0;
        auto nextInterstitial = std::chrono::steady_clock::now();
        while (!reached(targets) && std::chrono::steady_clock::now() < until) {
            // A game's frames come 60 a second; this loop comes as fast as the machine lets it.
            // Where the network's thread is starved (a loaded machine, a sanitizer), its answers
            // would pile up without end (a run once grew past 20 GB and was killed), so the frames
            // wait while it catches up, as a real network's caller would never outrun it.
            while (ads->pending() > kMostPendingAnswers && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(1ms);
            BusAdsManager& m = manager();
            m.RequestAndLoadRewardedAd();
            m.RequestAndLoadRewardedInterstitialAd();
            m.ShowRewardAds();
            m.ShowRewardedAd();
            m.ShowRewardedInterstitialAd();
            // An interstitial shows only once loaded, and every call before restarts its load: it
            // is asked for now and then, so it also loads, shows and closes.
            const auto now = std::chrono::steady_clock::now();
            if (const auto inter = m.interstitialAd.load(); (inter && inter->IsLoaded()) || now > nextInterstitial) {
                m.ShowInterstitialAd();
                nextInterstitial = now + 150ms;
            }
            if (frame % 4999 == 0) m.DestroyInterstitialAd();
            if (frame % 5 == 0) m.ShowSmallBanner(static_cast<int>(frame % 7));
            if (frame % 7 == 0) m.DestroySmallBanner();
            if (frame % 499 == 498) network.set(frame % 3992 != 498);

            showKeptAds(kept);
            mostPending = std::max(mostPending, ads->pending());
            mostKept = std::max(mostKept, kept.size());

            // The handle read before and after a frame: the same ad held across the frame's queue
            // had the manager's handlers attached to it in that frame.
            const auto before = m.rewardedAd.load();
            world->step();
            if (const auto after = manager().rewardedAd.load(); after && after == before) {
                if (kept.empty() || kept.back().ad != after) kept.push_back({after, std::chrono::steady_clock::now()});
            }
            ++frame;
        }
        ads->shutdown();
        world->step();  // the grants the network posted before it stopped
        RecordProperty("frames", static_cast<int>(frame));
        RecordProperty("most_pending", static_cast<int>(mostPending));
        RecordProperty("most_kept", static_cast<int>(mostKept));
        RecordProperty("loads", static_cast<int>(counts.loads));
        RecordProperty("events", static_cast<int>(counts.events));
        RecordProperty("rewards", ads->rewardsPaid());
        RecordProperty("grants", static_cast<int>(coinsGranted()));
        EXPECT_TRUE(reached(targets)) << "in " << targets.bound.count() << " s: " << counts.loads << " loads, "
                                      << counts.events << " events, " << coinsGranted() << " grants, "
                                      << counts.interstitials << " interstitials shown";
        EXPECT_EQ(prefs.GetInt("TotalCoins"), 50 * ads->rewardsPaid())
            << counts.unhandledRewards << " rewards paid to an ad with no reward handler";
        // Both grant paths were taken: the rewarded ad's (its line) and the rewarded interstitial's.
        EXPECT_GT(counts.grants, 0);
        EXPECT_GT(coinsGranted() - counts.grants, 0);
    }

    static constexpr std::size_t kMostPendingAnswers = 50000;

    struct Kept {
        std::shared_ptr<ads::IRewardedAd> ad;
        std::chrono::steady_clock::time_point since;
    };

    // The screen holds one ad; the network frees it on its thread the moment the ad's countdown
    // of 0 s has ended. A refused show leaves the ad loaded for a later turn.
    void showKeptAds(std::vector<Kept>& kept) {
        for (int turn = 0; turn < 8; ++turn) {
            auto next = std::find_if(kept.begin(), kept.end(), [](const Kept& k) { return k.ad->IsLoaded(); });
            if (next == kept.end()) break;
            if (ads->shownAd()) {
                std::this_thread::yield();
                continue;
            }
            next->ad->Show();
            if (!next->ad->IsLoaded()) kept.erase(next);
        }
        // An ad that has not loaded in a second never will (destroyed, or the network was down).
        const auto old = std::chrono::steady_clock::now() - 1s;
        std::erase_if(kept, [old](const Kept& k) { return k.since < old && !k.ad->IsLoaded(); });
    }
};

// The run ends as soon as the targets are reached; the bound only stops one that never gets there.
// Grants come about one a frame, so their pace is the machine's: about 400 a second in a release
// build, but 50 under AddressSanitizer and 30 under ThreadSanitizer on a loaded machine.

// A few seconds in a release build, for every run.
TEST_F(AdsStress, ThousandsOfLoadsEventsAndGrantsLoseAndDoubleNoCoin) {
    run({.loads = 3000, .events = 3000, .grants = 2000, .interstitials = 3, .bound = 300s});
}

// Ten times as many, for the runs that take their time; bounded inside the 600 s a slow test is given.
TEST_F(AdsStress, LongRunLosesAndDoublesNoCoin) {
    run({.loads = 30000, .events = 30000, .grants = 20000, .interstitials = 30, .bound = 560s});
}

}  // namespace
}  // namespace br::test
