/*
 * Runs two Bullet worlds side by side: `world` simulates the bodies and vehicles, while
 * `triggerWorld` only holds trigger boxes and is asked about contacts. Bodies, triggers and
 * vehicles are kept as records looked up by id, and the Bullet objects of bodies and triggers
 * point back to their records, which is how contact and sweep callbacks find out what they met.
 * Layers live in one matrix whose groups and masks are copied into Bullet, so a change of layer,
 * matrix or on/off state has to be pushed out again through the refresh methods. A step applies
 * vehicle controls, simulates, reads the wheels back and last collects overlaps. Both worlds hold
 * plain pointers, so an object leaves its world before its record is freed.
 */
#include "backends/bullet_physics/bullet_world.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "backends/bullet_physics/bullet_convert.h"
#include "backends/bullet_physics/bullet_world_impl.h"
#include "backends/bullet_physics/desc_checks.h"

namespace br {
namespace {

[[noreturn]] void unknown(const char* kind, std::uint32_t slot, std::uint32_t generation) {
    throw std::out_of_range(std::string("bullet physics: no ") + kind + " with id " + std::to_string(slot) + "." +
                            std::to_string(generation) + " (removed, or never added)");
}

// The triggers a body truly overlaps: Bullet also reports points a little apart (within its contact
// margin), which do not count.
struct TouchedTriggers final : btCollisionWorld::ContactResultCallback {
    // Called by Bullet for each contact point, so a trigger touched at several points, or by
    // several boxes of one body, is listed more than once.
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() >= 0) return 0;
        // The tested body can arrive on either side of the pair, so the trigger is whichever side
        // is not `body`.
        const btCollisionObject* other =
            a->getCollisionObject() == body ? b->getCollisionObject() : a->getCollisionObject();
        if (other->getUserIndex() == kTriggerObject)
            touched.push_back(static_cast<const TriggerRecord*>(other->getUserPointer()));
        return 0;
    }
    const btCollisionObject* body = nullptr;
    std::vector<const TriggerRecord*> touched;
};

// The nearest static box a sphere swept along a line touches, of those the caller's filter takes;
// boxes the sphere touches at its start are passed over, as Bullet's answer for them is no hit or
// a hit at 0, depending on how deep the start lies.
class StaticSweep final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    StaticSweep(const btVector3& from, const btVector3& to, float radius, const BulletWorld::SweepFilter& takes)
        : ClosestConvexResultCallback(from, to), radius_(radius), takes_(takes) {}

    // Replaces Bullet's own group and mask test entirely, so layers play no part in a sweep. The
    // caller's filter is asked last and therefore sees only static bodies with collision on that
    // the sphere does not touch at its start.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The user pointer is a BodyRecord only under this index, so the check must come before
        // the cast.
        if (object->getUserIndex() != kBodyObject) return false;
        const auto* b = static_cast<const BodyRecord*>(object->getUserPointer());
        return !b->dynamic && b->collisionEnabled && !touchedAtStart(*object) && takes_(b->id, b->owner);
    }

private:
    // A compound is touched if one of its boxes is; each child's world pose is the body's pose
    // times the child's local one. Passing over a compound passes over all its boxes, not just the
    // touched one.
    bool touchedAtStart(const btCollisionObject& object) const {
        const btTransform& pose = object.getWorldTransform();
        const btCollisionShape* shape = object.getCollisionShape();
        if (!shape->isCompound()) return touches(pose, *shape);
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            if (touches(pose * compound->getChildTransform(i), *compound->getChildShape(i))) return true;
        return false;
    }
    // Moves the sphere's start into the box's own frame and tests it against the box grown by the
    // radius on every side. With a half extent of 1 and a radius of 0.5 the reach is 1.5: a start
    // 1.4 from the centre along that axis is within it, one at 1.6 is not.
    bool touches(const btTransform& pose, const btCollisionShape& shape) const {
        if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
        const btVector3 reach =
            static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin() + btVector3(radius_, radius_, radius_);
        const btVector3 start = pose.invXform(m_convexFromWorld);
        return std::fabs(start.x()) <= reach.x() && std::fabs(start.y()) <= reach.y() &&
               std::fabs(start.z()) <= reach.z();
    }

    float radius_;
    // Held by reference, so the caller's filter must outlive the sweep; sweepSphere uses the sweep
    // only within its own call.
    const BulletWorld::SweepFilter& takes_;
};

