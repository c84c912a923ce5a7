/*
 * Tests a click against the rectangles of a laid-out AdFrame, then turns the resulting hit into at
 * most one call on the ad client.
 */
#include "frontend/ad_hit.h"

namespace br::app::window {

AdHit adHitAt(const AdFrame& shown, float x, float y) {
    if (shown.fullScreen)
        return {shown.fullScreen->closeButton.contains(x, y) ? AdHit::Kind::CloseFullScreen : AdHit::Kind::Swallowed};
    // Where banners overlap, the earliest in the list takes the click.
    for (const BannerView& b : shown.banners)
        if (b.rect.contains(x, y)) return {AdHit::Kind::Banner, b.id};
    return {};
}

bool clickAds(const AdFrame& shown, sim_ads::SimAdClient& ads, float x, float y) {
    const AdHit hit = adHitAt(shown, x, y);
    switch (hit.kind) {
        case AdHit::Kind::CloseFullScreen: ads.closeShownAd(); break;
        case AdHit::Kind::Banner: ads.tapBanner(hit.banner); break;
        case AdHit::Kind::Swallowed:
        case AdHit::Kind::None: break;
    }
    return hit.taken();
}

}  // namespace br::app::window
