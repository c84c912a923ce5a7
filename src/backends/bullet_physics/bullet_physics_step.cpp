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

// Packs the slot's index into the high half and its generation into the low half: index 3,
// generation 2 gives 12884901890. Both halves count, so the same index with another generation is
// another key. slotOf undoes this for the overlap events.
ObjectKey keyOf(SlotId id) { return (static_cast<ObjectKey>(id.index) << 32) | id.generation; }
SlotId slotOf(ObjectKey key) {
    return {static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key & 0xffffffffu)};
}

Vec3 scaled(Vec3 v, Vec3 s) { return {v.x * s.x, v.y * s.y, v.z * s.z}; }
Vec3 absolute(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

Pose poseOf(GameObject& o) { return {o.transform().position(), o.transform().rotation()}; }
bool samePose(const Pose& a, const Pose& b) { return a.position == b.position && a.rotation == b.rotation; }
// Out-of-range layers are pulled to the nearest end: -1 becomes 0 and 40 becomes 31.
int layerOf(const GameObject& o) { return std::clamp(o.layer(), 0, 31); }

// The collider's box in its own object's frame.
Box ownBox(BoxCollider& c) {
    const Vec3 scale = c.transform().localScale();
    // The centre keeps the sign of the scale while the size loses it: on one axis, centre 1 and
    // size 3 under scale -2 give centre -2 and size 6. Without the absolute value a mirrored
    // object would get a negative size.
    return {scaled(c.center(), scale), absolute(scaled(c.size(), scale))};
}

// Compares in order, so the same boxes listed in another order count as a change and cause a
// rebuild.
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
    // What every entry keeps: the world's id for it, the layer it was made on, the step that last
    // saw it, and the object holding it (kept for static boxes and triggers, which are let go of by
    // object).
    template <class Id>
    struct Entry {
        Id id;
        int layer = 0;
        std::uint64_t seen = 0;
        ObjectKey object = 0;
    };
    struct BodyEntry : Entry<BodyId> {
        std::vector<Box> boxes;
        float mass = 0;
        bool canSleep = true;
        unsigned freezes = 0;
        Pose written;  // the pose the object had after the last write or move
    };
    struct TriggerEntry : Entry<TriggerId> {
        Box box;
        Pose pose;
    };
    struct VehicleEntry : Entry<VehicleId> {
        Box chassis;
        float mass = 0;
        int wheelCount = 0;
        unsigned freezes = 0;
        Pose written;
    };
    // What the scene offers this step, by owning object.
    struct Owner {
        // Can be null for a vehicle on an object without a Rigidbody. At least one of `body` and
        // `vehicle` is set.
        Rigidbody* body = nullptr;
        BulletVehicleController* vehicle = nullptr;
        bool movedByGame = false;  // another vehicle class moves this object itself
        std::vector<Box> boxes;
    };

    // What a step keeps of an object between steps: its box colliders (an object's components are
    // only ever added to, so a count that still matches says the list is whole), the step that
    // last visited it, so an object named twice, or below another named one, is looked at once,
    // and whether its subtree holds any collider at all: one that holds none (a vehicle's wheels)
    // is passed over until something below it gains a component or a child.
    enum class Below { Unknown, None, Some };
    struct ObjectInfo {
        std::vector<BoxCollider*> colliders;
        int components = -1;
        int children = -1;
        Below below = Below::Unknown;
        std::uint64_t visited = 0;
    };
    // A body or vehicle the scene listed, to tell whether the owners kept from the last step still
    // hold: a slot names one component for good, so equal slots mean the same components.
    struct Listed {
        Component* component;
        SlotId slot;
        friend bool operator==(const Listed& a, const Listed& b) {
            return a.component == b.component && a.slot.index == b.slot.index && a.slot.generation == b.slot.generation;
        }
    };

    // A static or trigger entry, by collider slot.
    struct Held {
        std::uint64_t collider;
        bool trigger;
        // Needed by letGo, which erases an entry by value. The flag is part of the comparison
        // because one collider slot can be held as a static and as a trigger within a step, while
        // it changes from one to the other.
        friend bool operator==(const Held&, const Held&) = default;
    };

    void step(PhysicsScene& scene, float seconds);
    bool prepare(PhysicsScene& scene);
    ObjectInfo& infoOf(GameObject& o);
    const std::vector<BoxCollider*>& collidersOn(GameObject& o) { return collidersOn(o, infoOf(o)); }
    const std::vector<BoxCollider*>& collidersOn(GameObject& o, ObjectInfo& info);
    bool listsChanged(PhysicsScene& scene);
    void gatherOwners(PhysicsScene& scene, bool all);
    void rebuildOwners(PhysicsScene& scene);
    void regatherMoved(PhysicsScene& scene);
    void regather(Owner& owner);
    void gatherBoxes(GameObject& at, Owner& owner, GameObject& bodyObject, bool top);
    Owner* ownerOf(GameObject& o);
    void gatherAll(PhysicsScene& scene);
    void syncChanged(PhysicsScene& scene);
    void forgetEmptySubtreesAbove(PhysicsScene& scene);
    bool visit(GameObject& o, bool owned);
    bool visit(GameObject& o, ObjectInfo& info, bool owned);
    void syncColliders(GameObject& o, const std::vector<BoxCollider*>& colliders, bool owned);
    void drop(ObjectKey object);
    void hold(ObjectKey object, Held entry);
    template <class E>
    std::pair<E&, bool> heldEntry(std::unordered_map<std::uint64_t, E>& entries, BoxCollider& c, bool trigger);
    void letGo(ObjectKey object, Held entry);
    void syncTrigger(BoxCollider& c);
    void syncStatic(BoxCollider& c);
    void syncBody(Rigidbody& rb, const std::vector<Box>& boxes, bool movedByGame);
    void syncVehicle(BulletVehicleController& v, const Owner& owner, float seconds);
    void dropUnseen(bool all);
    void writeBack(PhysicsScene& scene);
    bool holdsBack(BodyId body, ObjectKey owner, const SphereSweep& sweep) const;

    BulletWorld world;
    std::uint64_t stepNumber = 0;
    // By the slot of the collider, Rigidbody or controller (keyOf).
    std::unordered_map<std::uint64_t, TriggerEntry> triggers;
    std::unordered_map<std::uint64_t, BodyEntry> statics;
    std::unordered_map<std::uint64_t, BodyEntry> bodies;
    std::unordered_map<std::uint64_t, VehicleEntry> vehicles;
    DriverControlsTap* tap = nullptr;
    // Kept from step to step while the scene lists the same bodies and vehicles; an owner's boxes
    // are gathered again only when the journal names an object at or above it, or below it.
    std::unordered_map<ObjectKey, Owner> owners;
    std::vector<Listed> listedBodies, listedVehicles;
    // The scene's vehicles of this backend's class, in the scene's order, as of the owners.
    std::vector<BulletVehicleController*> ourVehicles;
    bool bodiesLookDown = false;   // some owner is a body of no vehicle
    std::vector<ObjectKey> named;  // this step's journal, sorted, while the owners are kept
    std::unordered_map<ObjectKey, ObjectInfo> objects;
    std::vector<BoxCollider*> staticColliders, triggerColliders;
    // The static and trigger entries (by collider slot) held for each object, so that a change
    // journalled on an object finds what the engine holds for it.
    std::unordered_map<ObjectKey, std::vector<Held>> held;
    std::vector<Held> staleHeld;  // kept for its storage
    // The objects whose way up forgetEmptySubtreesAbove has walked in its pass, by slot index
    // (slots are dense), and which those are, to clear them after: a scene load names thousands of
    // objects of one tree, and walking each one's ancestors again cost a lookup per level.
    std::vector<bool> walkedUp;
    std::vector<std::uint32_t> walkedUpSlots;
};