// Turns axis locks into multipliers: a locked axis gives 0, a free one 1, so locking x alone gives
// (0, 1, 1).
btVector3 factors(bool x, bool y, bool z) { return {x ? 0.0f : 1.0f, y ? 0.0f : 1.0f, z ? 0.0f : 1.0f}; }

// Bullet centres a box on its object's origin, so the object is placed at the box's centre rather
// than at the owner's origin; the rotation stays the owner's. An unrotated pose at (10, 0, 0) with
// a centre of (0, 1, 0) gives an origin of (10, 1, 0).
btTransform triggerTransform(const Pose& pose, Vec3 center) {
    btTransform t = toBt(pose);
    t.setOrigin(t * toBt(center));
    return t;
}

}  // namespace

BulletWorld::Impl::Impl() {
    static_cast<void>(bulletAllocatorSet());
    // Set before there are bodies, as Bullet hands the world's gravity to each dynamic body when
    // it is added.
    world.setGravity(btVector3(0, -kGravity, 0));
    // Only what moves gets its bounding box recomputed each step: a route of thousands of coins
    // costs what one of a hundred does. Poses set from outside update their own (setPose,
    // setTriggerPose).
    world.setForceUpdateAllAabbs(false);
}

// Everything is detached while the records still own it. Vehicles go first, because each is an
// action working on a chassis that is itself among the bodies.
BulletWorld::Impl::~Impl() {
    vehicles.forEach([&](VehicleRecord& v) { world.removeAction(v.vehicle.get()); });
    triggers.forEach([&](TriggerRecord& t) { triggerWorld.removeCollisionObject(t.ghost.get()); });
    bodies.forEach([&](BodyRecord& b) { world.removeRigidBody(b.body.get()); });
}

// Turns an id into its record or throws std::out_of_range, so callers need no null check. The
// record can be changed even through this const method.
BodyRecord& BulletWorld::Impl::body(BodyId id) const {
    BodyRecord* record = bodies.find(id);
    if (!record) unknown("body", id.slot, id.generation);
    return *record;
}

TriggerRecord& BulletWorld::Impl::trigger(TriggerId id) const {
    TriggerRecord* record = triggers.find(id);
    if (!record) unknown("trigger", id.slot, id.generation);
    return *record;
}

VehicleRecord& BulletWorld::Impl::vehicle(VehicleId id) const {
    VehicleRecord* record = vehicles.find(id);
    if (!record) unknown("vehicle", id.slot, id.generation);
    return *record;
}

// `in` must be the world that already holds the object, since the proxy exists only from then on.
// Switched off means group 0 and mask 0, which match nothing, while the object stays in its world:
// a body with collision off goes on moving.
void BulletWorld::Impl::refreshFilter(btCollisionWorld& in, btCollisionObject& object, int layer, bool on) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    proxy->m_collisionFilterGroup = on ? static_cast<int>(LayerMatrix::group(layer)) : 0;
    proxy->m_collisionFilterMask = on ? static_cast<int>(layers.mask(layer)) : 0;
    // A new proxy drops the pairs the old filter allowed and finds the ones the new one allows.
    in.refreshBroadphaseProxy(&object);
}

// Wheel rays carry a filter of their own in the raycaster, which a change to the chassis's proxy
// does not reach. It has to be renewed whenever the chassis's layer or the matrix changes.
void BulletWorld::Impl::refreshVehicleFilter(VehicleRecord& v) {
    const int layer = body(v.body).layer;
    v.raycaster->setFilter(static_cast<int>(LayerMatrix::group(layer)), static_cast<int>(layers.mask(layer)));
}

