/*
 * Compares positions between physics steps: 0.2 m in 0.02 s is 10 m/s, about 22.37 mph.
 */
#include "camera_input/car_motor.h"

#include "platform/runtime.h"

namespace br {

void CarMotor::FixedUpdate() {
    const Vec3 now = transform().position();
    if (placed_) velocity = (now - last_).length() / runtime().time().fixedDeltaTime() * kMilesPerHourPerMetrePerSecond;
    last_ = now;
    placed_ = true;
}

}  // namespace br
