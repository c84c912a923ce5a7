#include "frontend/ui_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace br::app::window {

namespace {

ImU32 toImColor(Color c) {
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

Color shaded(Color c, float factor) {
    return {std::min(1.0f, c.r * factor), std::min(1.0f, c.g * factor), std::min(1.0f, c.b * factor), c.a};
}

// A dark shadow down and right of every glyph, so captions read over a bright sky and a dark road
// alike. One offset copy, not a rim of several: on a CPU rasteriser each copy is a full pass of
// blended glyph quads, and a five-copy rim made the UI the dearest pass after the 3D view.
void outlinedText(ImDrawList& list, ImFont* font, float pixels, ImVec2 at, ImU32 color, const char* first,
                  const char* last) {
    const float drop = std::max(1.0f, pixels / 16);
    const ImU32 dark = IM_COL32(0, 0, 0, static_cast<int>(((color >> IM_COL32_A_SHIFT) & 0xFF) * 0.75f));
    list.AddText(font, pixels, ImVec2(at.x + drop, at.y + drop), dark, first, last);
    list.AddText(font, pixels, at, color, first, last);
}

// Each line centred in the rectangle, the block centred vertically.
void centredText(ImDrawList& list, ImFont* font, float pixels, const ScreenRect& r, ImU32 color,
                 std::string_view text) {
    if (pixels <= 0) return;
    const float lineHeight = pixels;
    const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
    float y = r.y + (r.h - lineHeight * static_cast<float>(lines)) / 2;
    size_t begin = 0;
    while (begin <= text.size()) {
        size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        const char* first = text.data() + begin;
        const char* last = text.data() + end;
        const ImVec2 size = font->CalcTextSizeA(pixels, 1e9f, 0, first, last);
        outlinedText(list, font, pixels, ImVec2(r.x + (r.w - size.x) / 2, y), color, first, last);
        y += lineHeight;
        begin = end + 1;
    }
}

// The shadow a plate casts down and right by `drop` (a pixel to the right), under the plate. An
// opaque plate hides all of it but a strip along its bottom and one down its right side: those two
// are drawn alone, meeting on a whole pixel row so their soft edges add up to the one shadow's, and
// a software rasteriser blends each button's pixels once fewer. A translucent plate shows it whole.
void paintPlateShadow(ImDrawList& list, ImVec2 min, ImVec2 max, float drop, float rounding, float alpha) {
    const ImU32 colour = IM_COL32(0, 0, 0, static_cast<int>(90 * alpha));
    const ImVec2 from(min.x + 1, min.y + drop), to(max.x + 1, max.y + drop);
    // The seam lies under the plate's opaque part, clear of its rounded corners and soft edges.
    const float seam = std::floor(max.y - rounding - 2);
    const float side = std::floor(max.x - rounding - 2);
    const bool split = alpha >= 1 && seam - from.y > rounding + 2 && side - min.x > rounding + 2;
    if (!split) {
        list.AddRectFilled(from, to, colour, rounding);
        return;
    }
    list.AddRectFilled(ImVec2(from.x, seam), to, colour, rounding, ImDrawFlags_RoundCornersBottom);
    list.AddRectFilled(ImVec2(side, from.y), ImVec2(to.x, seam), colour, rounding, ImDrawFlags_RoundCornersTopRight);
}

// A button's plate: its colour across the face, a shadow below it that a press closes, a darker
// lip along the bottom and a faint light rim, so every panel's buttons read as one family and as
// something to press. The face keeps the button's own colour, whatever the style around it.
void paintPlate(ImDrawList& list, ImVec2 min, ImVec2 max, Color c, bool pressed) {
    const float h = max.y - min.y;
    const float rounding = std::min(h, max.x - min.x) * 0.15f;
    const float drop = pressed ? 0 : std::max(2.0f, h * 0.06f);
    if (drop > 0) paintPlateShadow(list, min, max, drop, rounding, c.a);
    list.AddRectFilled(min, max, toImColor(c), rounding);
    const float lip = std::max(2.0f, h * 0.12f);
    list.AddRectFilled(ImVec2(min.x, max.y - lip), max, toImColor(shaded(c, 0.7f)), rounding,
                       ImDrawFlags_RoundCornersBottom);
    list.AddRect(min, max, IM_COL32(255, 255, 255, static_cast<int>(80 * c.a)), rounding, 0, std::max(1.0f, h / 45));
}

// The HUD's icons, drawn from circles and bars so they stay sharp at any size.
void paintIcon(ImDrawList& list, const ScreenRect& r, Color c, engine::IconShape shape) {
    const ImVec2 centre(r.x + r.w / 2, r.y + r.h / 2);
    const float radius = std::min(r.w, r.h) / 2;
    const ImU32 colour = toImColor(c), deep = toImColor(shaded(c, 0.65f));
    const ImU32 rim = IM_COL32(0, 0, 0, static_cast<int>(150 * c.a));
    switch (shape) {
        case engine::IconShape::Coin:
            list.AddCircleFilled(centre, radius, rim);
            list.AddCircleFilled(centre, radius * 0.9f, deep);
            list.AddCircleFilled(centre, radius * 0.7f, colour);
            list.AddRectFilled(ImVec2(centre.x - radius * 0.12f, centre.y - radius * 0.4f),
                               ImVec2(centre.x + radius * 0.12f, centre.y + radius * 0.4f), deep);
            break;
        case engine::IconShape::Gate: {
            // Two posts under a bar, as the checkpoint gates stand on the road.
            const float post = radius * 0.28f, top = r.y + r.h * 0.12f, bottom = r.y + r.h * 0.92f;
            const float left = r.x + r.w * 0.1f, right = r.x + r.w * 0.9f;
            list.AddRectFilled(ImVec2(left - 1, top - 1), ImVec2(right + 1, top + post + 1), rim);
            list.AddRectFilled(ImVec2(left - 1, top), ImVec2(left + post + 1, bottom + 1), rim);
            list.AddRectFilled(ImVec2(right - post - 1, top), ImVec2(right + 1, bottom + 1), rim);
            list.AddRectFilled(ImVec2(left, top), ImVec2(right, top + post), colour);
            list.AddRectFilled(ImVec2(left, top), ImVec2(left + post, bottom), colour);
            list.AddRectFilled(ImVec2(right - post, top), ImVec2(right, bottom), colour);
            break;
        }
        case engine::IconShape::Clock: {
            list.AddCircleFilled(centre, radius, rim);
            list.AddCircleFilled(centre, radius * 0.88f, colour);
            list.AddCircleFilled(centre, radius * 0.68f, IM_COL32(20, 24, 32, static_cast<int>(230 * c.a)));
            const float hand = std::max(1.5f, radius * 0.14f);
            list.AddLine(centre, ImVec2(centre.x, centre.y - radius * 0.55f), colour, hand);
            list.AddLine(centre, ImVec2(centre.x + radius * 0.4f, centre.y), colour, hand);
            break;
        }
    }
}

}  // namespace

void paintButton(ImDrawList& list, ImFont* font, float textPixels, const ScreenRect& rect, Color face,
                 std::string_view caption, ButtonLook look) {
    Color c = face;
    if (!look.enabled)
        c = {c.r * 0.5f + 0.25f, c.g * 0.5f + 0.25f, c.b * 0.5f + 0.25f, c.a * 0.6f};
    else if (look.pressed)
        c = shaded(c, 0.75f);
    else if (look.hovered)
        c = shaded(c, 1.2f);
    const bool sunk = look.enabled && look.pressed;
    paintPlate(list, ImVec2(rect.x, rect.y), ImVec2(rect.x + rect.w, rect.y + rect.h), c, sunk);
    if (!caption.empty()) centredText(list, font, textPixels, rect, IM_COL32_WHITE, caption);
}

void paintCaption(ImDrawList& list, ImFont* font, float pixels, const ScreenRect& rect, Color color,
                  std::string_view text) {
    centredText(list, font, pixels, rect, toImColor(color), text);
}

void paintFocusOutline(ImDrawList& list, const ScreenRect& r, float scale) {
    const float s = std::max(2.0f, 3 * scale);
    list.AddRect(ImVec2(r.x - s, r.y - s), ImVec2(r.x + r.w + s, r.y + r.h + s), IM_COL32(255, 220, 60, 255), 4 * s, 0,
                 s);
}

void paintUi(const UiFrame& frame, ImDrawList& list, ImFont* font, const PaintState& state) {
    for (int i = 0; i < static_cast<int>(frame.items.size()); ++i) {
        const UiItem& item = frame.items[i];
        const ImVec2 min(item.rect.x, item.rect.y);
        const ImVec2 max(item.rect.x + item.rect.w, item.rect.y + item.rect.h);
        switch (item.kind) {
            case UiItem::Kind::Fill: list.AddRectFilled(min, max, toImColor(item.color)); break;
            case UiItem::Kind::Icon: paintIcon(list, item.rect, item.color, item.icon); break;
            case UiItem::Kind::Text:
                centredText(list, font, item.fontPixels, item.rect, toImColor(item.color), item.text);
                break;
            case UiItem::Kind::Button:
                paintButton(list, font, item.fontPixels, item.rect, item.color, item.text,
                            {state.hovered == i, state.pressed == i, item.interactable});
                break;
            case UiItem::Kind::Slider: {
                const float midY = item.rect.y + item.rect.h / 2;
                const float trackHalf = std::max(2.0f, item.rect.h * 0.12f);
                list.AddRectFilled(ImVec2(min.x, midY - trackHalf), ImVec2(max.x, midY + trackHalf),
                                   IM_COL32(60, 60, 70, 220), trackHalf);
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
