// The scene as a physics step sees it (platform/physics_step.h): the components that take part,
// read from the runtime's class lists once per step, the journal of objects changed since the
// previous step, and overlap reports handed to the trigger bookkeeping, which delivers them after
// the step. The journal is fed by the pose and layer setters and by the scene index as components
// join and leave; each object goes in at most once per step, marked by the journal's round.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics_step.h"

namespace br::engine {

class SceneObject;
class TriggerTracker;
class World;

class PhysicsSceneView final : public PhysicsScene {
public:
    PhysicsSceneView(World& world, TriggerTracker& triggers) : world_(world), triggers_(triggers) {}

    // One step of `physics` over the scene as it is now.
    void run(PhysicsStep& physics, float seconds);

    std::span<BoxCollider* const> colliders() override;
    std::span<Rigidbody* const> bodies() override;
    std::span<VehicleController* const> vehicles() override;
    void overlapBegan(ObjectRef body, ObjectRef trigger) override;
    void overlapEnded(ObjectRef body, ObjectRef trigger) override;
    bool changesJournalled() override { return journalComplete_; }
    std::span<const ObjectRef> changedObjects() override { return taken_; }

    void journal(SceneObject& object);
    // Hands `physics` the journal ahead of the next step when it names at least `atLeast` objects
    // (PhysicsStep::prepare); what it does not take in stays for the step.
    void prepareIfMany(PhysicsStep& physics, std::size_t atLeast);
    // What was journalled so far no longer counts as complete: the next step is told to look at
    // everything (a physics step was plugged in that saw none of it).
    void restartJournal();

private:
    template <class T>
    struct Listing {
        std::vector<T*> items;
        bool current = false;
    };
    template <class T>
    std::span<T* const> list(Listing<T>& listing);

    World& world_;
    TriggerTracker& triggers_;
    Listing<BoxCollider> colliders_;
    Listing<Rigidbody> bodies_;
    Listing<VehicleController> vehicles_;
    std::vector<ObjectRef> journal_, taken_;
    std::uint64_t round_ = 1;
    bool complete_ = false;         // journal_ holds every change since the last step
    bool journalComplete_ = false;  // taken_ does, for the step being run
};

}  // namespace br::engine
