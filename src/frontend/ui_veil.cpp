#include "frontend/ui_veil.h"

#include <algorithm>

namespace br::app::window {

namespace {

bool covers(const ScreenRect& r, float windowWidth, float windowHeight) {
    return r.x <= 0 && r.y <= 0 && r.x + r.w >= windowWidth && r.y + r.h >= windowHeight;
}

}  // namespace

Color takeVeil(UiFrame& frame, float windowWidth, float windowHeight) {
    // Captions under a black panel can be drawn over the dimmed view in their colours dimmed
    // alike: blending is linear, and their black shadows stay black. Anything else under it
    // (a plate's many shades, an icon) keeps the panel in the UI.
    size_t under = 0;
    while (under < frame.items.size() && frame.items[under].kind == UiItem::Kind::Text) ++under;
    if (under == frame.items.size()) return {0, 0, 0, 0};
    UiItem& panel = frame.items[under];
    if (panel.kind != UiItem::Kind::Fill || !covers(panel.rect, windowWidth, windowHeight) || panel.color.a <= 0)
        return {0, 0, 0, 0};
    // As the UI would draw it: every channel within 0 and 1.
    auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    const Color veil{unit(panel.color.r), unit(panel.color.g), unit(panel.color.b), unit(panel.color.a)};
    if (under > 0 && (veil.r > 0 || veil.g > 0 || veil.b > 0)) return {0, 0, 0, 0};
    panel.color.a = 0;
    for (size_t i = 0; i < under; ++i) {
        Color& c = frame.items[i].color;
        const float keep = 1 - veil.a;
        c = {unit(c.r) * keep, unit(c.g) * keep, unit(c.b) * keep, c.a};
    }
    return veil;
}

}  // namespace br::app::window