BulletPhysicsStep::BulletPhysicsStep() : impl_(std::make_unique<Impl>()) {}
BulletPhysicsStep::~BulletPhysicsStep() = default;
BulletWorld& BulletPhysicsStep::world() { return impl_->world; }
void BulletPhysicsStep::setDriverControlsTap(DriverControlsTap* tap) { impl_->tap = tap; }
void BulletPhysicsStep::step(PhysicsScene& scene, float seconds) { impl_->step(scene, seconds); }
bool BulletPhysicsStep::prepare(PhysicsScene& scene) { return impl_->prepare(scene); }

bool BulletPhysicsStep::Impl::prepare(PhysicsScene& scene) {
    // The first step visits everything, as does one without a journal: nothing to take in ahead.
    if (stepNumber == 0 || !scene.changesJournalled()) return false;
    // A round of its own, so that what the last step visited is visited again here.
    ++stepNumber;
    gatherOwners(scene, false);
    syncChanged(scene);
    return true;
}

std::optional<float> BulletPhysicsStep::sweepSphere(const SphereSweep& sweep) const {
    return impl_->world.sweepSphere(sweep.from, sweep.to, sweep.radius,
                                    [&](BodyId body, ObjectKey owner) { return impl_->holdsBack(body, owner, sweep); });
}

