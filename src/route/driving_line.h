// The line a driver takes through a level: the waypoints are the children of the object holding
// this, driven in their order. A level designer moves, adds or removes a waypoint as one small
// object with a position, and a problem with one is reported by that object's path. The autopilot
// drives along it, and play reads it to put the bus back on the road and to see a missed
// checkpoint (BackOnTheRoad).
#pragma once

#include <vector>

#include "platform/scene.h"

namespace br {

class DrivingLine final : public Component {
public:
    BR_COMPONENT_TYPE("DrivingLine")

    // Top speed on the straight, km/h; the driver slows below it for turns and stops.
    float cruiseSpeed = 45;

    void describe(Describer& d) override { d.field("cruiseSpeed", cruiseSpeed); }

    // The waypoints in driving order.
    std::vector<GameObject*> waypoints() const {
        std::vector<GameObject*> points;
        const GameObject& line = gameObject();
        for (int i = 0; i < line.childCount(); ++i) points.push_back(line.child(i));
        return points;
    }
};

}  // namespace br
