/*
 * Lays out one frame in two steps, the ads into their rectangles and then the UI within the area
 * the banners leave.
 */
#include "frontend/frame_layout.h"

namespace br::app::window {

ScreenRect uiArea(const AdFrame& ads, float windowWidth, float windowHeight) {
    const AdRect free = freeArea(ads.banners, windowWidth, windowHeight);
    return {free.x, free.y, free.w, free.h};
}

void layoutFrame(const engine::World& world, const std::vector<sim_ads::BannerState>& banners,
                 const std::optional<sim_ads::ShownAd>& shownAd, float windowWidth, float windowHeight, ShownFrame& out,
                 bool touchControls) {
    // Must come before collectUi: uiArea reads the banners from out.ads, which would otherwise
    // still hold what the caller passed in.
    layoutAds(banners, shownAd, windowWidth, windowHeight, uiScale(windowWidth, windowHeight), out.ads);
    out.ui = collectUi(world, windowWidth, windowHeight,
                       UiShowing{uiArea(out.ads, windowWidth, windowHeight), touchControls});
}

}  // namespace br::app::window