// Only the static box of a collider that belongs to no body holds a sweep back (the boxes that
// follow another class's vehicle are static in the world too); the collider must still be on and
// solid, not under the sweep's `ignore`, and not thin.
bool BulletPhysicsStep::Impl::holdsBack(BodyId body, ObjectKey owner, const SphereSweep& sweep) const {
    const auto it = held.find(owner);
    if (it == held.end()) return false;
    for (const Held& h : it->second) {
        if (h.trigger) continue;
        const BodyEntry& e = statics.at(h.collider);
        if (!(e.id == body)) continue;
        const Vec3 size = e.boxes.front().size;
        if (size.x < sweep.thin && size.z < sweep.thin) return false;
        // Switched off or made a trigger since the last step: the next one lets go of it.
        const auto* collider = dynamic_cast<const BoxCollider*>(resolveComponent(slotOf(h.collider)));
        if (!collider || !collider->isActiveAndEnabled() || collider->isTrigger()) return false;
        for (const GameObject* p = &collider->gameObject(); p; p = p->parent())
            if (p == sweep.ignore || p->GetComponent<Rigidbody>() || p->GetComponent<VehicleController>()) return false;
        return true;
    }
    return false;
}

void BulletPhysicsStep::Impl::step(PhysicsScene& scene, float seconds) {
    ++stepNumber;
    // Static colliders and triggers are visited only where the scene says something changed; the
    // first step, or one without a journal, visits them all.
    const bool all = stepNumber == 1 || !scene.changesJournalled();
    // What is kept of objects not named since is trusted no further than the journal.
    if (all) objects.clear();
    gatherOwners(scene, all);
    if (all) {
        gatherAll(scene);
        for (BoxCollider* c : triggerColliders) syncTrigger(*c);
        for (BoxCollider* c : staticColliders) syncStatic(*c);
    } else {
        syncChanged(scene);
    }
    for (Rigidbody* rb : scene.bodies()) {
        const Owner& o = owners[keyOf(rb->gameObject().ref().id())];
        if (o.vehicle || o.body != rb || o.boxes.empty()) continue;
        syncBody(*rb, o.boxes, o.movedByGame);
    }
    for (BulletVehicleController* v : ourVehicles) syncVehicle(*v, owners[keyOf(v->gameObject().ref().id())], seconds);
    dropUnseen(all);
    world.step(seconds);
    writeBack(scene);
}

BulletPhysicsStep::Impl::ObjectInfo& BulletPhysicsStep::Impl::infoOf(GameObject& o) {
    return objects[keyOf(o.ref().id())];
}

