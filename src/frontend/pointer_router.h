// The mouse's left button on what the player saw: the ads over the game take their clicks first;
// else a button pressed is held from the press until the button comes up, wherever the pointer is
// then, and clicked only when it comes up over that button; a slider pressed follows the pointer
// across its track until it comes up. Everything reaches the game as queued pointer events.
#pragma once

#include <optional>

#include "backends/sim_ads/sim_ad_client.h"
#include "engine/world.h"
#include "frontend/press_guard.h"
#include "frontend/shown_frame.h"
#include "frontend/ui_painter.h"

namespace br::app::window {

class PointerRouter {
public:
    PointerRouter(engine::World& world, sim_ads::SimAdClient& ads, const ShownFrame& shown)
        : world_(world), ads_(ads), shown_(shown) {}

    // Window pixels from the top-left corner.
    void down(int x, int y);
    void up(int x, int y);
    void moved(float x, float y);
    // Lets go of what the mouse holds, clicking nothing.
    void letGo() {
        if (held_.any()) up(-1, -1);
    }

    // Sees each click before the button does.
    void setGuard(PressGuard guard) { guard_ = std::move(guard); }

    // The element held and the one under the pointer, for drawing them so.
    PaintState paintState() const;
    const ElementHandle& held() const { return held_; }

private:
    void dragSlider(float x);

    engine::World& world_;
    sim_ads::SimAdClient& ads_;
    const ShownFrame& shown_;
    ElementHandle held_;
    PressGuard guard_;
    float x_ = -1, y_ = -1;
};

}  // namespace br::app::window
