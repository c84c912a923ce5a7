#include "engine/angles.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "engine/glm_convert.h"

namespace br::engine {

// glm::radians multiplies by π/180 rounded once, as the game always has.
float radians(float degrees) { return glm::radians(degrees); }

Quat angleAxis(float radians, Vec3 unitAxis) { return fromGlm(glm::angleAxis(radians, toGlm(unitAxis))); }

// Not glm::radians here: the turns were always degrees·π/360 for the half angle, and glm halves
// the angle itself, so degrees·π/180 (halving is exact) gives the same bits where π/180 rounded
// once would not.
Quat angleAxisDegrees(float degrees, Vec3 unitAxis) { return angleAxis(degrees * glm::pi<float>() / 180.0f, unitAxis); }

float tanHalfDegrees(float degrees) { return std::tan(degrees * glm::pi<float>() / 360.0f); }

}  // namespace br::engine