const std::vector<BoxCollider*>& BulletPhysicsStep::Impl::collidersOn(GameObject& o, ObjectInfo& info) {
    if (info.components != o.componentCount()) {
        info.colliders.clear();
        for (int i = 0; i < o.componentCount(); ++i)
            if (auto* c = dynamic_cast<BoxCollider*>(o.component(i))) info.colliders.push_back(c);
        info.components = o.componentCount();
    }
    return info.colliders;
}

// Whether the scene lists other bodies or vehicles than when the owners were gathered; the lists
// are kept up to date as a side effect.
bool BulletPhysicsStep::Impl::listsChanged(PhysicsScene& scene) {
    auto update = [](std::vector<Listed>& kept, auto listed) {
        bool same = kept.size() == listed.size();
        for (std::size_t i = 0; same && i < listed.size(); ++i) same = kept[i] == Listed{listed[i], listed[i]->slot()};
        if (same) return false;
        kept.clear();
        for (auto* c : listed) kept.push_back({c, c->slot()});
        return true;
    };
    const bool bodiesChanged = update(listedBodies, scene.bodies());
    const bool vehiclesChanged = update(listedVehicles, scene.vehicles());
    return bodiesChanged || vehiclesChanged;
}

void BulletPhysicsStep::Impl::gatherOwners(PhysicsScene& scene, bool all) {
    if (listsChanged(scene) || all) {
        rebuildOwners(scene);
        return;
    }
    regatherMoved(scene);
}

// Only the owners the journal touches: one at or below a named object (its pose, or that of an
// object its boxes are measured from, may have moved), and one above a named object (a box below
// it may have changed). A named object that is gone may have taken a box with it from an owner it
// can no longer be traced to, so then every owner is gathered afresh.
void BulletPhysicsStep::Impl::regatherMoved(PhysicsScene& scene) {
    const auto changed = scene.changedObjects();
    if (changed.empty()) return;
    named.clear();
    for (const ObjectRef& ref : changed) {
        GameObject* o = ref.get();
        if (!o) {
            for (auto& entry : owners) regather(entry.second);
            return;
        }
        named.push_back(keyOf(ref.id()));
    }
    // A step names a handful of objects, unless a level was just built or switched on.
    const bool few = named.size() <= 16;
    if (!few) std::sort(named.begin(), named.end());
    auto isNamed = [this, few](ObjectKey key) {
        return few ? std::find(named.begin(), named.end(), key) != named.end()
                   : std::binary_search(named.begin(), named.end(), key);
    };
    for (auto& [key, owner] : owners) {
        GameObject& bodyObject = owner.vehicle ? owner.vehicle->gameObject() : owner.body->gameObject();
        bool touched = false;
        for (GameObject* o = &bodyObject; o && !touched; o = o->parent()) touched = isNamed(keyOf(o->ref().id()));
        if (touched) regather(owner);
    }
    // Below an owner: vehicles take boxes from their own object alone, so only bodies look down.
    if (!bodiesLookDown) return;
    for (const ObjectRef& ref : changed)
        for (GameObject* o = ref.get()->parent(); o; o = o->parent())
            if (auto it = owners.find(keyOf(o->ref().id())); it != owners.end() && !it->second.vehicle)
                regather(it->second);
}

void BulletPhysicsStep::Impl::regather(Owner& owner) {
    owner.boxes.clear();
    GameObject& bodyObject = owner.vehicle ? owner.vehicle->gameObject() : owner.body->gameObject();
    gatherBoxes(bodyObject, owner, bodyObject, true);
}

void BulletPhysicsStep::Impl::rebuildOwners(PhysicsScene& scene) {
    owners.clear();
    ourVehicles.clear();
    for (Rigidbody* rb : scene.bodies()) {
        Owner& o = owners[keyOf(rb->gameObject().ref().id())];
        if (!o.body) o.body = rb;  // a second body on one object is ignored
    }
    for (VehicleController* vc : scene.vehicles())
        if (auto* v = dynamic_cast<BulletVehicleController*>(vc)) {
            ourVehicles.push_back(v);
            Owner& o = owners[keyOf(v->gameObject().ref().id())];
            if (!o.vehicle) o.vehicle = v;
        } else if (auto it = owners.find(keyOf(vc->gameObject().ref().id())); it != owners.end()) {
            it->second.movedByGame = true;
        }
    bodiesLookDown = false;
    for (auto& [key, owner] : owners) {
        GameObject& bodyObject = owner.vehicle ? owner.vehicle->gameObject() : owner.body->gameObject();
        gatherBoxes(bodyObject, owner, bodyObject, true);
        bodiesLookDown |= owner.vehicle == nullptr;
    }
}

