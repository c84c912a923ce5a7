/*
 * Computes, in window pixels, where each ad goes and which part of the window stays free.
 * layoutAds rebuilds an AdFrame from the network's state, using bannerRect for each visible
 * banner. freeArea then works from those finished rectangles, so it needs the banners of an
 * up-to-date frame. Nothing is kept between calls except what the caller holds in the frame.
 */
#include "frontend/ad_layout.h"

#include <algorithm>
#include <cmath>

namespace br::app {

namespace {

// The smart banner takes the window's width; its height follows the screen's height in
// density-independent pixels, as phones size it.
float smartBannerHeight(float windowHeight, float scale) {
    const float dp = windowHeight / scale;
    // The limits are inclusive and compared before scaling back: a window 1080 pixels high at
    // scale 2 is 540 dp, so the banner is 50 * 2 = 100 pixels high.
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

AdRect freeArea(const std::vector<BannerView>& banners, float windowWidth, float windowHeight) {
    AdRect area{0, 0, windowWidth, windowHeight};
    // Each banner cuts down what the earlier ones left. In an 800 x 600 window, a 320 x 50 banner
    // at the bottom centre leaves 800 x 550 above it against 240 x 600 on either side, so the area
    // becomes the strip above.
    for (const BannerView& b : banners) {
        const AdRect& r = b.rect;
        const float left = std::max(area.x, r.x), right = std::min(area.x + area.w, r.x + r.w);
        const float top = std::max(area.y, r.y), bottom = std::min(area.y + area.h, r.y + r.h);
        // Rectangles that only touch count as clear, and so does an area already cut to nothing.
        if (right <= left || bottom <= top) continue;  // already clear of this one
        const AdRect strips[] = {
            {area.x, area.y, area.w, top - area.y},              // above it
            {area.x, bottom, area.w, area.y + area.h - bottom},  // below it
            {area.x, area.y, left - area.x, area.h},             // to its left
            {right, area.y, area.x + area.w - right, area.h},    // to its right
        };
        // The strict comparison below keeps the earlier strip on a tie, in the order above, below,
        // left, right. If the banner covers the whole area, the result has no height.
        const AdRect* best = &strips[0];
        for (const AdRect& s : strips)
            if (s.w * s.h > best->w * best->h) best = &s;
        area = *best;
    }
    return area;
}

void layoutAds(const std::vector<sim_ads::BannerState>& banners, const std::optional<sim_ads::ShownAd>& shown,
               float windowWidth, float windowHeight, float scale, AdFrame& out) {
    out.banners.clear();
    for (const auto& b : banners)
        if (b.visible()) out.banners.push_back({b.kind, bannerRect(b, windowWidth, windowHeight, scale), b.id});
    // Cleared before the early return, so a closed ad does not linger in a frame that is used
    // again.
    out.fullScreen.reset();
    if (!shown) return;
    FullScreenView view;
    switch (shown->kind) {
        case sim_ads::FullScreenKind::Interstitial: view.title = "Interstitial ad"; break;
        case sim_ads::FullScreenKind::Rewarded: view.title = "Rewarded ad"; break;
        case sim_ads::FullScreenKind::RewardedInterstitial: view.title = "Rewarded interstitial ad"; break;
    }
    if (shown->rewarded) {
        // Rounding up keeps the text from reading 0 while time remains: 2.1 seconds left shows as
        // 3, and 0.2 as 1.
        view.countdown = shown->rewardPaid || shown->secondsLeft <= 0
                             ? "Reward earned"
                             : "Reward in " + std::to_string(static_cast<int>(std::ceil(shown->secondsLeft))) + " s";
    }
    const float side = 48 * scale;
    view.closeButton = {windowWidth - side - 16 * scale, 16 * scale, side, side};
    out.fullScreen = std::move(view);
}

}  // namespace br::app
