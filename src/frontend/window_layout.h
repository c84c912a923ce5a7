// Where UI elements land in the window, and which one the pointer is over. Pure functions, so the
// mapping is tested without a window.
//
// A UiRect is laid out as the scene files describe it: its anchor is a fraction of the window
// (0,0 the bottom-left corner, 1,1 the top-right, +Y up, as screen positions are in the game), its
// offset moves the element's centre from that point, and offset and size are in reference pixels
// (1280x720) scaled by the smaller of window/reference on each axis, so the UI keeps its
// proportions and stays whole on any window.
#pragma once

#include <optional>
#include <vector>

#include "engine/builtin_components.h"

namespace br::app::window {

// A rectangle in window pixels with the origin at the top-left corner, +Y down (as the window
// system and the drawing layer count).
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// Reference pixels to window pixels.
float uiScale(float windowWidth, float windowHeight);
ScreenRect layoutRect(const engine::UiRect& rect, float windowWidth, float windowHeight);
// The same inside `area` of the window (the part the ads leave free): the anchor is a fraction of
// the area and the scale is the area's.
ScreenRect layoutRect(const engine::UiRect& rect, const ScreenRect& area);
inline ScreenRect fullWindow(float windowWidth, float windowHeight) { return {0, 0, windowWidth, windowHeight}; }

// Something drawn that takes the pointer: a button (or slider) with its index in the caller's list,
// or an opaque-enough picture that hides what is below it (`target` empty).
struct PointerTarget {
    ScreenRect rect;
    std::optional<int> target;
};

// The index of the target under the point among `targets` in drawing order (later ones are on
// top); nullopt when nothing takes the point or the topmost element there is a blocker.
std::optional<int> targetAt(const std::vector<PointerTarget>& targets, float x, float y);

}  // namespace br::app::window
