// Turns the drawing of its object's mesh about the object's local up axis, as a coin waiting on the
// road turns. Only the picture turns: the object's pose, and so its trigger and everything the
// physics and the game read, stays where the scene put it, and a spin costs no step of its own.
#pragma once

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/describe.h"
#include "platform/scene.h"
#include "platform/types.h"

namespace br::engine {

class Spin final : public Component {
public:
    BR_COMPONENT_TYPE("Spin")
    void describe(Describer& d) override { d.field("degreesPerSecond", degreesPerSecond); }

    float degreesPerSecond = 120;  // about the object's own up axis

    // The turn drawn at `seconds` of game time for an object standing at `where`. Each place starts
    // at an angle of its own, so a row of coins does not turn as one plate.
    Quat turnAt(float seconds, Vec3 where) const {
        const double phase =
            std::fmod(static_cast<double>(where.x) * 37.0 + static_cast<double>(where.z) * 11.0, 360.0);
        const double degrees = std::fmod(static_cast<double>(degreesPerSecond) * seconds + phase, 360.0);
        const double half = degrees * glm::pi<double>() / 360.0;
        return {0, static_cast<float>(std::sin(half)), 0, static_cast<float>(std::cos(half))};
    }
};

}  // namespace br::engine
