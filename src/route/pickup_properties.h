// A pick-up point: where the vehicle is placed while passengers board, the passengers waiting
// there in boarding order, and the marker hidden once boarding starts.
#pragma once

#include <vector>

#include "platform/animation.h"
#include "platform/scene.h"

namespace br {

class PickupProperties final : public Component {
public:
    BR_COMPONENT_TYPE("PickupProperties")

    ObjectRef newPos;  // boarding pose of the vehicle
    std::vector<Ref<Animator>> busPassangers;
    ObjectRef pickupPoint;

    void describe(Describer& d) override {
        d.field("newPos", newPos);
        d.field("busPassangers", busPassangers);
        d.field("pickupPoint", pickupPoint);
    }
};

}  // namespace br
