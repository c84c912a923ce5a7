/*
 * Draws a laid-out AdFrame into an ImGui draw list, taking positions from the frame and scaling
 * only text, borders and fixed bands. Later calls land on top of earlier ones, so the banners come
 * first, then the full-screen overlay, its texts and the close box.
 */
#include "frontend/ad_painter.h"

#include <imgui.h>

#include <string>

namespace br::app::window {

namespace {

void centredText(ImDrawList& list, ImFont* font, float size, const AdRect& r, const std::string& text, ImU32 colour) {
    // A null font falls back to ImGui's current one, which needs a live ImGui context.
    ImFont* f = font ? font : ImGui::GetFont();
    // Measuring stops at the width of r, so text too wide for it starts near the left edge and
    // runs out to the right instead of spilling over both sides.
    const ImVec2 extent = f->CalcTextSizeA(size, r.w, 0, text.c_str());
    list.AddText(f, size, ImVec2(r.x + (r.w - extent.x) / 2, r.y + (r.h - extent.y) / 2), colour, text.c_str());
}

std::string bannerCaption(sim_ads::BannerKind kind) {
    switch (kind) {
        case sim_ads::BannerKind::Smart: return "Ad - smart banner";
        case sim_ads::BannerKind::Standard: return "Ad - 320 x 50";
        case sim_ads::BannerKind::MediumRectangle: return "Ad - 300 x 250";
        case sim_ads::BannerKind::Other: return "Ad";
    }
    return "Ad";
}

}  // namespace

void paintAds(const AdFrame& frame, float windowWidth, float windowHeight, float scale, ImDrawList& list,
              ImFont* font) {
    const ImU32 plate = IM_COL32(245, 245, 235, 255);
    const ImU32 border = IM_COL32(200, 160, 0, 255);
    const ImU32 ink = IM_COL32(40, 40, 40, 255);
    for (const auto& b : frame.banners) {
        const ImVec2 a(b.rect.x, b.rect.y), z(b.rect.x + b.rect.w, b.rect.y + b.rect.h);
        list.AddRectFilled(a, z, plate);
        list.AddRect(a, z, border, 0, 0, 2 * scale);
        // The mark every ad carries, in its top-left corner.
        const AdRect mark{b.rect.x, b.rect.y, 28 * scale, 16 * scale};
        list.AddRectFilled(ImVec2(mark.x, mark.y), ImVec2(mark.x + mark.w, mark.y + mark.h), border);
        centredText(list, font, 12 * scale, mark, "Ad", IM_COL32(255, 255, 255, 255));
        centredText(list, font, 16 * scale, b.rect, bannerCaption(b.kind), ink);
    }
    if (!frame.fullScreen) return;
    const FullScreenView& v = *frame.fullScreen;
    // An alpha of 240 out of 255 lets the game and banners show faintly through.
    list.AddRectFilled(ImVec2(0, 0), ImVec2(windowWidth, windowHeight), IM_COL32(20, 24, 32, 240));
    // With a window 1000 pixels high at scale 1, the title's band runs from 350 to 410 and the
    // countdown's from 410 to 450.
    const AdRect middle{0, windowHeight * 0.35f, windowWidth, 60 * scale};
    centredText(list, font, 40 * scale, middle, v.title, IM_COL32(255, 255, 255, 255));
    if (!v.countdown.empty()) {
        const AdRect below{0, middle.y + middle.h, windowWidth, 40 * scale};
        centredText(list, font, 28 * scale, below, v.countdown, IM_COL32(255, 210, 60, 255));
    }
    // This is the rectangle adHitAt tests, so the box drawn and the box that closes the ad stay
    // the same.
    const AdRect& c = v.closeButton;
    list.AddRectFilled(ImVec2(c.x, c.y), ImVec2(c.x + c.w, c.y + c.h), IM_COL32(230, 230, 230, 255), 6 * scale);
    centredText(list, font, 28 * scale, c, "X", ink);
}

}  // namespace br::app::window
