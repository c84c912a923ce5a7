/*
 * Draws a UiFrame into an ImGui draw list in item order, so later items cover earlier ones. The
 * hovered and pressed values in the state are compared with positions in the frame's item list, so
 * they must refer to the same ordering. Nothing is kept between calls.
 */
#include "app/window/ui_painter.h"

#include <imgui.h>

#include <algorithm>
#include <string_view>

namespace br::app::window {

namespace {

ImU32 toImColor(Color c) {
    // Clamping keeps a channel from spilling into its neighbours in the packed colour; adding 0.5
    // makes the truncating cast round, so 0.5 becomes 128.
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// Brightening stops at 1 per channel, so 0.9 at factor 1.2 gives 1, not 1.08; alpha is left alone.
Color shaded(Color c, float factor) {
    return {std::min(1.0f, c.r * factor), std::min(1.0f, c.g * factor), std::min(1.0f, c.b * factor), c.a};
}

// Each line centred in the rectangle, the block centred vertically.
void centredText(ImDrawList& list, ImFont* font, float pixels, const ScreenRect& r, ImU32 color,
                 std::string_view text) {
    if (pixels <= 0) return;
    const float lineHeight = pixels;
    const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
    // Three lines of 20 pixels in a 100 pixel high rectangle start 20 below its top. A block
    // taller than the rectangle overflows equally above and below.
    float y = r.y + (r.h - lineHeight * static_cast<float>(lines)) / 2;
    size_t begin = 0;
    // The <= gives empty text and a trailing newline their empty last line, matching the count
    // above; stepping past that line's end then stops the loop.
    while (begin <= text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        const char* first = text.data() + begin;
        const char* last = text.data() + end;
        // The huge width limit and zero wrap width keep each line whole, so the measured width is
        // that of the full line.
        const ImVec2 size = font->CalcTextSizeA(pixels, 1e9f, 0, first, last);
        list.AddText(font, pixels, ImVec2(r.x + (r.w - size.x) / 2, y), color, first, last);
        y += lineHeight;
        begin = end + 1;
    }
}

}  // namespace

void paintUi(const UiFrame& frame, ImDrawList& list, ImFont* font, const PaintState& state) {
    for (int i = 0; i < static_cast<int>(frame.items.size()); ++i) {
        const UiItem& item = frame.items[i];
        const ImVec2 min(item.rect.x, item.rect.y);
        const ImVec2 max(item.rect.x + item.rect.w, item.rect.y + item.rect.h);
        switch (item.kind) {
            case UiItem::Kind::Fill:
                list.AddRectFilled(min, max, toImColor(item.color));
                break;
            case UiItem::Kind::Text:
                centredText(list, font, item.fontPixels, item.rect, toImColor(item.color), item.text);
                break;
            case UiItem::Kind::Button: {
                Color c = item.color;
                // Disabled takes precedence over pressed, and pressed over hovered. Disabled
                // colours move halfway to mid grey: 1 becomes 0.75 and 0 becomes 0.25.
                if (!item.interactable)
                    c = {c.r * 0.5f + 0.25f, c.g * 0.5f + 0.25f, c.b * 0.5f + 0.25f, c.a * 0.6f};
                else if (state.pressed == i)
                    c = shaded(c, 0.75f);
                else if (state.hovered == i)
                    c = shaded(c, 1.2f);
                const float rounding = std::min(item.rect.h, item.rect.w) * 0.15f;
                list.AddRectFilled(min, max, toImColor(c), rounding);
                if (!item.text.empty())
                    centredText(list, font, item.fontPixels, item.rect, IM_COL32_WHITE, item.text);
                break;
            }
            case UiItem::Kind::Slider: {
                const float midY = item.rect.y + item.rect.h / 2;
                const float trackHalf = std::max(2.0f, item.rect.h * 0.12f);
                list.AddRectFilled(ImVec2(min.x, midY - trackHalf), ImVec2(max.x, midY + trackHalf),
                                   IM_COL32(60, 60, 70, 220), trackHalf);
                // A fraction of 0.25 on a 200 pixel wide slider puts the knob 50 pixels from the
                // left edge. The coloured part is drawn after the full track so that it lies on
                // top.
                const float knobX = item.rect.x + item.fraction * item.rect.w;
                list.AddRectFilled(ImVec2(min.x, midY - trackHalf), ImVec2(knobX, midY + trackHalf),
                                   toImColor(item.color), trackHalf);
                if (!item.interactable) break;  // a progress bar has no knob
                const bool lit = state.hovered == i || state.pressed == i;
                list.AddCircleFilled(ImVec2(knobX, midY), item.rect.h * 0.4f,
                                     lit ? IM_COL32(255, 255, 255, 255) : IM_COL32(225, 225, 230, 255));
                break;
            }
        }
    }
}

}  // namespace br::app::window
