// The keyboard's and the pad's focus among the controls on screen. Tab and Shift+Tab walk every
// reachable control (shown, interactable and not covered) in reading order and wrap round; the
// D-pad moves to the nearest one its way, and steps a focused slider; Enter or A presses the
// focused button, B a shown "Back". The focus is outlined only once the keys or the pad are used,
// and the first use shows where it is before moving it; a mouse click hides it again. A panel that
// opens (one with a DefaultButton in the scene) takes the focus to its default button, outlined, so
// Enter or A answers it at once; Tab goes on from there in reading order.
#pragma once

#include <optional>
#include <vector>

#include "engine/ui_roles.h"
#include "engine/world.h"
#include "frontend/gamepad_state.h"
#include "frontend/press_guard.h"
#include "frontend/shown_frame.h"

namespace br::app::window {

class FocusRing {
public:
    FocusRing(engine::World& world, const ShownFrame& shown) : world_(world), shown_(shown) {}

    void tab(bool forward);
    void move(FocusMove move);
    void pressFocused();
    void pressBack();
    // The mouse was used: the outline goes until the keys or the pad are used again.
    void hide() { outlined_ = false; }
    // Sees each press before the button does.
    void setGuard(PressGuard guard) { guard_ = std::move(guard); }
    // Once the frame the player sees is laid out: a panel shown since the last call takes the focus.
    void followPanels();

    // Where the outline goes, when it is shown and its control is on screen.
    std::optional<ScreenRect> outline() const;

private:
    struct Candidates {
        std::vector<int> items;  // indices into the frame's items
        std::vector<ScreenRect> rects;
        std::optional<int> current;  // index into `items`
    };
    std::vector<int> reachable() const;
    Candidates candidates() const;
    void focusItem(int item);
    void pressButton(Ref<engine::ButtonWidget> button);

    engine::World& world_;
    const ShownFrame& shown_;
    ElementHandle focus_;
    PressGuard guard_;
    bool outlined_ = false;
    std::vector<SlotId> openPanels_;      // the DefaultButton components on active objects last time
    Ref<engine::DefaultButton> waiting_;  // opened, its button not yet reachable
};

}  // namespace br::app::window
