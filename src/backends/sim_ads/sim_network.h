// What the simulated client's ad objects share: the thread, the settings and the seeded draws,
// the device log, the ads on screen and the banners made. Ad objects keep it by a weak
// reference, so one that outlives the client just stops answering.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "backends/sim_ads/client_thread.h"
#include "backends/sim_ads/sim_settings.h"
#include "platform/ads.h"
#include "platform/device_log.h"
#include "platform/main_thread_queue.h"

namespace br::sim_ads {

enum class BannerKind { Standard, Smart, MediumRectangle, Other };
enum class FullScreenKind { Interstitial, Rewarded, RewardedInterstitial };

std::string_view bannerKindName(BannerKind kind);
std::string_view fullScreenKindName(FullScreenKind kind);
BannerKind bannerKindOf(const ads::AdSize& size);

// The answer the network gives the loads to come: drawn from the settings, or fixed by a test.
enum class Answer { Drawn, Fill, NoFill, Error };

// What a full-screen ad on screen does when the player acts on it; implemented by the ad objects.
class ShownFullScreen {
public:
    virtual ~ShownFullScreen() = default;
    virtual void paid() = 0;    // the countdown ended: the reward is earned
    virtual void closed() = 0;  // the player closed it
};

struct BannerState {
    std::uint64_t id = 0;
    BannerKind kind = BannerKind::Standard;
    ads::AdSize size;
    int position = 0;
    bool loaded = false;
    bool hidden = false;
    bool destroyed = false;
    bool visible() const { return loaded && !hidden && !destroyed; }
};

struct ShownAd {
    FullScreenKind kind = FullScreenKind::Interstitial;
    std::uint64_t adId = 0;
    bool rewarded = false;   // a rewarded kind, with a countdown
    double secondsLeft = 0;  // of the countdown
    bool rewardPaid = false;
};

class SimNetwork : public std::enable_shared_from_this<SimNetwork> {
public:
    SimNetwork(SimAdSettings settings, IDeviceLog& log, Clock steppedClock);

    ClientThread& thread() { return thread_; }
    IDeviceLog& log() { return log_; }
    std::uint64_t nextId();

    void setMainThread(IMainThreadQueue* queue);
    void toMainThread(std::function<void()> action);

    // A load's answer, after the latency: nullopt when filled, else the error. The answer source,
    // when set, answers in place of the draws (a replay gives the recorded answers back); the
    // observer hears every answer given (a recorder). Both run on the client's thread.
    std::optional<ads::AdError> drawAnswer();
    using AnswerSource = std::function<bool(std::optional<ads::AdError>& answer)>;
    using AnswerObserver = std::function<void(const std::optional<ads::AdError>& answer)>;
    void setAnswerSource(AnswerSource source);
    void setAnswerObserver(AnswerObserver observer);
    Ticks latency() const;
    void setAnswer(Answer answer);
    void setLatencyMs(int ms);
    double rewardSeconds() const;
    void setAutoClose(bool autoClose);

    // Banners: the client records each one it makes, for drawing and for tests, and how the
    // player taps it.
    void recordBanner(std::uint64_t id, std::function<BannerState()> read, std::function<bool()> tap);
    std::vector<BannerState> banners() const;
    // The player taps banner `id`: false when no such banner is visible.
    bool tapBanner(std::uint64_t id);

    // Full screen: at most one ad at a time. False when the screen is taken.
    bool putOnScreen(FullScreenKind kind, std::uint64_t adId, bool rewarded, std::shared_ptr<ShownFullScreen> ad);
    void takeOffScreen(std::uint64_t adId);
    std::optional<ShownAd> shown() const;
    // Rewards earned so far: countdowns that ran to their end.
    int rewardsPaid() const;
    // The player's acts, run on the client's thread.
    void playerCloses();
    void playerWatchesToEnd();

private:
    struct Screen {
        FullScreenKind kind;
        std::uint64_t adId;
        bool rewarded;
        Ticks countdownEnd;
        bool rewardPaid = false;
        std::shared_ptr<ShownFullScreen> ad;
    };
    std::optional<ads::AdError> drawnAnswer();
    void countdownEnded(std::uint64_t adId);
    void pay(Screen& screen, std::unique_lock<std::mutex>& lock);

    mutable std::mutex lock_;
    SimAdSettings settings_;
    IDeviceLog& log_;
    IMainThreadQueue* mainThread_ = nullptr;
    std::mt19937 draws_;
    Answer answer_ = Answer::Drawn;
    AnswerSource answerSource_;
    AnswerObserver answerObserver_;
    bool autoClose_ = false;
    int rewardsPaid_ = 0;
    std::uint64_t nextId_ = 1;
    struct RecordedBanner {
        std::uint64_t id;
        std::function<BannerState()> read;
        std::function<bool()> tap;
    };
    std::vector<RecordedBanner> banners_;
    std::optional<Screen> screen_;
    ClientThread thread_;  // last: stopped before anything above goes
};

// Runs handlers on the client's thread, or says once that an event found none.
template <class... Args>
class EventSlot {
public:
    using Fn = std::function<void(Args...)>;
    void add(Fn fn) {
        std::lock_guard lock(lock_);
        handlers_.push_back(std::move(fn));
    }
    void fire(IDeviceLog& log, const std::string& what, Args... args) {
        std::vector<Fn> copy;
        {
            std::lock_guard lock(lock_);
            copy = handlers_;
        }
        if (copy.empty()) {
            log.diagnostic("ad network: " + what + " dropped, no handler attached");
            return;
        }
        for (auto& h : copy) h(args...);
    }

private:
    std::mutex lock_;
    std::vector<Fn> handlers_;
};

}  // namespace br::sim_ads
