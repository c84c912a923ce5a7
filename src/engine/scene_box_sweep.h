// The sphere sweep of a runtime with no physics engine plugged in (tests, tools): the scene's own
// box colliders, as they stand now, answer it with the same rules as an engine's
// (PhysicsStep::sweepSphere).
#pragma once

#include <optional>

#include "platform/physics_step.h"

namespace br::engine {

class World;

std::optional<float> sweepSphereThroughSceneBoxes(const World& world, const SphereSweep& sweep);

}  // namespace br::engine
