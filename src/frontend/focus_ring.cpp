#include "frontend/focus_ring.h"

#include <algorithm>

#include "engine/ui_roles.h"

namespace br::app::window {

// The controls a player can reach now: shown, interactable and not covered.
std::vector<int> FocusRing::reachable() const {
    const UiFrame& ui = shown_.ui;
    std::vector<int> out;
    for (const PointerTarget& t : ui.targets) {
        if (!t.target || !ui.items[*t.target].interactable) continue;
        const ScreenRect& r = ui.items[*t.target].rect;
        if (targetAt(ui.targets, r.x + r.w / 2, r.y + r.h / 2) == t.target) out.push_back(*t.target);
    }
    return out;
}

FocusRing::Candidates FocusRing::candidates() const {
    Candidates c{reachable(), {}, std::nullopt};
    const auto focused = itemOf(shown_.ui, focus_);
    for (int i = 0; i < static_cast<int>(c.items.size()); ++i) {
        c.rects.push_back(shown_.ui.items[c.items[i]].rect);
        if (focused == c.items[i]) c.current = i;
    }
    return c;
}

void FocusRing::focusItem(int item) {
    focus_ = {};
    focus_.button = shown_.ui.items[item].button;
    focus_.slider = shown_.ui.items[item].slider;
}

void FocusRing::move(FocusMove move) {
    const auto [items, rects, current] = candidates();
    // A focused slider takes left and right as its value, a tenth of its range a press.
    if (current && focus_.slider && (move == FocusMove::Left || move == FocusMove::Right) && outlined_) {
        const float step = move == FocusMove::Right ? 0.1f : -0.1f;
        world_.queuePointerEvent([slider = focus_.slider, step] {
            if (auto* s = slider.get()) {
                s->setValue(std::clamp(s->value() + step * (s->maxValue - s->minValue), s->minValue, s->maxValue));
                s->endDrag();
            }
        });
        return;
    }
    // The first press shows where the focus is before moving it.
    const auto next = nextFocus(rects, (outlined_ && current) ? current : std::nullopt, move);
    outlined_ = true;
    if (next) focusItem(items[*next]);
}

void FocusRing::tab(bool forward) {
    auto [items, rects, current] = candidates();
    if (!outlined_) current.reset();  // a focus not yet shown starts at the first control (the last, going back)
    outlined_ = true;
    if (const auto next = nextInReadingOrder(rects, current, forward)) focusItem(items[*next]);
}

void FocusRing::pressFocused() {
    if (!outlined_ || !focus_.button) return;
    if (!itemOf(shown_.ui, focus_)) return;
    pressButton(focus_.button);
}

void FocusRing::pressBack() {
    for (int i : reachable()) {
        const UiItem& item = shown_.ui.items[i];
        if (item.button && item.text == "Back") return pressButton(item.button);
    }
}

void FocusRing::pressButton(Ref<engine::ButtonWidget> button) {
    if (guard_ && guard_(button)) return;
    world_.queuePointerEvent([button] {
        if (auto* b = button.get()) {
            b->pointerDown();
            b->pointerUp();
            b->click();
        }
    });
}

void FocusRing::followPanels() {
    std::vector<SlotId> open;
    engine::DefaultButton* opened = nullptr;
    for (engine::DefaultButton* panel : world_.componentsOnActiveObjects<engine::DefaultButton>()) {
        const SlotId id = Ref<engine::DefaultButton>(panel).id();
        open.push_back(id);
        // The last one opened in scene order, which is drawn on top of the others.
        if (std::find(openPanels_.begin(), openPanels_.end(), id) == openPanels_.end()) opened = panel;
    }
    openPanels_ = std::move(open);
    if (opened) waiting_ = Ref<engine::DefaultButton>(opened);
    // A default button not reachable yet (something drawn over it for a moment) takes the focus
    // once it is, unless its panel closes first.
    const engine::DefaultButton* panel = waiting_.get();
    if (!panel || !panel->gameObject().activeInHierarchy()) {
        waiting_.reset();
        return;
    }
    const Button* wanted = panel->button.get();
    if (!wanted) {
        waiting_.reset();
        return;
    }
    for (int i : reachable())
        if (shown_.ui.items[i].button.get() == wanted) {
            focusItem(i);
            outlined_ = true;
            waiting_.reset();
            return;
        }
}

std::optional<ScreenRect> FocusRing::outline() const {
    if (!outlined_) return std::nullopt;
    const auto i = itemOf(shown_.ui, focus_);
    if (!i) return std::nullopt;
    return shown_.ui.items[*i].rect;
}

}  // namespace br::app::window