// The solid boxes of `owner`, from `at` down, in scene order; an object below with a body of its
// own takes its own. A vehicle's chassis is the box on its own object; solid boxes below it are
// left out.
void BulletPhysicsStep::Impl::gatherBoxes(GameObject& at, Owner& owner, GameObject& bodyObject, bool top) {
    if (!at.activeInHierarchy()) return;
    if (!top && owners.contains(keyOf(at.ref().id()))) return;
    for (BoxCollider* c : collidersOn(at)) {
        if (!c->enabled() || c->isTrigger()) continue;
        Box box = ownBox(*c);
        if (&at != &bodyObject) {
            const Vec3 worldCentre = at.transform().position() + at.transform().rotation().rotate(box.center);
            box.center =
                bodyObject.transform().rotation().conjugate().rotate(worldCentre - bodyObject.transform().position());
        }
        owner.boxes.push_back(box);
    }
    if (owner.vehicle) return;
    for (int i = 0; i < at.childCount(); ++i) gatherBoxes(*at.child(i), owner, bodyObject, false);
}

// Finds the nearest owner, beginning with the object itself and going up through its parents. Null
// means that a solid collider there is a static.
BulletPhysicsStep::Impl::Owner* BulletPhysicsStep::Impl::ownerOf(GameObject& at) {
    for (GameObject* o = &at; o; o = o->parent())
        if (auto it = owners.find(keyOf(o->ref().id())); it != owners.end()) return &it->second;
    return nullptr;
}

// Sorts every collider the scene lists. A trigger is kept whether or not a body owns it; a solid
// collider is kept only without an owner, since an owned one is already among its owner's boxes.
void BulletPhysicsStep::Impl::gatherAll(PhysicsScene& scene) {
    staticColliders.clear();
    triggerColliders.clear();
    for (BoxCollider* c : scene.colliders()) {
        if (c->isTrigger())
            triggerColliders.push_back(c);
        else if (!ownerOf(c->gameObject()))
            staticColliders.push_back(c);
    }
}

void BulletPhysicsStep::Impl::syncChanged(PhysicsScene& scene) {
    // A scene load or a level switched on names thousands: room for them at once, not by rehashing.
    // Asked only when they would not fit, as asking for less than the table holds shrinks it (and
    // an ordinary step, naming a few, rehashed the whole table each time).
    const std::size_t wanted = objects.size() + scene.changedObjects().size();
    if (wanted > objects.bucket_count() * objects.max_load_factor()) objects.reserve(wanted);
    forgetEmptySubtreesAbove(scene);
    for (const ObjectRef& ref : scene.changedObjects()) {
        if (GameObject* o = ref.get()) {
            // One named below another named one (a wheel of a moved bus) was seen with it.
            ObjectInfo& info = infoOf(*o);
            if (info.visited != stepNumber) visit(*o, info, ownerOf(*o) != nullptr);
        } else {
            objects.erase(keyOf(ref.id()));
            drop(keyOf(ref.id()));
        }
    }
}

