// What the game adds to a held driving button: after the button has been marked pressed or
// released, a haptic pulse and the chosen vehicle's first child (its "a control is held" effect)
// switched on or off, as the driving-controls manager's flag says.
#pragma once

#include "platform/scene.h"
#include "platform/ui.h"

namespace br {

class DrivingControlsManager;

class DrivingButton final : public Component, public PointerListener {
public:
    BR_COMPONENT_TYPE("DrivingButton")

    void OnPointerDown() override;
    void OnPointerUp() override;

private:
    DrivingControlsManager* manager();
    // Pulses and shows or hides child 0 of the chosen vehicle.
    void feedback(bool shown);
};

}  // namespace br
