/*
 * Presents a simulated network through the interface of an ad client. Timed answers and the
 * player's acts are queued on the network's thread, while ad objects come from factory functions
 * that receive the same shared network. The strings passed when creating or loading ads are
 * ignored.
 */
#include "backends/sim_ads/sim_ad_client.h"

#include "backends/sim_ads/sim_ad_objects.h"

namespace br::sim_ads {

SimAdClient::SimAdClient(SimAdSettings settings, IDeviceLog& log, Clock steppedClock)
    : network_(std::make_shared<SimNetwork>(settings, log, std::move(steppedClock))) {}

SimAdClient::~SimAdClient() { shutdown(); }

// May be called again, as the destructor does: once the thread is joined, stop returns at once.
// Callbacks still waiting are dropped without being called.
void SimAdClient::shutdown() { network_->thread().stop(); }

void SimAdClient::SetiOSAppPauseOnBackground(bool pause) { pauseInBackground_ = pause; }

void SimAdClient::SetRequestConfiguration(const ads::RequestConfiguration& configuration) {
    configuration_ = configuration;
}

// The completion runs on the network's thread after its latency, not inside this call; the counter
// goes up at once.
void SimAdClient::Initialize(std::function<void(const ads::InitializationStatus&)> completion) {
    ++initializeCalls_;
    network_->thread().after(network_->latency(),
                             [completion = std::move(completion)] { completion(ads::InitializationStatus{}); });
}

void SimAdClient::ExecuteInMainThread(std::function<void()> action) { network_->toMainThread(std::move(action)); }

void SimAdClient::RunOnClientThreadAfter(std::chrono::milliseconds delay, std::function<void()> action) {
    // Milliseconds convert to ticks exactly: 10 ms is 7,056,000 ticks.
    network_->thread().after(delay, std::move(action));
}

std::shared_ptr<ads::IBannerView> SimAdClient::CreateBannerView(const std::string&, ads::AdSize size, int adPosition) {
    return makeBanner(network_, size, adPosition);
}

std::shared_ptr<ads::IInterstitialAd> SimAdClient::CreateInterstitialAd(const std::string&) {
    return makeInterstitial(network_);
}

std::shared_ptr<ads::IRewardedAd> SimAdClient::CreateRewardedAd(const std::string&) { return makeRewarded(network_); }

void SimAdClient::LoadRewardedInterstitialAd(const std::string&, const ads::AdRequest&,
                                             ads::RewardedInterstitialLoaded completion) {
    loadRewardedInterstitial(network_, std::move(completion));
}

// The observer hears of the act immediately on the caller's thread, before the network handles it.
void SimAdClient::closeShownAd() {
    if (actObserver_) actObserver_("closed");
    // A shared pointer held by a task waiting on the network's own thread would keep that network
    // alive.
    std::weak_ptr<SimNetwork> weak = network_;
    network_->thread().after(Ticks{0}, [weak] {
        if (auto n = weak.lock()) n->playerCloses();
    });
}

void SimAdClient::watchShownAdToEnd() {
    if (actObserver_) actObserver_("watched");
    std::weak_ptr<SimNetwork> weak = network_;
    // Even with no delay the act goes through the queue, behind tasks that fell due earlier.
    network_->thread().after(Ticks{0}, [weak] {
        if (auto n = weak.lock()) n->playerWatchesToEnd();
    });
}

}  // namespace br::sim_ads
