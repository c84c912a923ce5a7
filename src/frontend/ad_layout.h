// Where the simulated network's ads appear in a window: banners at their position codes and sizes,
// and the full-screen ad with its close button and countdown. Pure, so the front end draws what
// this says and tests and benchmarks read it without a window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backends/sim_ads/sim_network.h"

namespace br::app {

// Window pixels, origin at the top-left corner, +Y down.
struct AdRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    friend bool operator==(const AdRect&, const AdRect&) = default;
};

struct BannerView {
    sim_ads::BannerKind kind;
    AdRect rect;
    std::uint64_t id = 0;  // the network's banner, for a tap
};

struct FullScreenView {
    std::string title;      // what kind of ad this is
    std::string countdown;  // "Reward in 3 s", "Reward earned", or empty for an interstitial
    AdRect closeButton;
};

struct AdFrame {
    std::vector<BannerView> banners;  // visible ones, in the order the network made them
    std::optional<FullScreenView> fullScreen;
};

// `scale` turns the network's density-independent pixels into window pixels.
AdRect bannerRect(const sim_ads::BannerState& banner, float windowWidth, float windowHeight, float scale);
// The largest part of the window that no shown banner covers: for each banner in turn, the biggest
// of the strips left above, below, beside it. The game's panels lay out in it, so no control ever
// lies under an ad, whichever banners a panel brings up and wherever the network puts them.
AdRect freeArea(const std::vector<BannerView>& banners, float windowWidth, float windowHeight);

void layoutAds(const std::vector<sim_ads::BannerState>& banners, const std::optional<sim_ads::ShownAd>& shown,
               float windowWidth, float windowHeight, float scale, AdFrame& out);

}  // namespace br::app
