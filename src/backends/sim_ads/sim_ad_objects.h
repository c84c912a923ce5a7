// The simulated client's ad objects. Each answers on the network's thread after its latency and
// reports through its events; a destroyed one reads as not loaded and shows nothing.
#pragma once

#include <memory>
#include <string>

#include "backends/sim_ads/sim_network.h"

namespace br::sim_ads {

std::shared_ptr<ads::IBannerView> makeBanner(const std::shared_ptr<SimNetwork>& network, ads::AdSize size,
                                             int position);
std::shared_ptr<ads::IInterstitialAd> makeInterstitial(const std::shared_ptr<SimNetwork>& network);
std::shared_ptr<ads::IRewardedAd> makeRewarded(const std::shared_ptr<SimNetwork>& network);
// Loads a rewarded interstitial; the completion gets it, or none and the error.
void loadRewardedInterstitial(const std::shared_ptr<SimNetwork>& network, ads::RewardedInterstitialLoaded completion);

}  // namespace br::sim_ads
