#include "backends/bullet_physics/bullet_physics_step.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "backends/bullet_physics/bullet_vehicle_controller.h"
#include "backends/bullet_physics/bullet_world.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace br {
namespace {

constexpr float kDefaultVehicleMass = 1500;

ObjectKey keyOf(SlotId id) { return (static_cast<ObjectKey>(id.index) << 32) | id.generation; }
SlotId slotOf(ObjectKey key) {
    return {static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key & 0xffffffffu)};
}

Vec3 scaled(Vec3 v, Vec3 s) { return {v.x * s.x, v.y * s.y, v.z * s.z}; }
Vec3 absolute(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

Pose poseOf(GameObject& o) { return {o.transform().position(), o.transform().rotation()}; }
bool samePose(const Pose& a, const Pose& b) { return a.position == b.position && a.rotation == b.rotation; }
int layerOf(const GameObject& o) { return std::clamp(o.layer(), 0, 31); }

// The collider's box in its own object's frame.
Box ownBox(BoxCollider& c) {
    const Vec3 scale = c.transform().localScale();
    return {scaled(c.center(), scale), absolute(scaled(c.size(), scale))};
}

bool sameBoxes(const std::vector<Box>& a, const std::vector<Box>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i].center == b[i].center) || !(a[i].size == b[i].size)) return false;
    return true;
}

AxisLock lockOf(unsigned bits) {
    return {(bits & kFreezePositionX) != 0, (bits & kFreezePositionY) != 0, (bits & kFreezePositionZ) != 0,
            (bits & kFreezeRotationX) != 0, (bits & kFreezeRotationY) != 0, (bits & kFreezeRotationZ) != 0};
}

}  // namespace

struct BulletPhysicsStep::Impl {
    struct BodyEntry {
        BodyId id;
        std::vector<Box> boxes;
        float mass = 0;
        int layer = 0;
        bool canSleep = true;
        unsigned freezes = 0;
        Pose written;  // the pose the object had after the last write or move
        std::uint64_t seen = 0;
    };
    struct TriggerEntry {
        TriggerId id;
        Box box;
        int layer = 0;
        Pose pose;
        std::uint64_t seen = 0;
    };
    struct VehicleEntry {
        VehicleId id;
        Box chassis;
        float mass = 0;
        int layer = 0;
        int wheelCount = 0;
        unsigned freezes = 0;
        Pose written;
        std::uint64_t seen = 0;
    };
    // What the scene offers this step, by owning object.
    struct Owner {
        Rigidbody* body = nullptr;
        BulletVehicleController* vehicle = nullptr;
        bool movedByGame = false;  // another vehicle class moves this object itself
        std::vector<Box> boxes;
    };

    void step(PhysicsScene& scene, float seconds);
    void gather(PhysicsScene& scene);
    void syncTrigger(BoxCollider& c);
    void syncStatic(BoxCollider& c);
    void syncBody(Rigidbody& rb, const std::vector<Box>& boxes, bool movedByGame);
    void syncVehicle(BulletVehicleController& v, const Owner& owner);
    void dropUnseen();
    void writeBack(PhysicsScene& scene);

    BulletWorld world;
    std::uint64_t stepNumber = 0;
    // By the slot of the collider, Rigidbody or controller (keyOf).
    std::unordered_map<std::uint64_t, TriggerEntry> triggers;
    std::unordered_map<std::uint64_t, BodyEntry> statics;
    std::unordered_map<std::uint64_t, BodyEntry> bodies;
    std::unordered_map<std::uint64_t, VehicleEntry> vehicles;
    std::unordered_map<ObjectKey, Owner> owners;
    std::vector<BoxCollider*> staticColliders, triggerColliders;
};

