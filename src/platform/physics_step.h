// The physics engine's part of a fixed step, as the runtime calls it. A rigid-body backend
// implements PhysicsStep; the app chooses one and hands it to the runtime. Without one, nothing
// moves by physics and overlaps are reported by tests and the scenario runner instead.
//
// Each fixed step of the frame (ARCHITECTURE.md, "The frame", step 3) runs, in this order:
//   1. the physics-step callbacks of the components (FixedUpdate), which may move objects, switch
//      colliders and bodies on and off, and set vehicle inputs;
//   2. PhysicsStep::step(scene, seconds), once, with `seconds` the fixed step (0.02 s);
//   3. the trigger entry and exit callbacks for the overlaps that step reported.
//
// What a step does with the scene:
//   - Find what takes part now. colliders(), bodies() and vehicles() list the enabled components
//     of each kind whose object is active in the hierarchy, in scene order. The lists change only
//     between steps. Anything the engine holds whose component is no longer listed has been
//     switched off, deactivated or removed: take it out of the engine. Key what the engine holds by
//     Component::slot(): a slot id is generation-checked and never names a later component, so an
//     id seen in one step and not the next is gone for good, and one seen again is the same
//     component.
//   - Or find only what changed. When changesJournalled(), changedObjects() names every object on
//     which, since the previous step, something the engine mirrors may have changed: a collider,
//     body or vehicle was added, switched on or off, or its object activated, deactivated or
//     removed (a removed one reads as absent); a collider's centre, size or trigger flag was set;
//     the object's layer was set; or its pose or scale was set, by game code or by the engine's
//     own write-back, which moves everything below it too. Each object is named once. Walking the
//     subtrees of these objects finds every change to static colliders and triggers, so a step
//     need not visit those that did not change. Bodies' and vehicles' fields (mass, freezes) are
//     not journalled: read them each step. Without a journal (a scene that keeps none, or the
//     first step after the engine was plugged in) walk the lists.
//   - Read the poses. Every object's world pose is its transform's position() and rotation()
//     (+X right, +Y up, +Z forward, metres); reading them is cheap, the runtime caches world poses.
//     A box collider is `size()` long along its object's local axes, centred at `center()` in the
//     object's frame, both times the object's own localScale() alone: a scale set on an ancestor
//     moves the object (its world position) but does not size its box. Its object's layer()
//     (0..31) is its layer.
//     A collider belongs to the body on its own object, else to the body of the nearest ancestor
//     that has one; a collider that belongs to no body is static. isTrigger() colliders are trigger
//     volumes: they push nothing and report overlaps.
//   - Step the simulation by `seconds`.
//   - Write back. Set the world pose (transform().setPosition/setRotation) of every object whose
//     body the engine moved; leave the others alone, so a pose set by game code in step 1 is what
//     the engine starts from next time.
//   - Report overlaps. Call overlapBegan when a moving body's object starts to overlap a trigger's
//     object and overlapEnded when it stops, once per pair of objects (not per collider). Reporting
//     a pair that is already so is harmless; a pair with a removed object is ignored. The runtime
//     delivers the callbacks after step() returns: entry to both objects while both are active and
//     have a collider on, exit for a delivered pair that ended, so the engine needs no view of who
//     is listening. The runtime keeps every pair it was told of until it is told the pair ended:
//     when the engine lets go of a collider or body (it is no longer listed), it reports the end of
//     each of its overlaps, or the pair would enter again when that side comes back. (A side
//     switched off loses its delivered pairs without an exit callback; that is the runtime's part.)
//
// The lists and the scene are valid only during the call; keep no pointer from them past it.
//
// Between steps the engine also answers sweeps (sweepSphere): what a sphere moved along a line
// meets among the solid static boxes, as the engine holds them after the last step. The follow
// camera asks it for the wall between the bus and where it would stand.
#pragma once

#include <optional>
#include <span>

#include "platform/handle.h"
#include "platform/types.h"

namespace br {

class BoxCollider;
class Rigidbody;
class VehicleController;

// What a physics step sees of the scene and how it reports back.
class PhysicsScene {
public:
    virtual ~PhysicsScene() = default;

    virtual std::span<BoxCollider* const> colliders() = 0;
    virtual std::span<Rigidbody* const> bodies() = 0;
    // Vehicle controllers; one of the backend's own class is recognised by a dynamic_cast.
    virtual std::span<VehicleController* const> vehicles() = 0;
    // The journal of changes since the previous step (see above); without one, false and empty.
    virtual bool changesJournalled() { return false; }
    virtual std::span<const ObjectRef> changedObjects() { return {}; }

    // `body` is the object owning the moving body, `trigger` the object owning the trigger volume.
    virtual void overlapBegan(ObjectRef body, ObjectRef trigger) = 0;
    virtual void overlapEnded(ObjectRef body, ObjectRef trigger) = 0;
};

// A sphere of `radius` moved from `from` to `to`, against the solid static boxes only: colliders
// that are not triggers and belong to no body, with no body or vehicle on their object or above it.
struct SphereSweep {
    Vec3 from, to;
    float radius = 0;
    // Boxes narrower than this both across and along their object (its X and Z) are passed through.
    float thin = 0;
    // Boxes on this object or below it are passed through.
    const GameObject* ignore = nullptr;
};

class PhysicsStep {
public:
    virtual ~PhysicsStep() = default;
    // One fixed step of `seconds` of scaled game time.
    virtual void step(PhysicsScene& scene, float seconds) = 0;
    // Where along the way the sphere first touches a box, as a fraction from 0 (at `from`) to 1, or
    // nothing when the way is clear. A box the sphere already touches at `from` is passed through
    // (the road under a low bus). Same calls on the same world give the same answer.
    virtual std::optional<float> sweepSphere(const SphereSweep& sweep) const = 0;
    // Between steps, when many objects changed at once (a level switched on, its coins and walls
    // all new): takes in the changes journalled so far without stepping, so the next step finds
    // them already held and sees only what changed after. The scene is as in step(), its journal
    // the changes since the previous step or preparation; no overlap is reported and nothing moves.
    // False takes nothing in and leaves every change to the next step (an engine that cannot, or
    // one that has no step yet whose journal it may trust).
    virtual bool prepare(PhysicsScene& scene) {
        (void)scene;
        return false;
    }
};

}  // namespace br