// Masks are copied out of the matrix when objects are added, so a changed matrix has no effect on
// them until every copy is renewed.
void BulletWorld::Impl::refreshAllFilters() {
    bodies.forEach([&](BodyRecord& b) { refreshFilter(world, *b.body, b.layer, b.collisionEnabled); });
    triggers.forEach([&](TriggerRecord& t) { refreshFilter(triggerWorld, *t.ghost, t.layer, t.enabled); });
    vehicles.forEach([&](VehicleRecord& v) { refreshVehicleFilter(v); });
}

// The description is checked before anything is built, so a bad one leaves the world untouched.
// `chassis` marks a body that belongs to a vehicle, which removeBody refuses to take out.
BodyId BulletWorld::Impl::addBody(const BodyDesc& desc, bool chassis) {
    checkBodyDesc(desc);
    auto record = std::make_unique<BodyRecord>();
    record->owner = desc.owner;
    record->layer = desc.layer;
    record->dynamic = desc.mass > 0;
    record->chassis = chassis;

    const Box& first = desc.boxes.front();
    // A Bullet box is centred on its body's origin, so only a lone box with a zero centre can
    // serve as the shape directly. One box centred at (0, 1, 0) already needs a compound with a
    // single child.
    const bool single = desc.boxes.size() == 1 && first.center == Vec3{};
    if (single) {
        record->shapes.push_back(std::make_unique<btBoxShape>(toBt(first.size * 0.5f)));
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(desc.boxes.size()));
        for (const Box& box : desc.boxes) {
            record->shapes.push_back(std::make_unique<btBoxShape>(toBt(box.size * 0.5f)));
            btTransform local;
            local.setIdentity();
            local.setOrigin(toBt(box.center));
            compound->addChildShape(local, record->shapes.back().get());
        }
        // The compound goes in after its children, so the last entry is the body's shape in both
        // cases; the line below the branch relies on that.
        record->shapes.push_back(std::move(compound));
    }
    btCollisionShape* shape = record->shapes.back().get();

    btVector3 inertia(0, 0, 0);
    // A static body has mass 0 and keeps zero inertia.
    if (record->dynamic) shape->calculateLocalInertia(desc.mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(desc.mass, nullptr, shape, inertia);
    info.m_startWorldTransform = toBt(desc.pose);
    record->body = std::make_unique<btRigidBody>(info);
    record->body->setUserIndex(kBodyObject);
    record->body->setUserPointer(record.get());
    if (!desc.canSleep) record->body->setActivationState(DISABLE_DEACTIVATION);

    world.addRigidBody(record->body.get(), static_cast<int>(LayerMatrix::group(desc.layer)),
                       static_cast<int>(layers.mask(desc.layer)));
    // Taken before the record is moved into the table. Only the owning pointer moves, so this
    // reference and the user pointer set above stay valid; the id is known only after the
    // insertion.
    BodyRecord& kept = *record;
    const BodyId id = bodies.insert(std::move(record));
    kept.id = id;
    if (desc.freeze != AxisLock::none()) {
        kept.freeze = desc.freeze;
        kept.body->setLinearFactor(factors(desc.freeze.positionX, desc.freeze.positionY, desc.freeze.positionZ));
        kept.body->setAngularFactor(factors(desc.freeze.rotationX, desc.freeze.rotationY, desc.freeze.rotationZ));
    }
    return id;
}

// Expects an id that names a body; removeBody checks that first. The erased record is held here
// until Bullet has let go of the body, then freed on return.
void BulletWorld::Impl::destroyBody(BodyId id) {
    std::unique_ptr<BodyRecord> record = bodies.erase(id);
    world.removeRigidBody(record->body.get());
}