BulletPhysicsStep::BulletPhysicsStep() : impl_(std::make_unique<Impl>()) {}
BulletPhysicsStep::~BulletPhysicsStep() = default;
BulletWorld& BulletPhysicsStep::world() { return impl_->world; }
void BulletPhysicsStep::step(PhysicsScene& scene, float seconds) { impl_->step(scene, seconds); }

void BulletPhysicsStep::Impl::step(PhysicsScene& scene, float seconds) {
    ++stepNumber;
    gather(scene);
    for (BoxCollider* c : triggerColliders) syncTrigger(*c);
    for (BoxCollider* c : staticColliders) syncStatic(*c);
    for (Rigidbody* rb : scene.bodies()) {
        const Owner& o = owners[keyOf(rb->gameObject().ref().id())];
        if (o.vehicle || o.body != rb || o.boxes.empty()) continue;
        syncBody(*rb, o.boxes, o.movedByGame);
    }
    for (VehicleController* vc : scene.vehicles())
        if (auto* v = dynamic_cast<BulletVehicleController*>(vc)) syncVehicle(*v, owners[keyOf(v->gameObject().ref().id())]);
    dropUnseen();
    world.step(seconds);
    writeBack(scene);
}

void BulletPhysicsStep::Impl::gather(PhysicsScene& scene) {
    owners.clear();
    staticColliders.clear();
    triggerColliders.clear();
    for (Rigidbody* rb : scene.bodies()) {
        Owner& o = owners[keyOf(rb->gameObject().ref().id())];
        if (!o.body) o.body = rb;  // a second body on one object is ignored
    }
    for (VehicleController* vc : scene.vehicles())
        if (auto* v = dynamic_cast<BulletVehicleController*>(vc)) {
            Owner& o = owners[keyOf(v->gameObject().ref().id())];
            if (!o.vehicle) o.vehicle = v;
        } else if (auto it = owners.find(keyOf(vc->gameObject().ref().id())); it != owners.end()) {
            it->second.movedByGame = true;
        }
    for (BoxCollider* c : scene.colliders()) {
        if (c->isTrigger()) {
            triggerColliders.push_back(c);
            continue;
        }
        GameObject* at = &c->gameObject();
        Owner* owner = nullptr;
        for (GameObject* o = at; o && !owner; o = o->parent()) {
            auto it = owners.find(keyOf(o->ref().id()));
            if (it != owners.end()) owner = &it->second;
        }
        if (!owner) {
            staticColliders.push_back(c);
            continue;
        }
        // A vehicle's chassis is the box on its own object; solid boxes below it are left out.
        if (owner->vehicle && &owner->vehicle->gameObject() != at) continue;
        GameObject& bodyObject = owner->vehicle ? owner->vehicle->gameObject() : owner->body->gameObject();
        Box box = ownBox(*c);
        if (at != &bodyObject) {
            const Vec3 worldCentre = at->transform().position() + at->transform().rotation().rotate(box.center);
            box.center = bodyObject.transform().rotation().conjugate().rotate(worldCentre - bodyObject.transform().position());
        }
        owner->boxes.push_back(box);
    }
}

void BulletPhysicsStep::Impl::syncTrigger(BoxCollider& c) {
    GameObject& o = c.gameObject();
    const Box box = ownBox(c);
    const int layer = layerOf(o);
    const Pose pose = poseOf(o);
    auto [it, fresh] = triggers.try_emplace(keyOf(c.slot()));
    TriggerEntry& e = it->second;
    if (!fresh && !(e.box.center == box.center && e.box.size == box.size && e.layer == layer)) {
        world.removeTrigger(e.id);
        fresh = true;
    }
    if (fresh) {
        e.id = world.addTrigger({keyOf(o.ref().id()), pose, layer, box});
        e.box = box;
        e.layer = layer;
    } else if (!samePose(e.pose, pose)) {
        world.setTriggerPose(e.id, pose);
    }
    e.pose = pose;
    e.seen = stepNumber;
}

