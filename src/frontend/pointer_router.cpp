/*
 * Turns the mouse's presses, moves and releases into events queued on the world, finding their
 * target in the last drawn frame. down() fills held_, moved() drags by it and up() empties it.
 * Queued events carry a handle, not a pointer, and look the element up when they run, so one that
 * has gone by then is skipped.
 */
#include "frontend/pointer_router.h"

#include <algorithm>

#include "frontend/ad_hit.h"

namespace br::app::window {

void PointerRouter::down(int x, int y) {
    held_ = {};
    // A press the ads take leaves held_ empty, so the release that follows clicks nothing.
    if (clickAds(shown_.ads, ads_, static_cast<float>(x), static_cast<float>(y))) return;
    const auto i = targetAt(shown_.ui.targets, static_cast<float>(x), static_cast<float>(y));
    if (!i) return;
    const UiItem& item = shown_.ui.items[*i];
    if (item.kind == UiItem::Kind::Button && item.interactable) {
        held_.button = item.button;
        // Held from here until the pointer comes up, wherever it is then.
        world_.queuePointerEvent([button = held_.button] {
            if (auto* b = button.get()) b->pointerDown();
        });
    }
    if (item.kind == UiItem::Kind::Slider && item.interactable) {
        held_.slider = item.slider;
        dragSlider(static_cast<float>(x));
    }
}

void PointerRouter::up(int x, int y) {
    // Let go first: the guard may pause play, which lets go of whatever the mouse still holds.
    const ElementHandle held = held_;
    held_ = {};
    if (held.slider)
        world_.queuePointerEvent([slider = held.slider] {
            if (auto* s = slider.get()) s->endDrag();
        });
    if (held.button)
        world_.queuePointerEvent([button = held.button] {
            if (auto* b = button.get()) b->pointerUp();
        });
    const auto i = targetAt(shown_.ui.targets, static_cast<float>(x), static_cast<float>(y));
    // The guard is asked last, once a click is otherwise due. When it takes the press, pointerUp
    // is still queued above and only the click is withheld.
    if (held.button && i && shown_.ui.items[*i].button == held.button && !(guard_ && guard_(held.button))) {
        world_.queuePointerEvent([button = held.button] {
            if (auto* b = button.get()) b->click();
        });
    }
}

void PointerRouter::moved(float x, float y) {
    x_ = x;
    y_ = y;
    if (held_.slider) dragSlider(x_);
}

void PointerRouter::dragSlider(float x) {
    const auto i = itemOf(shown_.ui, held_);
    if (!i) return;
    const ScreenRect r = shown_.ui.items[*i].rect;
    // On a track 200 wide starting at x = 100, a pointer at 150 gives 0.25, which sets a 0 to 10
    // slider to 2.5. Beyond either end the value stays at that end, and a track without width
    // gives the minimum.
    const float fraction = r.w > 0 ? std::clamp((x - r.x) / r.w, 0.0f, 1.0f) : 0.0f;
    world_.queuePointerEvent([slider = held_.slider, fraction] {
        if (auto* s = slider.get()) s->setValue(s->minValue + fraction * (s->maxValue - s->minValue));
    });
}

PaintState PointerRouter::paintState() const {
    PaintState state;
    state.pressed = itemOf(shown_.ui, held_);
    state.hovered = targetAt(shown_.ui.targets, x_, y_);
    return state;
}

}  // namespace br::app::window
