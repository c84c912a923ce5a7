// Draws a UiFrame into an ImGui draw list: pictures as filled rectangles, labels as centred text,
// buttons as rounded plates with their caption, sliders as a track with a knob.
#pragma once

#include <optional>

#include "frontend/ui_view.h"

struct ImDrawList;
struct ImFont;

namespace br::app::window {

struct PaintState {
    std::optional<int> hovered;  // index into the frame's items
    std::optional<int> pressed;
};

void paintUi(const UiFrame& frame, ImDrawList& list, ImFont* font, const PaintState& state);

}  // namespace br::app::window
