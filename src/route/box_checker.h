// A guarded volume: the level fails the first time the vehicle's body (layer 8) leaves it.
#pragma once

#include "platform/scene.h"

namespace br {

class BoxChecker final : public Component {
public:
    BR_COMPONENT_TYPE("BoxChecker")

    static constexpr int kVehicleLayer = 8;
    bool isChecked = false;  // latch: the exit has been reported

    void describe(Describer& d) override { d.field("isChecked", isChecked); }
    void OnTriggerExit(GameObject& other) override;
};

}  // namespace br
