// What one frame shows, laid out for the window: the ads where the network puts them, then the
// game's UI inside the part of the window they leave free, so no control ever lies under a banner.
// The frame composer draws it and the tests read it, so both go by the same layout.
#pragma once

#include <optional>
#include <vector>

#include "backends/sim_ads/sim_network.h"
#include "frontend/shown_frame.h"

namespace br::app::window {

// The part of the window the shown banners leave to the game's UI.
ScreenRect uiArea(const AdFrame& ads, float windowWidth, float windowHeight);

// `touchControls`: the controls for touch play are shown (not while keys or a pad drive).
void layoutFrame(const engine::World& world, const std::vector<sim_ads::BannerState>& banners,
                 const std::optional<sim_ads::ShownAd>& shownAd, float windowWidth, float windowHeight, ShownFrame& out,
                 bool touchControls = true);

}  // namespace br::app::window