// Gathers the full set of touching pairs afresh after each step, asking once per moving body
// rather than once per trigger.
void BulletWorld::Impl::findOverlaps() {
    std::vector<OverlapPair> found;
    btAlignedObjectArray<btRigidBody*>& moving = world.getNonStaticRigidBodies();
    // A world of bodies alone asks nothing.
    const int asking = triggerWorld.getNumCollisionObjects() > 0 ? moving.size() : 0;
    for (int i = 0; i < asking; ++i) {
        btRigidBody* other = moving[i];
        if (other->getUserIndex() != kBodyObject) continue;
        const auto* b = static_cast<const BodyRecord*>(other->getUserPointer());
        if (!b->dynamic || !b->collisionEnabled) continue;
        TouchedTriggers test;
        test.body = other;
        // The body is not a member of the trigger world, so its layer has to be given to the query
        // itself.
        test.m_collisionFilterGroup = static_cast<int>(LayerMatrix::group(b->layer));
        test.m_collisionFilterMask = static_cast<int>(layers.mask(b->layer));
        // Bullet takes the body's bounds from its present pose, which is the one the step has just
        // produced.
        triggerWorld.contactTest(other, test);
        for (const TriggerRecord* t : test.touched)
            if (t->enabled) found.push_back({b->owner, t->owner});
    }
    // Runs even when nothing was found, so pairs from the step before can end.
    overlaps.update(std::move(found));
}

// ---------------------------------------------------------------------------------------------------

BulletWorld::BulletWorld() : impl_(std::make_unique<Impl>()) {}
BulletWorld::~BulletWorld() = default;

void BulletWorld::setLayersCollide(int a, int b, bool collide) {
    // An unchanged setting returns early, because a refresh goes through every body, trigger and
    // vehicle.
    if (impl_->layers.collide(a, b) == collide) return;
    impl_->layers.set(a, b, collide);
    impl_->refreshAllFilters();
}

bool BulletWorld::layersCollide(int a, int b) const { return impl_->layers.collide(a, b); }

BodyId BulletWorld::addBody(const BodyDesc& desc) { return impl_->addBody(desc, false); }

void BulletWorld::removeBody(BodyId id) {
    // An unknown id throws here, before destroyBody relies on it.
    if (impl_->body(id).chassis)
        throw std::invalid_argument("bullet physics: body " + std::to_string(id.slot) +
                                    " is a vehicle's chassis; remove the vehicle instead");
    impl_->destroyBody(id);
}

bool BulletWorld::contains(BodyId id) const { return impl_->bodies.find(id) != nullptr; }

Pose BulletWorld::pose(BodyId id) const { return fromBt(impl_->body(id).body->getWorldTransform()); }

void BulletWorld::setPose(BodyId id, const Pose& pose) {
    BodyRecord& b = impl_->body(id);
    checkPose(pose, "new pose", b.owner);
    const btTransform t = toBt(pose);
    b.body->setWorldTransform(t);
    // Bullet keeps a second pose for interpolation, which would otherwise still be the old place.
    b.body->setInterpolationWorldTransform(t);
    b.body->activate(true);
    // The step recomputes bounds only for active objects, so a moved static body would go on being
    // found at its old place without this. Velocities are left as they were.
    impl_->world.updateSingleAabb(b.body.get());
}

Vec3 BulletWorld::linearVelocity(BodyId id) const { return fromBt(impl_->body(id).body->getLinearVelocity()); }

Vec3 BulletWorld::angularVelocity(BodyId id) const { return fromBt(impl_->body(id).body->getAngularVelocity()); }

void BulletWorld::setVelocity(BodyId id, Vec3 linear, Vec3 angular) {
    BodyRecord& b = impl_->body(id);
    if (!b.dynamic) return;
    // The factors hold 0 on frozen axes: with y frozen, (1, 2, 3) becomes (1, 0, 3).
    b.body->setLinearVelocity(toBt(linear) * b.body->getLinearFactor());
    b.body->setAngularVelocity(toBt(angular) * b.body->getAngularFactor());
    b.body->activate(true);
}