void BulletPhysicsStep::Impl::syncStatic(BoxCollider& c) {
    GameObject& o = c.gameObject();
    const std::vector<Box> boxes{ownBox(c)};
    const int layer = layerOf(o);
    const Pose pose = poseOf(o);
    auto [it, fresh] = statics.try_emplace(keyOf(c.slot()));
    BodyEntry& e = it->second;
    if (!fresh && (!sameBoxes(e.boxes, boxes) || e.layer != layer)) {
        world.removeBody(e.id);
        fresh = true;
    }
    if (fresh) {
        BodyDesc d;
        d.owner = keyOf(o.ref().id());
        d.pose = pose;
        d.mass = 0;
        d.layer = layer;
        d.boxes = boxes;
        e.id = world.addBody(d);
        e.boxes = boxes;
        e.layer = layer;
    } else if (!samePose(e.written, pose)) {
        world.setPose(e.id, pose);
    }
    e.written = pose;
    e.seen = stepNumber;
}

void BulletPhysicsStep::Impl::syncBody(Rigidbody& rb, const std::vector<Box>& boxes, bool movedByGame) {
    GameObject& o = rb.gameObject();
    const int layer = layerOf(o);
    // A body its vehicle moves by hand is followed, never pushed: static to the world.
    const float mass = movedByGame ? 0.0f : std::max(0.0f, std::isfinite(rb.mass()) ? rb.mass() : 0.0f);
    const Pose pose = poseOf(o);
    auto [it, fresh] = bodies.try_emplace(keyOf(rb.slot()));
    BodyEntry& e = it->second;
    Vec3 linear, angular;
    if (!fresh && (!sameBoxes(e.boxes, boxes) || e.layer != layer || e.mass != mass || e.canSleep != rb.canSleep())) {
        linear = world.linearVelocity(e.id);
        angular = world.angularVelocity(e.id);
        world.removeBody(e.id);
        fresh = true;
    }
    if (fresh) {
        BodyDesc d;
        d.owner = keyOf(o.ref().id());
        d.pose = pose;
        d.mass = mass;
        d.layer = layer;
        d.boxes = boxes;
        d.freeze = lockOf(rb.freezes());
        d.canSleep = rb.canSleep();
        e.id = world.addBody(d);
        world.setVelocity(e.id, linear, angular);
        e.boxes = boxes;
        e.layer = layer;
        e.mass = mass;
        e.canSleep = rb.canSleep();
        e.freezes = rb.freezes();
    } else if (!samePose(e.written, pose)) {
        world.setPose(e.id, pose);
    }
    if (e.freezes != rb.freezes()) {
        e.freezes = rb.freezes();
        world.setFreeze(e.id, lockOf(e.freezes));
    }
    Vec3 wanted;
    if (rb.takeVelocityRequest(wanted)) world.setVelocity(e.id, wanted, world.angularVelocity(e.id));
    e.written = pose;
    e.seen = stepNumber;
}