// A component joins an object only as the journal names it, and then the object is new to us or
// has more components than we saw: every subtree above it may hold a collider now.
void BulletPhysicsStep::Impl::forgetEmptySubtreesAbove(PhysicsScene& scene) {
    for (const ObjectRef& ref : scene.changedObjects()) {
        GameObject* o = ref.get();
        if (!o) continue;
        const auto it = objects.find(keyOf(ref.id()));
        if (it != objects.end() && it->second.components == o->componentCount()) continue;
        for (GameObject* above = o->parent(); above; above = above->parent()) {
            const SlotId id = above->ref().id();
            if (auto a = objects.find(keyOf(id)); a != objects.end()) a->second.below = Below::Unknown;
            // Everything above one walked already was marked then.
            if (id.index >= walkedUp.size()) walkedUp.resize(std::max<size_t>(id.index + 1, walkedUp.size() * 2));
            if (walkedUp[id.index]) break;
            walkedUp[id.index] = true;
            walkedUpSlots.push_back(id.index);
        }
    }
    for (std::uint32_t index : walkedUpSlots) walkedUp[index] = false;
    walkedUpSlots.clear();
}

// An object's pose carries its whole subtree, so everything below a changed object is looked at.
// `owned`: the object or an ancestor has a body, so its solid boxes are that body's. Whether the
// subtree holds a collider.
bool BulletPhysicsStep::Impl::visit(GameObject& o, bool owned) { return visit(o, infoOf(o), owned); }

bool BulletPhysicsStep::Impl::visit(GameObject& o, ObjectInfo& info, bool owned) {
    if (info.visited == stepNumber) return info.below != Below::None;
    info.visited = stepNumber;
    // Nothing of a subtree without colliders is held, nor can it have changed.
    if (info.below == Below::None && info.components == o.componentCount() && info.children == o.childCount())
        return false;
    // Without a collider (components are never taken off) nothing is held for it either.
    const auto& colliders = collidersOn(o, info);
    if (!colliders.empty()) syncColliders(o, colliders, owned);
    bool any = !colliders.empty();
    for (int i = 0; i < o.childCount(); ++i) {
        GameObject& child = *o.child(i);
        any |= visit(child, owned || owners.contains(keyOf(child.ref().id())));
    }
    // `info` still names this object's entry: the map's entries stay where they are as it grows.
    info.children = o.childCount();
    info.below = any ? Below::Some : Below::None;
    return any;
}

void BulletPhysicsStep::Impl::syncColliders(GameObject& o, const std::vector<BoxCollider*>& colliders, bool owned) {
    if (o.activeInHierarchy()) {
        for (BoxCollider* c : colliders) {
            if (!c->enabled()) continue;
            if (c->isTrigger())
                syncTrigger(*c);
            else if (!owned)
                syncStatic(*c);
        }
    }
    const ObjectKey key = keyOf(o.ref().id());
    auto it = held.find(key);
    if (it == held.end()) return;
    staleHeld.clear();
    for (const Held& h : it->second)
        if ((h.trigger ? triggers.at(h.collider).seen : statics.at(h.collider).seen) != stepNumber)
            staleHeld.push_back(h);
    for (const Held& h : staleHeld) letGo(key, h);
}

// Everything held for an object that is gone.
void BulletPhysicsStep::Impl::drop(ObjectKey object) {
    auto it = held.find(object);
    if (it == held.end()) return;
    // A copy, for letGo shrinks the original while this loop runs.
    const std::vector<Held> entries = it->second;
    for (const Held& h : entries) letGo(object, h);
}

void BulletPhysicsStep::Impl::hold(ObjectKey object, Held entry) { held[object].push_back(entry); }

// The entry of collider `c` in `entries`, and whether it is new: a new one is held for its object.
template <class E>
std::pair<E&, bool> BulletPhysicsStep::Impl::heldEntry(std::unordered_map<std::uint64_t, E>& entries, BoxCollider& c,
                                                       bool trigger) {
    auto [it, fresh] = entries.try_emplace(keyOf(c.slot()));
    if (fresh) {
        it->second.object = keyOf(c.gameObject().ref().id());
        hold(it->second.object, {it->first, trigger});
    }
    return {it->second, fresh};
}

