/*
 * Feeds physics steps from a journal of changed objects and from component lists filled on demand.
 * Before a step or a preparation, the journal is swapped into taken_, which the physics reads,
 * while new changes collect in journal_ under a new round number.
 */
#include "engine/physics_scene_view.h"

#include "engine/scene_object.h"
#include "engine/trigger_tracker.h"
#include "engine/world.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace br::engine {

void PhysicsSceneView::run(PhysicsStep& physics, float seconds) {
    colliders_.current = bodies_.current = vehicles_.current = false;
    // What the step itself moves is journalled for the next one.
    taken_.swap(journal_);
    journal_.clear();
    journalComplete_ = complete_;
    // Set before the step, so a restartJournal() during it still marks the next journal
    // incomplete.
    complete_ = true;
    // Without a new round, objects already marked would be refused by journal() when the step
    // moves them.
    ++round_;
    physics.step(*this, seconds);
    taken_.clear();
}

void PhysicsSceneView::prepareIfMany(PhysicsStep& physics, std::size_t atLeast) {
    // An incomplete journal is left for run(), which passes on that it is incomplete.
    if (!complete_ || journal_.size() < atLeast) return;
    colliders_.current = bodies_.current = vehicles_.current = false;
    taken_.swap(journal_);
    journal_.clear();
    journalComplete_ = true;
    ++round_;
    if (!physics.prepare(*this)) {
        // Back in the journal in their order, the removed ones too, for the step to see.
        std::vector<ObjectRef> kept = std::move(taken_);
        taken_.clear();
        for (const ObjectRef& ref : kept)
            if (auto* o = static_cast<SceneObject*>(ref.get()))
                journal(*o);
            else
                journal_.push_back(ref);
        return;
    }
    taken_.clear();
}

void PhysicsSceneView::journal(SceneObject& object) {
    if (object.physicsJournalled_ == round_) return;
    object.physicsJournalled_ = round_;
    journal_.push_back(object.ref());
}

void PhysicsSceneView::restartJournal() {
    journal_.clear();
    complete_ = false;
}

// Filled on the first request after the flags are reset, then reused. The span points into the
// listing and holds only until it is refilled.
template <class T>
std::span<T* const> PhysicsSceneView::list(Listing<T>& listing) {
    if (!listing.current) {
        listing.items.clear();
        for (T* c : world_.activeComponentsOf<T>()) listing.items.push_back(c);
        listing.current = true;
    }
    return listing.items;
}

std::span<BoxCollider* const> PhysicsSceneView::colliders() { return list(colliders_); }
std::span<Rigidbody* const> PhysicsSceneView::bodies() { return list(bodies_); }
std::span<VehicleController* const> PhysicsSceneView::vehicles() { return list(vehicles_); }

// A beginning is dropped if either reference tests false; an end is passed on by id without that
// test.
void PhysicsSceneView::overlapBegan(ObjectRef body, ObjectRef trigger) {
    if (body && trigger) triggers_.report(body.id(), trigger.id());
}

void PhysicsSceneView::overlapEnded(ObjectRef body, ObjectRef trigger) { triggers_.unreport(body.id(), trigger.id()); }

}  // namespace br::engine
