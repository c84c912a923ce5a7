#include "backends/bullet_physics/vehicle_raycaster.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace br {
namespace {

// Skips the chassis and anything without a contact response (trigger volumes), so the closest hit is
// the ground under the wheel.
struct SolidGroundCallback final : btCollisionWorld::ClosestRayResultCallback {
    SolidGroundCallback(const btVector3& from, const btVector3& to, const btCollisionObject& self)
        : ClosestRayResultCallback(from, to), self_(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != &self_ && object->hasContactResponse();
    }

    const btCollisionObject& self_;
};

}  // namespace

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    SolidGroundCallback callback(from, to, chassis_);
    callback.m_collisionFilterGroup = group_;
    callback.m_collisionFilterMask = mask_;
    // Bullet's default ray against a convex shape errs by centimetres on a long road slab, and the
    // wheels would chatter on flat ground.
    callback.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    world_.rayTest(from, to, callback);
    if (!callback.hasHit()) return nullptr;
    const btRigidBody* body = btRigidBody::upcast(callback.m_collisionObject);
    if (!body) return nullptr;
    result.m_hitPointInWorld = callback.m_hitPointWorld;
    result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
    result.m_distFraction = callback.m_closestHitFraction;
    return const_cast<btRigidBody*>(body);
}

}  // namespace br
