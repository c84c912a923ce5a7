/*
 * Checks the simulated ad client from loading an ad to showing, rewarding, closing and destroying
 * it, and then the reader of its settings file. Most tests use a clock that moves only in advance,
 * which also delivers what has come due; they read the results right after it, so they rely on the
 * handlers having run by the time it returns. Handlers are attached before the event they wait
 * for, since an event without one is dropped. One test lets the client run on real time with its
 * own thread and a held main-thread queue.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "backends/sim_ads/sim_ad_client.h"
#include "platform/null/recording_log.h"
#include "support/temp_dir.h"

namespace br::sim_ads {
namespace {

using namespace std::chrono_literals;

// A main-thread queue that keeps what is posted for the test to run.
class HeldQueue final : public IMainThreadQueue {
public:
    // Called from the client's thread while the test's thread may be in runAll, so the list is
    // touched only under the lock.
    void post(std::function<void()> action) override {
        std::lock_guard lock(lock_);
        actions_.push_back(std::move(action));
    }
    int runAll() {
        // The actions are swapped out under the lock and run after it is released, so an action
        // that posts again does not deadlock on the mutex. What it posts waits for the next runAll
        // and is not in this call's count.
        std::vector<std::function<void()>> now;
        {
            std::lock_guard lock(lock_);
            now.swap(actions_);
        }
        for (auto& a : now) a();
        return static_cast<int>(now.size());
    }

private:
    std::mutex lock_;
    std::vector<std::function<void()>> actions_;
};

// A client stepped on a clock the test moves.
struct SteppedClient {
    // The order of these members matters: the client is handed the log and a clock that reads now,
    // so both must be built before it and destroyed after it.
    RecordingLog log;
    Ticks now{0};
    SimAdClient client;
    // The clock captures this, so a SteppedClient has to stay where it was built.
    explicit SteppedClient(SimAdSettings settings = {}) : client(settings, log, [this] { return now; }) {}
    // Moves the clock first and delivers second, so an event due exactly at the new time is
    // included. A step of 0ms delivers what is already due without letting time pass.
    void advance(std::chrono::milliseconds by) {
        now += std::chrono::duration_cast<Ticks>(by);
        client.deliverDue();
    }
    // Counts the diagnostic lines holding the given text, so an expected 1 means that the line was
    // written and was not repeated.
    int diagnosticsWith(const std::string& part) const {
        int n = 0;
        for (const auto& l : log.lines())
            if (l.starts_with(kDiagnosticPrefix) && l.find(part) != std::string::npos) ++n;
        return n;
    }
};

TEST(SimAdClient, NeverAnswersBeforeItsLatencyAndNeverBeforeAHundredMilliseconds) {
    // 100 is the lowest latency allowed and 250 lies above it. For 250 the clock stops at 249 ms
    // with nothing loaded, and the last millisecond brings the answer.
    for (int latency : {100, 250}) {
        SimAdSettings settings;
        settings.latencyMs = latency;
        SteppedClient c(settings);
        auto banner = c.client.CreateBannerView("unit", ads::AdSize::Banner(), ads::Top);
        int loaded = 0;
        banner->OnAdLoaded([&] { ++loaded; });
        banner->LoadAd({});
        c.advance(std::chrono::milliseconds(latency - 1));
        EXPECT_EQ(loaded, 0) << latency;
        c.advance(1ms);
        EXPECT_EQ(loaded, 1) << latency;
    }
    SimAdSettings settings;
    // applySetting returns an empty string on success, so any text here is a refusal.
    EXPECT_NE(applySetting(settings, "latency-ms", "99"), "");
    SteppedClient c;
    // The setter takes a value that the settings refuse, yet the floor still holds: nothing is
    // loaded at 99 ms, and the ad is there at 100 ms.
    c.client.setLatencyMs(0);
    auto ad = c.client.CreateInterstitialAd("unit");
    ad->LoadAd({});
    c.advance(99ms);
    EXPECT_FALSE(ad->IsLoaded());
    c.advance(1ms);
    EXPECT_TRUE(ad->IsLoaded());
}

TEST(SimAdClient, ASeedGivesTheSameAnswersEveryRun) {
    // Each call builds a new client, so no state of the random draws carries over from one run to
    // the next.
    auto answers = [](std::uint32_t seed) {
        SimAdSettings settings;
        settings.fillRate = 0.5;
        settings.seed = seed;
        SteppedClient c(settings);
        std::string out;
        // Holds the ads until their answers have been delivered.
        std::vector<std::shared_ptr<ads::IInterstitialAd>> made;
        for (int i = 0; i < 40; ++i) {
            auto ad = c.client.CreateInterstitialAd("unit");
            ad->OnAdLoaded([&out] { out += 'L'; });
            ad->OnAdFailedToLoad([&out](const ads::AdError& e) { out += e.code == 3 ? 'N' : '?'; });
            ad->LoadAd({});
            made.push_back(ad);
        }
        c.advance(1s);
        return out;
    };
    const std::string a = answers(7);
    // One letter for each of the 40 loads: none went unanswered and none was answered twice.
    EXPECT_EQ(a.size(), 40u);
    EXPECT_EQ(a, answers(7));
    EXPECT_NE(a, answers(8));
    // Both outcomes must occur, or equal strings would prove nothing about the draws.
    EXPECT_NE(a.find('L'), std::string::npos);
    EXPECT_NE(a.find('N'), std::string::npos);
}

TEST(SimAdClient, FailureKindsAndFixedAnswers) {
    struct Case {
        const char* failure;
        Answer answer;
        int code;  // -1: filled
    };
    for (const Case& k : {Case{"no-fill", Answer::Drawn, 3}, Case{"network-error", Answer::Drawn, 2},
                          Case{"internal-error", Answer::Drawn, 0}, Case{"no-fill", Answer::Fill, -1},
                          Case{"no-fill", Answer::Error, 2}}) {
        SimAdSettings settings;
        // With a fill rate of 0 each drawn answer is a failure, so the failure setting alone
        // decides the code. A fixed answer overrides both: Fill loads the ad despite no-fill, and
        // Error gives code 2 where no-fill would give 3.
        settings.fillRate = 0;
        ASSERT_EQ(applySetting(settings, "failure", k.failure), "");
        SteppedClient c(settings);
        c.client.setAnswer(k.answer);
        auto ad = c.client.CreateRewardedAd("unit");
        // Stays -1 unless the failure handler runs, which is how a filled ad shows.
        int code = -1;
        ad->OnAdFailedToLoad([&](const ads::AdError& e) { code = e.code; });
        ad->LoadAd({});
        c.advance(500ms);
        EXPECT_EQ(code, k.code) << k.failure;
        EXPECT_EQ(ad->IsLoaded(), k.code == -1) << k.failure;
    }
}

TEST(SimAdClient, AnEventWithNoHandlerIsDroppedWithOneLine) {
    SteppedClient c;
    auto banner = c.client.CreateBannerView("unit", ads::AdSize::SmartBanner(), ads::Bottom);
    banner->LoadAd({});
    c.advance(1s);
    EXPECT_EQ(c.diagnosticsWith("smart banner loaded dropped, no handler attached"), 1);
    // The dropped event is the only thing logged; the load itself writes no line.
    EXPECT_EQ(c.log.lines().size(), 1u);
}

// A tap on a visible banner opens its ad and, the player back in the game, closes it: both events
// on the network's thread, in that order. A banner the player cannot see takes no tap.
TEST(SimAdClient, ATappedBannerOpensAndClosesItsAdOnTheNetworksThread) {
    SteppedClient c;
    auto banner = c.client.CreateBannerView("unit", ads::AdSize::Banner(), ads::BottomLeft);
    std::vector<std::string> events;
    const auto main = std::this_thread::get_id();
    bool offMainThread = true;
    // Once one event has come on the main thread the flag stays false. It starts true, so it means
    // something only together with the check that both events arrived.
    auto record = [&](const char* what) {
        offMainThread = offMainThread && std::this_thread::get_id() != main;
        events.push_back(what);
    };
    banner->OnAdOpening([&] { record("opening"); });
    banner->OnAdClosed([&] { record("closed"); });
    // A banner is listed from its creation, before it is loaded, so its id can be taken here.
    const std::uint64_t id = c.client.banners().at(0).id;

    EXPECT_FALSE(c.client.tapBanner(id)) << "not loaded yet";
    banner->LoadAd({});
    c.advance(1s);
    EXPECT_TRUE(c.client.tapBanner(id));
    EXPECT_TRUE(events.empty()) << "the events come on the network's thread, not in the tap";
    // The tap's events have no latency of their own, so delivering at the same instant is enough.
    c.advance(0ms);
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "closed"}));
    EXPECT_TRUE(offMainThread);

    banner->Hide();
    EXPECT_FALSE(c.client.tapBanner(id));
    banner->Show();
    banner->Destroy();
    EXPECT_FALSE(c.client.tapBanner(id));
    EXPECT_FALSE(c.client.tapBanner(id + 100)) << "no such banner";
    c.advance(1s);
    // The refused taps queued nothing: the count is still the two events of the one accepted tap.
    EXPECT_EQ(events.size(), 2u);
}

TEST(SimAdClient, DestroyedAdsAreHarmlessToDestroyAgainShowAndLoad) {
    SteppedClient c;
    auto inter = c.client.CreateInterstitialAd("unit");
    inter->LoadAd({});
    c.advance(1s);
    inter->Destroy();
    inter->Destroy();
    EXPECT_FALSE(inter->IsLoaded());
    inter->Show();
    inter->LoadAd({});
    c.advance(1s);
    EXPECT_FALSE(c.client.shownAd().has_value());
    // Exactly two lines name the destroyed interstitial, across the second Destroy and the Show
    // and LoadAd that follow it.
    EXPECT_EQ(c.diagnosticsWith("destroyed interstitial"), 2);

    auto banner = c.client.CreateBannerView("unit", ads::AdSize::MediumRectangle(), ads::TopRight);
    banner->Destroy();
    banner->Destroy();
    banner->Show();
    // A destroyed banner leaves the list, and Show does not bring it back.
    EXPECT_TRUE(c.client.banners().empty());
}

TEST(SimAdClient, ARewardedAdPaysOnlyAtTheEndOfItsCountdown) {
    SimAdSettings settings;
    settings.rewardSeconds = 5;
    SteppedClient c(settings);
    auto ad = c.client.CreateRewardedAd("unit");
    int rewards = 0, closed = 0;
    ad->OnUserEarnedReward([&](const ads::Reward&) { ++rewards; });
    ad->OnAdClosed([&] { ++closed; });
    // Takes the opening event so that it is not dropped with a diagnostic.
    ad->OnAdOpening([] {});
    ad->LoadAd({});
    c.advance(1s);
    ad->Show();
    // The countdown runs from Show: 5000 ms less 4999 ms leaves 1 ms, the 0.001 s expected below,
    // and no reward yet.
    c.advance(4999ms);
    ASSERT_TRUE(c.client.shownAd().has_value());
    EXPECT_TRUE(c.client.shownAd()->rewarded);
    EXPECT_NEAR(c.client.shownAd()->secondsLeft, 0.001, 1e-6);
    EXPECT_EQ(rewards, 0);
    c.advance(1ms);
    EXPECT_EQ(rewards, 1);
    // The reward came at the end of the countdown, so closing must not pay again. The closed event
    // waits for the next delivery.
    c.client.closeShownAd();
    c.advance(0ms);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(c.client.shownAd().has_value());
    ad->Show();  // used: the client refuses it
    EXPECT_FALSE(c.client.shownAd().has_value());
}

TEST(SimAdClient, OneFullScreenAdAtATime) {
    SteppedClient c;
    auto a = c.client.CreateInterstitialAd("a");
    auto b = c.client.CreateRewardedAd("b");
    std::string failed;
    b->OnAdFailedToShow([&](const ads::AdError&) { failed = "refused"; });
    a->LoadAd({});
    b->LoadAd({});
    c.advance(1s);
    a->Show();
    b->Show();
    // The refusal reaches b's handler through a delivery, not inside Show.
    c.advance(0ms);
    EXPECT_EQ(c.client.shownAd()->kind, FullScreenKind::Interstitial);
    EXPECT_EQ(failed, "refused");
}

TEST(SimAdClient, FreeRunningItAnswersOnItsOwnThreadAndPostsToTheMainThread) {
    RecordingLog log;
    HeldQueue queue;
    SimAdSettings settings;
    settings.latencyMs = 100;
    // Without a clock argument the client runs on real time and answers from a thread of its own.
    SimAdClient client(settings, log);
    // Attached before Initialize, because the callback posts to this queue. The queue is declared
    // before the client and so outlives it.
    client.attachMainThread(queue);
    std::atomic<bool> done{false};
    std::thread::id answeredOn;
    // Taken before the call: a main thread held up after it would otherwise see less than the
    // network's latency pass between the two.
    const auto start = std::chrono::steady_clock::now();
    // done is set last: reading it as true makes the write to answeredOn visible to the test's
    // thread, and means that the action has been posted for runAll to find.
    client.Initialize([&](const ads::InitializationStatus&) {
        answeredOn = std::this_thread::get_id();
        client.ExecuteInMainThread([] {});
        done = true;
    });
    while (!done && std::chrono::steady_clock::now() - start < 60s) std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(done);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
    EXPECT_NE(answeredOn, std::this_thread::get_id());
    EXPECT_EQ(queue.runAll(), 1);
    client.shutdown();
    client.shutdown();  // stopping twice is harmless; what comes later is dropped
    client.Initialize([](const ads::InitializationStatus&) { FAIL(); });
}

TEST(SimAdSettings, ReadFromAFileWithErrorsNamingFileAndSetting) {
    test::TempDir dir;
    const auto file = dir.path() / "ads.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // read.
    std::ofstream(file) << R"({"latency-ms": 250, "fill-rate": 0.25, "failure": "network-error", "seed": 9,
                              "reward-seconds": 2.5})";
    std::string error;
    const auto s = readSettingsFile(file, {}, error);
    ASSERT_TRUE(s.has_value()) << error;
    EXPECT_EQ(s->latencyMs, 250);
    // 0.25 and 2.5 are exact in binary, so they can be compared without a tolerance.
    EXPECT_EQ(s->fillRate, 0.25);
    EXPECT_EQ(s->failure, Failure::NetworkError);
    EXPECT_EQ(s->seed, 9u);
    EXPECT_EQ(s->rewardSeconds, 2.5);

    struct Bad {
        const char* text;
        const char* says;
    };
    for (const Bad& b :
         {Bad{R"({"fill-rate": 2})", "fill-rate \"2\" is not a number from 0 to 1"},
          Bad{R"({"latency": 200})", "unknown ad network setting \"latency\""},
          Bad{R"({"seed": true})", "seed must be a number or a string"}, Bad{R"([1, 2])", "not a JSON object"},
          Bad{"{", "not a JSON object"}, Bad{R"({"failure": "timeout"})", "failure \"timeout\" is not one of"}}) {
        // Opening the stream again truncates the file, so nothing of the previous case remains.
        std::ofstream(file) << b.text;
        error.clear();
        EXPECT_FALSE(readSettingsFile(file, {}, error).has_value()) << b.text;
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
    error.clear();
    EXPECT_FALSE(readSettingsFile(dir.path() / "missing.json", {}, error).has_value());
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

// Read whole before it is parsed: one far past any settings, or something that is no file, is
// refused unread with one line naming it.
TEST(SimAdSettings, AFileThatIsNoSettingsFileIsRefusedUnread) {
    test::TempDir dir;
    const auto big = dir.path() / "big.json";
    // The 11 bytes of JSON put the file 11 bytes past 1024 * 1024. Spaces after the object are
    // valid JSON, so only the size can be the ground for refusal.
    std::ofstream(big) << "{\"seed\": 3}" << std::string(1024 * 1024, ' ');
    const struct {
        std::filesystem::path file;
        const char* says;
    } cases[] = {
        {big, "above the limit of 1 MB for ad network settings"},
        {"/dev/zero", "is a device, not a file of its own"},
        {dir.path(), "is a folder, not a file of its own"},
    };
    // /dev/zero never reaches an end, so a reader that tried to take it whole would not return.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(readSettingsFile(c.file, {}, error).has_value()) << c.file;
        EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace br::sim_ads