// Takes one static or trigger out of the world, out of its map and out of `held` together.
// syncColliders looks up each held entry with at(), which throws if the map has lost it, so
// removals have to keep the three in step.
void BulletPhysicsStep::Impl::letGo(ObjectKey object, Held entry) {
    if (entry.trigger) {
        auto t = triggers.find(entry.collider);
        world.removeTrigger(t->second.id);
        triggers.erase(t);
    } else {
        auto b = statics.find(entry.collider);
        world.removeBody(b->second.id);
        statics.erase(b);
    }
    auto it = held.find(object);
    if (it == held.end()) return;
    std::erase(it->second, entry);
    // Empty lists are removed, so `held` has keys only for objects that hold something.
    if (it->second.empty()) held.erase(it);
}

void BulletPhysicsStep::Impl::syncTrigger(BoxCollider& c) {
    GameObject& o = c.gameObject();
    const Box box = ownBox(c);
    const int layer = layerOf(o);
    const Pose pose = poseOf(o);
    auto [e, fresh] = heldEntry(triggers, c, true);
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
    auto [e, fresh] = heldEntry(statics, c, false);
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

// Brings one Rigidbody's engine body up to date: it is added, rebuilt or just moved. A mass that
// is negative, infinite or not a number becomes 0, and with it the body is static.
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
        // Velocities are read before the removal and given to the new body, so a body whose mass
        // or boxes change in flight keeps moving. For a first add they stay at their defaults.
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
        // The object's pose differs from the one recorded after the last step, so something other
        // than the simulation moved it, and the world has to follow.
        world.setPose(e.id, pose);
    }
    // A change of freezes alone does not need a rebuild. After an add the two are equal already,
    // as the description carried the lock.
    if (e.freezes != rb.freezes()) {
        e.freezes = rb.freezes();
        world.setFreeze(e.id, lockOf(e.freezes));
    }
    Vec3 wanted;
    // Comes after any rebuild, so the request reaches the current body and overrides the velocity
    // carried over. Only the linear part is replaced.
    if (rb.takeVelocityRequest(wanted)) world.setVelocity(e.id, wanted, world.angularVelocity(e.id));
    e.written = pose;
    e.seen = stepNumber;
}

void BulletPhysicsStep::Impl::syncVehicle(BulletVehicleController& v, const Owner& owner, float seconds) {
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
    if (tap) {
        VehicleController::DriverControls controls = v.driverControls();
        tap->atStep(v, controls);
        if (!(controls == v.driverControls())) v.setDriverControls(controls);
    }
    world.setControls(e.id, v.stepControls(world.speedKmh(e.id), seconds));
    e.written = pose;
    e.seen = stepNumber;
}

void BulletPhysicsStep::Impl::dropUnseen(bool all) {
    if (all) {
        std::vector<std::pair<ObjectKey, Held>> stale;
        for (const auto& [key, e] : triggers)
            if (e.seen != stepNumber) stale.push_back({e.object, {key, true}});
        for (const auto& [key, e] : statics)
            if (e.seen != stepNumber) stale.push_back({e.object, {key, false}});
        for (const auto& [object, h] : stale) letGo(object, h);
    }
    // Bodies and vehicles are gathered from the whole scene every step: one not seen is gone.
    auto forgetUnseen = [this](auto& entries, auto remove) {
        std::erase_if(entries, [&](const auto& keyed) {
            if (keyed.second.seen == stepNumber) return false;
            (world.*remove)(keyed.second.id);
            return true;
        });
    };
    forgetUnseen(bodies, &BulletWorld::removeBody);
    forgetUnseen(vehicles, &BulletWorld::removeVehicle);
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
    for (BulletVehicleController* v : ourVehicles) {
        auto it = vehicles.find(keyOf(v->slot()));
        if (it == vehicles.end()) continue;
        VehicleEntry& e = it->second;
        const BodyId body = world.vehicleBody(e.id);
        place(v->gameObject(), world.pose(body), e.written);
        v->reportSpeed(world.speedKmh(e.id));
        v->reportWheels(world.wheels(e.id));
        if (Rigidbody* rb = owners[keyOf(v->gameObject().ref().id())].body)
            rb->reportVelocity(world.linearVelocity(body));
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
