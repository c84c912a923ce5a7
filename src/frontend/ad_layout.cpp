#include "frontend/ad_layout.h"

#include <cmath>

namespace br::app {

namespace {

// The smart banner takes the window's width; its height follows the screen's height in
// density-independent pixels, as phones size it.
float smartBannerHeight(float windowHeight, float scale) {
    const float dp = windowHeight / scale;
    if (dp <= 400) return 32 * scale;
    if (dp <= 720) return 50 * scale;
    return 90 * scale;
}

}  // namespace

AdRect bannerRect(const sim_ads::BannerState& banner, float windowWidth, float windowHeight, float scale) {
    float w = static_cast<float>(banner.size.width) * scale;
    float h = static_cast<float>(banner.size.height) * scale;
    if (banner.kind == sim_ads::BannerKind::Smart) {
        w = windowWidth;
        h = smartBannerHeight(windowHeight, scale);
    }
    const float left = 0, centreX = (windowWidth - w) / 2, right = windowWidth - w;
    const float top = 0, centreY = (windowHeight - h) / 2, bottom = windowHeight - h;
    switch (banner.position) {
        case ads::Top: return {centreX, top, w, h};
        case ads::Bottom: return {centreX, bottom, w, h};
        case ads::TopLeft: return {left, top, w, h};
        case ads::TopRight: return {right, top, w, h};
        case ads::BottomLeft: return {left, bottom, w, h};
        case ads::BottomRight: return {right, bottom, w, h};
        default: return {centreX, centreY, w, h};
    }
}

void layoutAds(const std::vector<sim_ads::BannerState>& banners, const std::optional<sim_ads::ShownAd>& shown,
               float windowWidth, float windowHeight, float scale, AdFrame& out) {
    out.banners.clear();
    for (const auto& b : banners)
        if (b.visible()) out.banners.push_back({b.kind, bannerRect(b, windowWidth, windowHeight, scale), b.id});
    out.fullScreen.reset();
    if (!shown) return;
    FullScreenView view;
    switch (shown->kind) {
        case sim_ads::FullScreenKind::Interstitial: view.title = "Interstitial ad"; break;
        case sim_ads::FullScreenKind::Rewarded: view.title = "Rewarded ad"; break;
        case sim_ads::FullScreenKind::RewardedInterstitial: view.title = "Rewarded interstitial ad"; break;
    }
    if (shown->rewarded) {
        view.countdown = shown->rewardPaid || shown->secondsLeft <= 0
                             ? "Reward earned"
                             : "Reward in " + std::to_string(static_cast<int>(std::ceil(shown->secondsLeft))) + " s";
    }
    const float side = 48 * scale;
    view.closeButton = {windowWidth - side - 16 * scale, 16 * scale, side, side};
    out.fullScreen = std::move(view);
}

}  // namespace br::app