void BulletPhysicsStep::Impl::syncVehicle(BulletVehicleController& v, const Owner& owner) {
    GameObject& o = v.gameObject();
    const int layer = layerOf(o);
    Rigidbody* rb = owner.body;
    const float mass = rb && rb->mass() > 0 && std::isfinite(rb->mass()) ? rb->mass() : kDefaultVehicleMass;
    const Box chassis = owner.boxes.empty() ? VehicleDesc{}.chassis : owner.boxes.front();
    const Pose pose = poseOf(o);
    auto [it, fresh] = vehicles.try_emplace(keyOf(v.slot()));
    VehicleEntry& e = it->second;
    Vec3 linear, angular;
    if (!fresh && (!(e.chassis.center == chassis.center && e.chassis.size == chassis.size) || e.layer != layer ||
                   e.mass != mass || e.wheelCount != v.wheelCount)) {
        const BodyId body = world.vehicleBody(e.id);
        linear = world.linearVelocity(body);
        angular = world.angularVelocity(body);
        world.removeVehicle(e.id);
        fresh = true;
    }
    const unsigned freezes = rb ? rb->freezes() : 0;
    if (fresh) {
        VehicleDesc d = v.vehicleDesc(chassis, mass);
        d.owner = keyOf(o.ref().id());
        d.pose = pose;
        d.layer = layer;
        e.id = world.addVehicle(d);
        world.setVelocity(world.vehicleBody(e.id), linear, angular);
        e.chassis = chassis;
        e.layer = layer;
        e.mass = mass;
        e.wheelCount = v.wheelCount;
        e.freezes = 0;
    } else if (!samePose(e.written, pose)) {
        world.setPose(world.vehicleBody(e.id), pose);
    }
    const BodyId body = world.vehicleBody(e.id);
    if (e.freezes != freezes) {
        e.freezes = freezes;
        world.setFreeze(body, lockOf(freezes));
    }
    Vec3 wanted;
    if (rb && rb->takeVelocityRequest(wanted)) world.setVelocity(body, wanted, world.angularVelocity(body));
    if (auto kmh = v.takeSpeedRequest()) {
        const Vec3 forward = world.pose(body).rotation.rotate({0, 0, 1});
        world.setVelocity(body, forward * (*kmh / 3.6f), *kmh == 0 ? Vec3{} : world.angularVelocity(body));
    }
    world.setControls(e.id, v.controlsFor(world.speedKmh(e.id)));
    e.written = pose;
    e.seen = stepNumber;
}

void BulletPhysicsStep::Impl::dropUnseen() {
    for (auto it = triggers.begin(); it != triggers.end();)
        if (it->second.seen != stepNumber) {
            world.removeTrigger(it->second.id);
            it = triggers.erase(it);
        } else {
            ++it;
        }
    for (auto* table : {&statics, &bodies})
        for (auto it = table->begin(); it != table->end();)
            if (it->second.seen != stepNumber) {
                world.removeBody(it->second.id);
                it = table->erase(it);
            } else {
                ++it;
            }
    for (auto it = vehicles.begin(); it != vehicles.end();)
        if (it->second.seen != stepNumber) {
            world.removeVehicle(it->second.id);
            it = vehicles.erase(it);
        } else {
            ++it;
        }
}

void BulletPhysicsStep::Impl::writeBack(PhysicsScene& scene) {
    auto place = [](GameObject& o, const Pose& moved, Pose& written) {
        if (samePose(moved, written)) return;
        o.transform().setPosition(moved.position);
        o.transform().setRotation(moved.rotation);
        written = poseOf(o);
    };
    for (Rigidbody* rb : scene.bodies()) {
        auto it = bodies.find(keyOf(rb->slot()));
        if (it == bodies.end()) continue;
        BodyEntry& e = it->second;
        if (e.mass > 0) place(rb->gameObject(), world.pose(e.id), e.written);
        rb->reportVelocity(world.linearVelocity(e.id));
    }
    for (VehicleController* vc : scene.vehicles()) {
        auto* v = dynamic_cast<BulletVehicleController*>(vc);
        if (!v) continue;
        auto it = vehicles.find(keyOf(v->slot()));
        if (it == vehicles.end()) continue;
        VehicleEntry& e = it->second;
        const BodyId body = world.vehicleBody(e.id);
        place(v->gameObject(), world.pose(body), e.written);
        v->reportSpeed(world.speedKmh(e.id));
        if (Rigidbody* rb = owners[keyOf(v->gameObject().ref().id())].body) rb->reportVelocity(world.linearVelocity(body));
    }
    for (const OverlapEvent& ev : world.overlapEvents()) {
        const ObjectRef body(slotOf(ev.pair.body)), trigger(slotOf(ev.pair.trigger));
        if (ev.began)
            scene.overlapBegan(body, trigger);
        else
            scene.overlapEnded(body, trigger);
    }
}

}  // namespace br
