// Draws a UiFrame into an ImGui draw list: pictures as filled rectangles, labels as centred text,
// buttons as rounded plates with their caption, sliders as a track with a knob.
#pragma once

#include <optional>
#include <string_view>

#include "frontend/ui_view.h"

struct ImDrawList;
struct ImFont;

namespace br::app::window {

struct PaintState {
    std::optional<int> hovered;  // index into the frame's items
    std::optional<int> pressed;
};

void paintUi(const UiFrame& frame, ImDrawList& list, ImFont* font, const PaintState& state);

// The game's own button and caption, for what is drawn outside the scenes' UI (the pause panel), so
// every button of the game reads as one family: the plate in `face` (hovered lighter, pressed
// darker and sunk, disabled faded) with its caption in white.
struct ButtonLook {
    bool hovered = false, pressed = false, enabled = true;
};
void paintButton(ImDrawList& list, ImFont* font, float textPixels, const ScreenRect& rect, Color face,
                 std::string_view caption, ButtonLook look);
// Text centred in `rect`, line by line, with the drop shadow every caption of the game has.
void paintCaption(ImDrawList& list, ImFont* font, float pixels, const ScreenRect& rect, Color color,
                  std::string_view text);
// The focus outline, as the keys' and the pad's focus is drawn everywhere.
void paintFocusOutline(ImDrawList& list, const ScreenRect& rect, float scale);
// The colour of a button the scene gives no colour of its own.
inline constexpr Color kButtonFace{0.2f, 0.45f, 0.8f, 1};

}  // namespace br::app::window
