// Colliders as components. A collider can be switched off with its component's enabled switch;
// trigger entry and exit reach the components of both objects (see Component::OnTriggerEnter).
#pragma once

#include "platform/scene.h"
#include "platform/types.h"

namespace br {

class BoxCollider : public Component {
public:
    static constexpr const char* kTypeName = "BoxCollider";
    virtual Vec3 center() const = 0;
    virtual Vec3 size() const = 0;
    virtual bool isTrigger() const = 0;
};

// The axes on which a body is held still, as bits of Rigidbody::freezes().
enum Freeze : unsigned {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 0,
    kFreezePositionY = 1u << 1,
    kFreezePositionZ = 1u << 2,
    kFreezeRotationX = 1u << 3,
    kFreezeRotationY = 1u << 4,
    kFreezeRotationZ = 1u << 5,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// A physics body on a scene object, moved by the physics engine.
class Rigidbody : public Component {
public:
    static constexpr const char* kTypeName = "Rigidbody";
    // Kilograms; 0 or less makes a body nothing moves.
    virtual float mass() const = 0;
    virtual void setMass(float kg) = 0;
    virtual unsigned freezes() const = 0;
    virtual void setFreezes(unsigned axes) = 0;
    // A body at rest may fall asleep (costing nothing until something wakes it); off, it never does.
    virtual bool canSleep() const = 0;
    void freezeAll() { setFreezes(kFreezeAll); }
    void clearFreezes() { setFreezes(kFreezeNone); }
    // Metres per second along the world axes, as the last physics step left it. A velocity set by
    // game code replaces it at the next step (and reads back at once); frozen axes keep none.
    virtual Vec3 velocity() const = 0;
    virtual void setVelocity(Vec3 metresPerSecond) = 0;

    // The physics engine's side. takeVelocityRequest hands over, once, a velocity game code set since
    // the last step; reportVelocity records what the step left.
    virtual bool takeVelocityRequest(Vec3& velocity) = 0;
    virtual void reportVelocity(Vec3 velocity) = 0;
};

}  // namespace br
