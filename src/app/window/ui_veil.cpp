/*
 * Takes the colour of a window-covering fill out of the bottom of a frame and returns it, or
 * transparent black when the first item is no such fill.
 */
#include "app/window/ui_veil.h"

#include <algorithm>

namespace br::app::window {

Color takeVeil(UiFrame& frame, float windowWidth, float windowHeight) {
    if (frame.items.empty()) return {0, 0, 0, 0};
    UiItem& lowest = frame.items.front();
    const ScreenRect& r = lowest.rect;
    const bool coversWindow = r.x <= 0 && r.y <= 0 && r.x + r.w >= windowWidth && r.y + r.h >= windowHeight;
    if (lowest.kind != UiItem::Kind::Fill || !coversWindow || lowest.color.a <= 0) return {0, 0, 0, 0};
    // As the UI would draw it: every channel within 0 and 1.
    auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    const Color veil{unit(lowest.color.r), unit(lowest.color.g), unit(lowest.color.b), unit(lowest.color.a)};
    // Clearing alpha instead of erasing the item keeps the other items' indices valid, and a
    // second call finds no veil.
    lowest.color.a = 0;
    return veil;
}

}  // namespace br::app::window
