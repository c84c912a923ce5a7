/*
 * Each physics step shapes the two look axes as one vector and publishes lookX and lookY, which
 * SmoothMouseLook scales and accumulates in its own Update.
 */
#include "camera_input/input_control.h"

#include <cmath>

#include "camera_input/look_math.h"
#include "platform/runtime.h"

namespace br {

// With a smoothed frame time of 1/60 s and the default factors, an input of 0.5 gives 0.25;
// accelerationInputF multiplies and divides, so it cancels out.
float InputControl::AccelerateInput(float input) const {
    const float smooth = runtime().time().smoothDeltaTime();
    return accelerationSpeedSmoothF * smooth * std::fabs(input) * accelerationInputF * (1 / accelerationInputF) *
           input * 60;
}

float InputControl::basicValue(float value) const {
    return accelerationValueBASIC * runtime().time().smoothDeltaTime() * value * 60 * 10;
}

void InputControl::FixedUpdate() {
    const IInput& input = *services().input;
    const float ax = input.axis(lookStringX);
    const float ay = input.axis(lookStringY);
    lookInput = {AccelerateInput(ax), AccelerateInput(ay)};
    // The dead zone measures the curved vector, not the raw stick: a length of 0.25 with a dead
    // zone of 0.2 leaves 0.05 / 0.8 = 0.0625.
    const float len = look::length(lookInput);
    // A dead zone of 1 or more would leave nothing to rescale into (and divide by zero): all of
    // the stick is then dead.
    if (len < deadzone || deadzone >= 1)
        lookInput = {};
    else
        lookInput = look::normalised(lookInput) * ((len - deadzone) / (1 - deadzone));
    if (mobileInput) {
        // The linear term skips the dead zone, so a small push still turns the camera.
        lookX = lookInput.x + basicValue(input.axis(lookStringX));
        lookY = lookInput.y + basicValue(input.axis(lookStringY));
    } else {
        lookX = input.axisRaw(axes::kMouseX) + lookInput.x;
        lookY = input.axisRaw(axes::kMouseY) + lookInput.y;
    }
}

}  // namespace br
