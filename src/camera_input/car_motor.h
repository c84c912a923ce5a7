// A vehicle's speed in miles per hour, measured every physics step as the distance its object
// moved since the step before over the step's time. The first step after enabling only takes its
// place, so a vehicle put somewhere new is not read as having flown there.
#pragma once

#include "platform/scene.h"

namespace br {

class CarMotor final : public Component {
public:
    BR_COMPONENT_TYPE("CarMotor")

    static constexpr float kMilesPerHourPerMetrePerSecond = 2.236936f;

    float velocity = 0;

    void OnEnable() override { placed_ = false; }
    void FixedUpdate() override;
    void describe(Describer& d) override { d.field("velocity", velocity); }

private:
    bool placed_ = false;
    Vec3 last_;
};

}  // namespace br
