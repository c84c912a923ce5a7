// A full-screen ad stops the game under it, as a phone's ad screen does: from the frame after the
// ad comes up until it is closed, play is held (GamePause, reason FullScreenAd) while the ad
// client's thread and the main-thread queue go on, so the ad's own events still arrive. The window
// follows this rule every frame; headless and scenario runs only when asked, so their timing stays.
#pragma once

#include <functional>

#include "backends/sim_ads/sim_ad_client.h"
#include "session/game_pause.h"

namespace br::app {

class FullScreenAdPause {
public:
    // `letGo` releases what the player holds before play stops.
    FullScreenAdPause(GamePause& pause, sim_ads::SimAdClient& ads, std::function<void()> letGo = {})
        : pause_(pause), ads_(ads), letGo_(std::move(letGo)) {}

    // Once a frame, before the world steps: holds play while an ad is shown, releases it after.
    void follow();
    bool adShown() const { return ads_.shownAd().has_value(); }

private:
    GamePause& pause_;
    sim_ads::SimAdClient& ads_;
    std::function<void()> letGo_;
};

}  // namespace br::app