void BulletWorld::setFreeze(BodyId id, AxisLock freeze) {
    BodyRecord& b = impl_->body(id);
    b.freeze = freeze;
    const btVector3 linear = factors(freeze.positionX, freeze.positionY, freeze.positionZ);
    const btVector3 angular = factors(freeze.rotationX, freeze.rotationY, freeze.rotationZ);
    b.body->setLinearFactor(linear);
    b.body->setAngularFactor(angular);
    // The factors only scale what forces and contacts add; a velocity already there would keep moving.
    b.body->setLinearVelocity(b.body->getLinearVelocity() * linear);
    b.body->setAngularVelocity(b.body->getAngularVelocity() * angular);
    b.body->activate(true);
}

AxisLock BulletWorld::freeze(BodyId id) const { return impl_->body(id).freeze; }

void BulletWorld::setCollisionEnabled(BodyId id, bool on) {
    BodyRecord& b = impl_->body(id);
    if (b.collisionEnabled == on) return;
    b.collisionEnabled = on;
    impl_->refreshFilter(impl_->world, *b.body, b.layer, on);
    // A sleeping body would otherwise stay where it is, even though what held it up no longer
    // does.
    b.body->activate(true);
}

bool BulletWorld::isCollisionEnabled(BodyId id) const { return impl_->body(id).collisionEnabled; }

void BulletWorld::setLayer(BodyId id, int layer) {
    BodyRecord& b = impl_->body(id);
    LayerMatrix::check(layer, "setLayer");
    if (b.layer == layer) return;
    b.layer = layer;
    impl_->refreshFilter(impl_->world, *b.body, b.layer, b.collisionEnabled);
    // If the body is a chassis, its wheel rays must follow it to the new layer. The body does not
    // know its vehicle, so all vehicles are searched.
    impl_->vehicles.forEach([&](VehicleRecord& v) {
        if (v.body == id) impl_->refreshVehicleFilter(v);
    });
}

// Triggers with the same half extents share one box shape. The table holds weak pointers only, so
// the triggers own the shape and it goes with the last of them. A size not seen before gets an
// empty entry here, whose lock fails and leads to a new shape.
std::shared_ptr<btBoxShape> BulletWorld::Impl::triggerShape(Vec3 half) {
    std::weak_ptr<btBoxShape>& known = triggerShapes[{half.x, half.y, half.z}];
    std::shared_ptr<btBoxShape> shape = known.lock();
    if (!shape) {
        shape.reset(new btBoxShape(toBt(half)));  // Bullet's own operator new, aligned as it needs
        known = shape;
    }
    return shape;
}

// Drops the entry only once no trigger uses the shape: of two equal triggers, removing the first
// leaves it and removing the second erases it.
void BulletWorld::Impl::forgetUnusedTriggerShape(Vec3 half) {
    const auto it = triggerShapes.find({half.x, half.y, half.z});
    if (it != triggerShapes.end() && it->second.expired()) triggerShapes.erase(it);
}

