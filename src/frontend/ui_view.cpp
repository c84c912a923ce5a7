/*
 * Turns the active canvases of a world into one flat list of draw items and a parallel list of
 * pointer targets. collectUi picks and sorts the canvases, then one Collector walks each object
 * tree depth first, appending to the same frame, so a later item is drawn over an earlier one.
 * Pointer targets refer to items by index, so items must not be removed or reordered once
 * collected.
 */
#include "frontend/ui_view.h"

#include <algorithm>

#include "engine/builtin_components.h"
#include "engine/ui_roles.h"

namespace br::app::window {

namespace {

// Two sizes are kept on purpose: width and height are the whole window and serve only full-screen
// pictures, while area is where everything else is laid out and from which text is scaled.
struct Collector {
    float width, height;
    ScreenRect area;
    bool touchControls;
    UiFrame frame;

    // Call it right after pushing the item it belongs to: the index stored is that of the last
    // item in the frame. Without takesClicks the target is empty, so it stops the pointer and
    // leads to no widget.
    void addTarget(ScreenRect rect, bool takesClicks) {
        if (takesClicks)
            frame.targets.push_back({rect, static_cast<int>(frame.items.size() - 1)});
        else
            frame.targets.push_back({rect, std::nullopt});
    }

    // A button draws its own caption unless an active Text on it or its children does.
    static bool hasShownText(const engine::SceneObject& o) {
        // An enabled label counts even when its text is empty, so such a button shows no caption
        // at all. Only the object and its direct children are searched, not deeper descendants.
        if (auto* t = o.GetComponent<engine::TextLabel>(); t && t->enabled()) return true;
        for (const auto& child : o.children())
            if (child->activeSelf())
                if (auto* t = child->GetComponent<engine::TextLabel>(); t && t->enabled()) return true;
        return false;
    }

    void addComponents(const engine::SceneObject& o) {
        // Per object: pictures first, then the controls, then text on top of them.
        for (const auto& c : o.components())
            if (auto* image = dynamic_cast<engine::ImageWidget*>(c.get()); image && image->enabled()) {
                // The kind stays at its default, Fill. An item with alpha 0 is still pushed; it
                // only gets no pointer target.
                UiItem item;
                item.rect = image->fullScreen ? fullWindow(width, height) : layoutRect(image->rect, area);
                item.color = image->color();
                frame.items.push_back(item);
                // A visible picture hides what is under it from the pointer; an invisible one does not.
                if (item.color.a > 0) addTarget(item.rect, false);
            }
        for (const auto& c : o.components())
            if (auto* icon = dynamic_cast<engine::UiIcon*>(c.get()); icon && icon->enabled()) {
                // Icons get no pointer target, so a click on one falls through to whatever target
                // lies beneath it.
                UiItem item;
                item.kind = UiItem::Kind::Icon;
                item.rect = layoutRect(icon->rect, area);
                item.color = icon->color;
                item.icon = icon->shape();
                frame.items.push_back(item);
            }
        for (const auto& c : o.components()) {
            if (auto* b = dynamic_cast<engine::ButtonWidget*>(c.get()); b && b->enabled()) {
                UiItem item;
                item.kind = UiItem::Kind::Button;
                item.rect = layoutRect(b->rect, area);
                item.color = b->color;
                item.interactable = b->interactable();
                if (!hasShownText(o)) item.text = b->label;
                // The caption height is 24 reference pixels: in an area of 1920x1080 the scale is
                // 1.5 and the text is 36 pixels high.
                item.fontPixels = 24 * uiScale(area.w, area.h);
                item.button = Ref<engine::ButtonWidget>(b);
                frame.items.push_back(item);
                // A button that is not interactable still gets a target with its index, unlike a
                // slider, so code that handles the press has to look at the item's interactable
                // flag.
                addTarget(item.rect, true);
            } else if (auto* s = dynamic_cast<engine::SliderWidget*>(c.get()); s && s->enabled()) {
                UiItem item;
                item.kind = UiItem::Kind::Slider;
                item.rect = layoutRect(s->rect, area);
                const float span = s->maxValue - s->minValue;
                // With a range of 0 to 200 a value of 50 gives 0.25. An empty or reversed range
                // gives 0, which also avoids dividing by zero.
                item.fraction = span > 0 ? std::clamp((s->value() - s->minValue) / span, 0.0f, 1.0f) : 0.0f;
                item.color = s->color;
                item.interactable = s->interactable();
                item.slider = Ref<engine::SliderWidget>(s);
                frame.items.push_back(item);
                // A progress bar takes no drag, but still hides what lies under it.
                addTarget(item.rect, item.interactable);
            }
        }
        for (const auto& c : o.components())
            if (auto* t = dynamic_cast<engine::TextLabel*>(c.get()); t && t->enabled() && !t->text().empty()) {
                UiItem item;
                item.kind = UiItem::Kind::Text;
                item.rect = layoutRect(t->rect, area);
                item.color = t->color();
                item.text = t->text();
                item.fontPixels = t->fontSize * uiScale(area.w, area.h);
                frame.items.push_back(item);
            }
    }

    // Parents are added before their children, so children lie on top. Each early return drops the
    // whole subtree, not just the object. The nested canvas test ignores whether that canvas is
    // enabled: a disabled one is skipped here and by collectUi too, so nothing beneath it shows.
    void addSubtree(const engine::SceneObject& o, bool isCanvasRoot) {
        if (!o.activeSelf()) return;
        // A nested canvas is drawn on its own, in its own sort order.
        if (!isCanvasRoot && o.GetComponent<engine::Canvas>()) return;
        // Hidden from sight and from the pointer only: the object stays active.
        if (!touchControls && o.GetComponent<engine::TouchControls>()) return;
        addComponents(o);
        for (const auto& child : o.children()) addSubtree(*child, false);
    }
};

}  // namespace

UiFrame collectUi(const engine::World& world, float windowWidth, float windowHeight) {
    return collectUi(world, windowWidth, windowHeight, UiShowing{fullWindow(windowWidth, windowHeight)});
}

UiFrame collectUi(const engine::World& world, float windowWidth, float windowHeight, const UiShowing& showing) {
    // Active objects whose (first) canvas is enabled, in scene order.
    std::vector<const engine::SceneObject*> canvases;
    for (auto* c : world.componentsOnActiveObjects<engine::Canvas>()) {
        const auto& o = static_cast<const engine::SceneObject&>(c->gameObject());
        // An object with two canvases is met twice in this loop; comparing with its first one
        // lists it once, so its widgets are not collected twice.
        if (o.GetComponent<engine::Canvas>() == c && c->enabled()) canvases.push_back(&o);
    }
    // The sort has to be stable to keep scene order among equals: canvases A, B, C with orders 1,
    // 0, 1 come out as B, A, C.
    std::stable_sort(canvases.begin(), canvases.end(), [](const auto* a, const auto* b) {
        return a->template GetComponent<engine::Canvas>()->sortOrder <
               b->template GetComponent<engine::Canvas>()->sortOrder;
    });
    Collector collector{windowWidth, windowHeight, showing.area, showing.touchControls, {}};
    for (const auto* canvas : canvases) collector.addSubtree(*canvas, true);
    // A member of a local is not moved implicitly on return; without the move the whole frame
    // would be copied.
    return std::move(collector.frame);
}

}  // namespace br::app::window
