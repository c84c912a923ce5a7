// What the UI layer shows of a world, as plain data in drawing order: every active canvas (lowest
// sort order first, scene order among equals) and, in hierarchy order, the widgets of its active
// objects, laid out for the window. Built in the draw phase; drawn by paintUi.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frontend/window_layout.h"
#include "engine/ui_icon.h"
#include "engine/world.h"

namespace br::app::window {

struct UiItem {
    enum class Kind { Fill, Icon, Text, Button, Slider };
    Kind kind = Kind::Fill;
    ScreenRect rect;
    Color color;
    std::string text;      // a label's text, or the caption a button draws itself
    float fontPixels = 0;  // text height in window pixels
    bool interactable = true;
    float fraction = 0;  // a slider's value between its minimum (0) and maximum (1)
    engine::IconShape icon = engine::IconShape::Coin;
    Ref<engine::ButtonWidget> button;
    Ref<engine::SliderWidget> slider;
};

struct UiFrame {
    std::vector<UiItem> items;
    // What takes the pointer, in drawing order; `target` indexes `items` (buttons and sliders).
    std::vector<PointerTarget> targets;
};

UiFrame collectUi(const engine::World& world, float windowWidth, float windowHeight);
// How the window shows the UI now.
struct UiShowing {
    // The part of the window the ads leave free, where the UI lays out; full-window pictures still
    // cover the whole window.
    ScreenRect area;
    // The controls for touch play (engine::TouchControls) are drawn and take the pointer.
    bool touchControls = true;
};
UiFrame collectUi(const engine::World& world, float windowWidth, float windowHeight, const UiShowing& showing);

}  // namespace br::app::window
