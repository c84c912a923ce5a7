// A simulated ad network client of our own, shaped like a phone's: its own thread, a load latency,
// fill and failure as its settings say, events off the main thread, full-screen ads held on a
// screen of its own for the front end to draw and the player (or a test) to close or watch.
#pragma once

#include <memory>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "backends/sim_ads/sim_network.h"
#include "platform/ads.h"

namespace br::sim_ads {

class SimAdClient final : public ads::IAdClient {
public:
    // Free-running on the steady clock, or stepped on `steppedClock` (a run's game time): a stepped
    // client answers only inside deliverDue(), which makes a run reproducible.
    SimAdClient(SimAdSettings settings, IDeviceLog& log, Clock steppedClock = {});
    ~SimAdClient() override;
    SimAdClient(const SimAdClient&) = delete;
    SimAdClient& operator=(const SimAdClient&) = delete;

    // Where ExecuteInMainThread sends its actions; the runtime's queue.
    void attachMainThread(IMainThreadQueue& queue) { network_->setMainThread(&queue); }

    // ---- IAdClient
    void SetiOSAppPauseOnBackground(bool pause) override;
    void SetRequestConfiguration(const ads::RequestConfiguration& configuration) override;
    void Initialize(std::function<void(const ads::InitializationStatus&)> completion) override;
    void ExecuteInMainThread(std::function<void()> action) override;
    void RunOnClientThreadAfter(std::chrono::milliseconds delay, std::function<void()> action) override;
    std::shared_ptr<ads::IBannerView> CreateBannerView(const std::string& adUnitId, ads::AdSize size,
                                                       int adPosition) override;
    std::shared_ptr<ads::IInterstitialAd> CreateInterstitialAd(const std::string& adUnitId) override;
    std::shared_ptr<ads::IRewardedAd> CreateRewardedAd(const std::string& adUnitId) override;
    void LoadRewardedInterstitialAd(const std::string& adUnitId, const ads::AdRequest& request,
                                    ads::RewardedInterstitialLoaded completion) override;

    // ---- what the front end, the runners and tests see and do
    std::vector<BannerState> banners() const { return network_->banners(); }
    std::optional<ShownAd> shownAd() const { return network_->shown(); }
    int rewardsPaid() const { return network_->rewardsPaid(); }
    // The player's acts on the ad on screen; they happen on the client's thread (stepped: at the
    // next deliverDue).
    void closeShownAd();
    // Hears the player's acts on the ad on screen ("closed", "watched") as they are asked for, on
    // the asking thread: a replay recorder keeps them.
    void setPlayerActObserver(std::function<void(std::string_view act)> observer) {
        actObserver_ = std::move(observer);
    }
    void setAnswerSource(SimNetwork::AnswerSource source) { network_->setAnswerSource(std::move(source)); }
    void setAnswerObserver(SimNetwork::AnswerObserver observer) { network_->setAnswerObserver(std::move(observer)); }
    // The player taps a banner the client made (BannerState::id): false when it is not visible.
    bool tapBanner(std::uint64_t id) { return network_->tapBanner(id); }
    void watchShownAdToEnd();
    // Headless runs have no player: each full-screen ad is watched to its end and closed.
    void setAutoClose(bool autoClose) { network_->setAutoClose(autoClose); }

    void setAnswer(Answer answer) { network_->setAnswer(answer); }
    void setLatencyMs(int ms) { network_->setLatencyMs(ms); }
    void deliverDue() { network_->thread().deliverDue(); }
    std::size_t pending() const { return network_->thread().pending(); }
    bool stepped() const { return network_->thread().stepped(); }

    const std::optional<ads::RequestConfiguration>& requestConfiguration() const { return configuration_; }
    bool pausesInBackground() const { return pauseInBackground_; }
    int initializeCalls() const { return initializeCalls_; }

    // Stops the thread and drops what waits; the ads left behind answer nothing after.
    void shutdown();

private:
    std::shared_ptr<SimNetwork> network_;
    std::optional<ads::RequestConfiguration> configuration_;
    std::function<void(std::string_view)> actObserver_;
    bool pauseInBackground_ = false;
    int initializeCalls_ = 0;
};

}  // namespace br::sim_ads
