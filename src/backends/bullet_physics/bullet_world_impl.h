// The Bullet objects behind BulletWorld, shared by its parts (bodies and triggers, vehicles).
#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "backends/bullet_physics/bullet_world.h"
#include "backends/bullet_physics/layer_matrix.h"
#include "backends/bullet_physics/overlap_tracker.h"
#include "backends/bullet_physics/slot_table.h"
#include "backends/bullet_physics/vehicle_raycaster.h"

namespace br {

// Whether Bullet allocates through the C library's aligned allocator (bullet_allocator.cpp): it is
// set as the program starts, and asking keeps that file in the program.
bool bulletAllocatorSet();

// Stored in each collision object's user index, so a broadphase pair tells what it joins.
enum ObjectKind : int { kBodyObject = 1, kTriggerObject = 2 };

struct BodyRecord {
    BodyId id;
    ObjectKey owner = 0;
    int layer = 0;
    bool dynamic = false;
    bool collisionEnabled = true;
    bool chassis = false;
    AxisLock freeze;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  // the body's shape last, its parts before it
    std::unique_ptr<btRigidBody> body;
};

struct TriggerRecord {
    ObjectKey owner = 0;
    int layer = 0;
    bool enabled = true;
    Vec3 center;
    Vec3 half;                                 // of its box
    std::shared_ptr<btBoxShape> shape;         // one per size, shared by every trigger of that size
    std::unique_ptr<btCollisionObject> ghost;  // in the trigger world only
};

struct VehicleRecord {
    BodyId body;
    VehicleDesc desc;  // the limits the controls are scaled by
    VehicleControls controls;
    float maxSuspensionForce = 0;
    std::unique_ptr<VehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::vector<WheelState> wheels;
};

// Bullet's pools are written through when made, so all of them is resident at once: by default
// 4,096 contact manifolds and as many pair algorithms, some 4 MB, where a level has a few dozen
// pairs touching at a time. Beyond the pools Bullet takes what it needs from the heap.
inline btDefaultCollisionConstructionInfo smallCollisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

struct BulletWorld::Impl {
    Impl();
    ~Impl();

    BodyRecord& body(BodyId id) const;
    TriggerRecord& trigger(TriggerId id) const;
    VehicleRecord& vehicle(VehicleId id) const;

    BodyId addBody(const BodyDesc& desc, bool chassis);
    void destroyBody(BodyId id);
    // Puts the object's broadphase group and mask in line with its layer and switch.
    void refreshFilter(btCollisionWorld& in, btCollisionObject& object, int layer, bool on);
    void refreshAllFilters();
    void refreshVehicleFilter(VehicleRecord& vehicle);

    void applyControls(VehicleRecord& vehicle, float seconds);
    // The chassis's yaw pulled toward the steering's (VehicleDesc::yawDamping).
    void holdYaw(VehicleRecord& vehicle, float steerRadians, float seconds);
    void readWheels(VehicleRecord& vehicle);
    void findOverlaps();
    // The box shape of triggers of this half size: ten thousand coins are one shape.
    std::shared_ptr<btBoxShape> triggerShape(Vec3 half);
    void forgetUnusedTriggerShape(Vec3 half);

    btDefaultCollisionConfiguration configuration{smallCollisionPools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Trigger volumes live in a world of their own that is never stepped: each moving body asks it
    // what it touches, so a step costs what moves, not how many triggers wait along the route. Its
    // broadphase keeps no pairs (triggers never meet each other).
    btCollisionDispatcher triggerDispatcher{&configuration};
    btNullPairCache triggerPairs;
    btDbvtBroadphase triggerBroadphase{&triggerPairs};
    btCollisionWorld triggerWorld{&triggerDispatcher, &triggerBroadphase, &configuration};

    LayerMatrix layers;
    SlotTable<BodyRecord, BodyId> bodies;
    std::map<std::array<float, 3>, std::weak_ptr<btBoxShape>> triggerShapes;
    SlotTable<TriggerRecord, TriggerId> triggers;
    SlotTable<VehicleRecord, VehicleId> vehicles;
    OverlapTracker overlaps;
};

}  // namespace br
