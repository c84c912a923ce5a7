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

// A physics body on a scene object, moved by the physics engine.
class Rigidbody : public Component {
public:
    static constexpr const char* kTypeName = "Rigidbody";
};

}  // namespace br
