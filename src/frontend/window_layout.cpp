/*
 * Maps reference-pixel UI rectangles to window pixels and finds the topmost target under a point.
 */
#include "frontend/window_layout.h"

#include <algorithm>

namespace br::app::window {

// The smaller ratio wins, so a 2560x720 window scales by 1, not 2.
float uiScale(float windowWidth, float windowHeight) {
    return std::min(windowWidth / kReferenceWidth, windowHeight / kReferenceHeight);
}

ScreenRect layoutRect(const engine::UiRect& rect, float windowWidth, float windowHeight) {
    return layoutRect(rect, fullWindow(windowWidth, windowHeight));
}

// In an area of 1920x1080 at 0,0 the scale is 1.5: anchor (0.5, 0), offset (0, 60) and size (200,
// 80) give a centre of (960, 990) and the rectangle 810, 930, 300, 120.
ScreenRect layoutRect(const engine::UiRect& rect, const ScreenRect& area) {
    const float s = uiScale(area.w, area.h);
    const float w = rect.size.x * s;
    const float h = rect.size.y * s;
    const float centreX = area.x + rect.anchor.x * area.w + rect.offset.x * s;
    // Anchors and offsets count upwards from the bottom; the window counts downwards from the top.
    const float centreY = area.y + (1.0f - rect.anchor.y) * area.h - rect.offset.y * s;
    return {centreX - w / 2, centreY - h / 2, w, h};
}

// Walks backwards so the last drawn wins; a blocker ends the search with its empty target.
std::optional<int> targetAt(const std::vector<PointerTarget>& targets, float x, float y) {
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        if (it->rect.contains(x, y)) return it->target;
    return std::nullopt;
}

}  // namespace br::app::window
