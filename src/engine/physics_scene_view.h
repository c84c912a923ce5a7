// The scene as a physics step sees it (platform/physics_step.h): the components that take part,
// read from the runtime's class lists once per step, and overlap reports handed to the trigger
// bookkeeping, which delivers them after the step.
#pragma once

#include <vector>

#include "platform/physics_step.h"

namespace br::engine {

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
};

}  // namespace br::engine
