/*
 * Finds the ground under a wheel by walking the world's broadphase along a ray and keeping the
 * nearest hit. castRay makes a callback for the one cast, the broadphase calls process with its
 * candidates, and process passes the shapes of those that survive the filter to test. The exact
 * box test and Bullet's own test write to the same closest-hit record, so they compete on one
 * fraction. setFilter must come before the first cast: group and mask start at 0, which matches no
 * object.
 */
#include "backends/bullet_physics/vehicle_raycaster.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "backends/bullet_physics/box_ray.h"

namespace br {
namespace {

// Walks the broadphase along the ray and keeps the closest solid hit. The chassis and anything without
// a contact response (trigger volumes) are skipped, so the hit is the ground under the wheel. Boxes,
// alone or in compounds, are tested exactly; any other shape goes to Bullet's own ray test.
class WheelRay final : public btBroadphaseRayCallback {
public:
    // The broadphase reads the inverse direction, the signs and m_lambda_max for its bounding-box
    // tests, so they must be filled in here. The two ends must differ, or there is no direction to
    // normalise.
    WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject& self, int group, int mask)
        : from_(from), to_(to), self_(self), closest_(from, to) {
        closest_.m_collisionFilterGroup = group;
        closest_.m_collisionFilterMask = mask;
        closest_.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        btVector3 direction = to - from;
        direction.normalize();
        for (int i = 0; i < 3; ++i) {
            // A ray straight down, (0, -1, 0), gets inverses of BT_LARGE_FLOAT, -1 and
            // BT_LARGE_FLOAT, and signs 0, 1, 0.
            m_rayDirectionInverse[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // With a unit direction this is the ray's length, not a fraction: from y = 2 to y = -1 it
        // is 3.
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // A fraction of 0 is a hit at the ray's very start, which no other can beat.
        if (closest_.m_closestHitFraction == 0) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == &self_ || !object->hasContactResponse()) return true;
        if (!closest_.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
        test(*object, *object->getCollisionShape(), object->getWorldTransform());
        return true;
    }

    const btCollisionWorld::ClosestRayResultCallback& closest() const { return closest_; }

private:
    void test(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& transform) {
        if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const auto& box = static_cast<const btBoxShape&>(shape);
            // In the box's own frame the box is axis-aligned about the origin. The fraction along
            // the ray is the same in both frames, so only the normal has to be turned back. For a
            // ray from y = 2 to y = -2, a fraction of 0.25 puts the hit at y = 1.
            const btTransform toLocal = transform.inverse();
            BoxRayHit hit;
            if (rayBox(toLocal * from_, toLocal * to_, box.getHalfExtentsWithMargin(), hit) &&
                hit.fraction < closest_.m_closestHitFraction) {
                closest_.m_closestHitFraction = hit.fraction;
                closest_.m_collisionObject = &object;
                closest_.m_hitNormalWorld = transform.getBasis() * hit.normal;
                closest_.m_hitPointWorld = from_.lerp(to_, hit.fraction);
            }
        } else if (shape.isCompound()) {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            // Composing the transforms brings each part, nested ones included, into world space.
            // The object stays the outer one, so a hit names the whole body.
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                test(object, *compound.getChildShape(i), transform * compound.getChildTransform(i));
        } else {
            btTransform fromTransform, toTransform;
            fromTransform.setIdentity();
            fromTransform.setOrigin(from_);
            toTransform.setIdentity();
            toTransform.setOrigin(to_);
            btCollisionWorld::rayTestSingle(fromTransform, toTransform, const_cast<btCollisionObject*>(&object), &shape,
                                            transform, closest_);
        }
    }

    btVector3 from_, to_;
    const btCollisionObject& self_;
    btCollisionWorld::ClosestRayResultCallback closest_;
};

}  // namespace

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    WheelRay ray(from, to, chassis_, group_, mask_);
    world_.getBroadphase()->rayTest(from, to, ray);
    const auto& closest = ray.closest();
    if (!closest.hasHit()) return nullptr;
    const btRigidBody* body = btRigidBody::upcast(closest.m_collisionObject);
    // The vehicle takes the returned pointer as a rigid body, so a nearest hit on another kind of
    // object counts as no ground. On each null return `result` is left untouched.
    if (!body) return nullptr;
    result.m_hitPointInWorld = closest.m_hitPointWorld;
    result.m_hitNormalInWorld = closest.m_hitNormalWorld.normalized();
    result.m_distFraction = closest.m_closestHitFraction;
    return const_cast<btRigidBody*>(body);
}

}  // namespace br