TriggerId BulletWorld::addTrigger(const TriggerDesc& desc) {
    checkTriggerDesc(desc);
    auto record = std::make_unique<TriggerRecord>();
    record->owner = desc.owner;
    record->layer = desc.layer;
    record->center = desc.box.center;
    record->half = desc.box.size * 0.5f;
    record->shape = impl_->triggerShape(record->half);
    record->ghost = std::make_unique<btCollisionObject>();
    record->ghost->setCollisionShape(record->shape.get());
    record->ghost->setWorldTransform(triggerTransform(desc.pose, desc.box.center));
    record->ghost->setCollisionFlags(record->ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    record->ghost->setUserIndex(kTriggerObject);
    // findOverlaps gets from a touched object to its trigger through this pointer; it stays valid
    // because the record itself does not move when it is inserted below.
    record->ghost->setUserPointer(record.get());
    impl_->triggerWorld.addCollisionObject(record->ghost.get(), static_cast<int>(LayerMatrix::group(desc.layer)),
                                           static_cast<int>(impl_->layers.mask(desc.layer)));
    return impl_->triggers.insert(std::move(record));
}

void BulletWorld::removeTrigger(TriggerId id) {
    // Called only for its exception: an unknown id must throw before the erased record is used.
    impl_->trigger(id);
    std::unique_ptr<TriggerRecord> record = impl_->triggers.erase(id);
    impl_->triggerWorld.removeCollisionObject(record->ghost.get());
    // Copied because the record is about to go. The reset has to precede the clean-up, as the
    // record's own share of the shape would keep the entry from expiring.
    const Vec3 half = record->half;
    record.reset();
    impl_->forgetUnusedTriggerShape(half);
}

bool BulletWorld::contains(TriggerId id) const { return impl_->triggers.find(id) != nullptr; }

void BulletWorld::setTriggerPose(TriggerId id, const Pose& pose) {
    TriggerRecord& t = impl_->trigger(id);
    checkPose(pose, "new trigger pose", t.owner);
    t.ghost->setWorldTransform(triggerTransform(pose, t.center));
    // The trigger world is never stepped, so nothing else would bring the bounds up to date.
    impl_->triggerWorld.updateSingleAabb(t.ghost.get());
}

void BulletWorld::setTriggerEnabled(TriggerId id, bool on) {
    TriggerRecord& t = impl_->trigger(id);
    if (t.enabled == on) return;
    // Overlaps are not touched here; pairs with a trigger switched off end when the next step
    // collects them.
    t.enabled = on;
    impl_->refreshFilter(impl_->triggerWorld, *t.ghost, t.layer, on);
}

void BulletWorld::step(float seconds) {
    // The finite check also turns away NaN, which the comparison alone would let through.
    if (!std::isfinite(seconds) || seconds <= 0)
        throw std::invalid_argument("bullet physics: a step of " + std::to_string(seconds) +
                                    " s; it must be a positive number of seconds");
    // Controls must be in place before the simulation uses them, and wheels and overlaps are read
    // only after it, so both describe the end of this step.
    impl_->vehicles.forEach([&](VehicleRecord& v) { impl_->applyControls(v, seconds); });
    // No sub-steps and no interpolation: exactly one step of exactly this length.
    impl_->world.stepSimulation(seconds, 0);
    impl_->vehicles.forEach([&](VehicleRecord& v) { impl_->readWheels(v); });
    impl_->findOverlaps();
}

std::optional<float> BulletWorld::sweepSphere(Vec3 from, Vec3 to, float radius, const SweepFilter& takes) const {
    // Written as a negation so that a NaN radius gives no hit too, like zero and negative ones.
    if (!(radius > 0)) return std::nullopt;
    btTransform start, end;
    start.setIdentity();
    end.setIdentity();
    start.setOrigin(toBt(from));
    end.setOrigin(toBt(to));
    const btSphereShape sphere(radius);
    StaticSweep sweep(start.getOrigin(), end.getOrigin(), radius, takes);
    impl_->world.convexSweepTest(&sphere, start, end, sweep);
    if (!sweep.hasHit()) return std::nullopt;
    // The fraction tells how far the sphere's centre gets, not where the contact point lies. Going
    // from x = 0 to x = 10 with radius 1 toward a face at x = 6, the centre stops near x = 5,
    // which gives about 0.5.
    return std::clamp(static_cast<float>(sweep.m_closestHitFraction), 0.0f, 1.0f);
}

std::span<const OverlapPair> BulletWorld::overlaps() const { return impl_->overlaps.current(); }

std::span<const OverlapEvent> BulletWorld::overlapEvents() const { return impl_->overlaps.events(); }

}  // namespace br
