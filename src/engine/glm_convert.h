// Between the platform's plain types and glm's, for the runtime's own maths: the platform's headers
// stay free of any outside library, so the conversion happens here, at the edge of each use.
#pragma once

#include <glm/vec3.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/types.h"

namespace br::engine {

inline glm::vec3 toGlm(Vec3 v) { return {v.x, v.y, v.z}; }
// glm's quaternion constructor takes w first.
inline glm::quat toGlm(Quat q) { return {q.w, q.x, q.y, q.z}; }

inline Vec3 fromGlm(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline Quat fromGlm(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace br::engine
