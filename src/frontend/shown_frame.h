// What the player saw in the last frame drawn: the UI and the ads over it. Clicks, the focus and the
// focus outline all go by this picture, not by the world as it is now, so a button that moved or went
// since takes no click meant for where it was.
#pragma once

#include <optional>

#include "frontend/ad_layout.h"
#include "frontend/ui_view.h"

namespace br::app::window {

struct ShownFrame {
    UiFrame ui;
    AdFrame ads;
};

// A button or a slider by handle, so it stays valid (and simply empty) when the element goes.
struct ElementHandle {
    Ref<engine::ButtonWidget> button;
    Ref<engine::SliderWidget> slider;
    bool any() const { return button.id().generation != 0 || slider.id().generation != 0; }
};

// The element's index among the frame's items; nullopt when it is not on screen.
inline std::optional<int> itemOf(const UiFrame& frame, const ElementHandle& element) {
    if (!element.any()) return std::nullopt;
    for (int i = 0; i < static_cast<int>(frame.items.size()); ++i) {
        const UiItem& item = frame.items[i];
        if ((element.button.id().generation != 0 && item.button == element.button) ||
            (element.slider.id().generation != 0 && item.slider == element.slider))
            return i;
    }
    return std::nullopt;
}

}  // namespace br::app::window
