#include "frontend/frame_composer.h"

#include <imgui.h>

#include <algorithm>

#include "frontend/ad_painter.h"
#include "frontend/frame_layout.h"
#include "frontend/minimap.h"
#include "frontend/ui_painter.h"
#include "frontend/ui_veil.h"

namespace br::app::window {

namespace {

void paintFocus(const ScreenRect& r, float scale) { paintFocusOutline(*ImGui::GetBackgroundDrawList(), r, scale); }

}  // namespace

void FrameComposer::paintDifference(const std::string& text, float w, float h) {
    // Under the HUD's clock, at the top centre: green ahead of the ghost, red behind it.
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    ImFont* font = window_.font();
    const float size = 44.0f * uiScale(w, h);
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.c_str());
    const ImVec2 at{(w - extent.x) * 0.5f, h * 0.16f};
    const float pad = size * 0.25f;
    list.AddRectFilled({at.x - pad, at.y - pad * 0.5f}, {at.x + extent.x + pad, at.y + extent.y + pad * 0.5f},
                       IM_COL32(0, 0, 0, 140), pad);
    const ImU32 colour = text.front() == '-'   ? IM_COL32(110, 230, 120, 255)
                         : text.front() == '+' ? IM_COL32(240, 110, 100, 255)
                                               : IM_COL32(240, 240, 240, 255);
    list.AddText(font, size, at, colour, text.c_str());
}

void FrameComposer::draw(InputRouter& input, const InputFeed& feed) {
    const PixelSize size = window_.windowSize();
    const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
    // The ads first: the UI lays out in the part of the window they leave free.
    layoutFrame(world_, ads_.banners(), ads_.shownAd(), w, h, shown_, input.touchControlsShown());
    input.followPanels();
    const MinimapView map = collectMinimap(world_, uiArea(shown_.ads, w, h));
    // A panel over the whole window dims the 3D view as it is drawn, unless the map lies between
    // the two.
    const Color veil = map.shown ? Color{0, 0, 0, 0} : takeVeil(shown_.ui, w, h);
    renderer_.setGhost(ghost_ ? ghost_() : std::nullopt);
    renderer_.draw(world_, window_.drawableSize(), veil);
    // The map lies under the UI, so a panel opened over play covers it as it covers the HUD.
    paintMinimap(map, *ImGui::GetBackgroundDrawList());
    paintUi(shown_.ui, *ImGui::GetBackgroundDrawList(), window_.font(), input.pointer().paintState());
    feed.drawStick(*ImGui::GetBackgroundDrawList());
    if (const auto text = difference_ ? difference_() : std::nullopt) paintDifference(*text, w, h);
    if (!input.pause().paused())
        if (const auto outline = input.focus().outline()) paintFocus(*outline, uiScale(w, h));
    // Ads lie over the game's UI, as a phone's ad views do.
    paintAds(shown_.ads, w, h, uiScale(w, h), *ImGui::GetBackgroundDrawList(), window_.font());
    input.pause().panel().draw(w, h, uiScale(w, h), window_.font(), uiArea(shown_.ads, w, h));
}

}  // namespace br::app::window
