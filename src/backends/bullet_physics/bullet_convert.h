// Between the world's plain types and Bullet's (a single-precision build: btScalar is float).
#pragma once

#include <LinearMath/btTransform.h>

#include "backends/bullet_physics/physics_types.h"

static_assert(sizeof(btScalar) == sizeof(float), "Bullet must be the single-precision build");

namespace br {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBt(const Pose& p) { return btTransform(toBt(p.rotation), toBt(p.position)); }

inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline Pose fromBt(const btTransform& t) { return {fromBt(t.getOrigin()), fromBt(t.getRotation())}; }

}  // namespace br
