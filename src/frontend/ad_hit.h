// What a click on the ads drawn over the game does. A full-screen ad covers the game as a phone's
// ad screen does: it takes every click, and only its close box does anything. A banner takes the
// clicks on itself and opens its ad. Elsewhere the click goes on to the game's UI.
#pragma once

#include <cstdint>

#include "backends/sim_ads/sim_ad_client.h"
#include "frontend/ad_layout.h"

namespace br::app::window {

struct AdHit {
    enum class Kind { None, Swallowed, CloseFullScreen, Banner };
    Kind kind = Kind::None;
    std::uint64_t banner = 0;  // the network's banner, for Banner
    bool taken() const { return kind != Kind::None; }
};

// `x`, `y` in window pixels from the top-left corner.
AdHit adHitAt(const AdFrame& shown, float x, float y);

// Does what the hit asks of the network; true when the ads took the click.
bool clickAds(const AdFrame& shown, sim_ads::SimAdClient& ads, float x, float y);

}  // namespace br::app::window
