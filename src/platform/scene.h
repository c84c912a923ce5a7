// The scene runtime as game code sees it: objects, transforms, components and their lifecycle.
//
// The runtime calls a component's steps at fixed moments of the frame (see ARCHITECTURE.md for the
// frame order). Game classes derive from Component, override the steps they need and list their
// public fields and operations in describe().
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/describe.h"
#include "platform/handle.h"
#include "platform/sequence.h"
#include "platform/types.h"

namespace br {

class Component;
class GameObject;
class IRuntime;
struct Services;

// Declares a component class's scene name; the same name is used by scene files and bindings.
#define BR_COMPONENT_TYPE(NAME)                    \
    static constexpr const char* kTypeName = NAME; \
    const char* typeName() const override { return kTypeName; }

class Transform {
public:
    virtual ~Transform() = default;
    virtual GameObject& gameObject() = 0;

    // World pose.
    virtual Vec3 position() const = 0;
    virtual void setPosition(Vec3 p) = 0;
    virtual Quat rotation() const = 0;
    virtual void setRotation(Quat q) = 0;

    // Pose relative to the parent.
    virtual Vec3 localPosition() const = 0;
    virtual void setLocalPosition(Vec3 p) = 0;
    virtual Quat localRotation() const = 0;
    virtual void setLocalRotation(Quat q) = 0;
    virtual Vec3 localScale() const = 0;
    virtual void setLocalScale(Vec3 s) = 0;

    // Turns the object so that its forward axis (+Z) points at a world position, up as +Y.
    virtual void lookAt(Vec3 target) = 0;
    // Rotates the object about a world axis through a world point by degrees.
    virtual void rotateAround(Vec3 point, Vec3 axis, float degrees) = 0;

    // A number that stays the same while no world pose in this object's subtree can have changed
    // (no pose or scale set on it, below it or above it, no object added below it or removed) and
    // becomes one never given before when one can: what was read of the subtree stands while it
    // reads the same.
    virtual std::uint64_t subtreePoseStamp() const = 0;
};

class GameObject {
public:
    virtual ~GameObject() = default;

    virtual const std::string& name() const = 0;
    // Names from the scene root down, joined by '/'.
    virtual std::string path() const = 0;
    virtual const std::string& tag() const = 0;
    virtual int layer() const = 0;

    virtual bool activeSelf() const = 0;
    virtual bool activeInHierarchy() const = 0;
    // Runs the enabling or disabling steps of the subtree inside this call.
    virtual void SetActive(bool active) = 0;

    virtual Transform& transform() = 0;
    virtual GameObject* parent() const = 0;
    virtual int childCount() const = 0;
    virtual GameObject* child(int index) const = 0;  // null when out of range
    // A descendant by relative path ("Panel/Button"), or null.
    virtual GameObject* find(std::string_view relativePath) const = 0;

    virtual int componentCount() const = 0;
    virtual Component* component(int index) const = 0;

    virtual ObjectRef ref() const = 0;
    virtual IRuntime& runtime() const = 0;
    // Keeps this root object when another scene is loaded.
    virtual void keepAcrossSceneLoads() = 0;

    template <class T>
    T* GetComponent() const;
};

class Component {
public:
    virtual ~Component() = default;
    virtual const char* typeName() const = 0;
    virtual void describe(Describer&) {}

    // Lifecycle steps, called by the runtime only.
    virtual void Awake() {}        // creation step
    virtual void OnEnable() {}     // enabling step
    virtual void Start() {}        // first-frame step
    virtual void FixedUpdate() {}  // physics step
    virtual void Update() {}       // per-frame step
    virtual void LateUpdate() {}   // after-frame step
    virtual void OnDisable() {}    // disabling step
    virtual void OnDestroy() {}    // destruction step
    virtual void OnTriggerEnter(GameObject& /*other*/) {}
    virtual void OnTriggerExit(GameObject& /*other*/) {}

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    IRuntime& runtime() const { return *runtime_; }
    const Services& services() const;
    SlotId slot() const { return slot_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

    // Starts a timed sequence hosted by this component; it runs at once up to its first wait.
    void StartSequence(Sequence sequence);
    // Runs the operation registered under `name` after `seconds` of game time.
    void Invoke(std::string_view name, float seconds);
    // Writes one line to the device log.
    void Log(std::string_view line) const;

    template <class T>
    T* GetComponent() const {
        return object_->GetComponent<T>();
    }

    // Called by the runtime alone, once, when it adds the component to an object. A component
    // that is attached already stays where it is.
    void attach(GameObject& object, IRuntime& runtime, SlotId slot) {
        if (object_) return;
        object_ = &object;
        runtime_ = &runtime;
        slot_ = slot;
    }

private:
    GameObject* object_ = nullptr;
    IRuntime* runtime_ = nullptr;
    SlotId slot_;
    bool enabled_ = true;
};

template <class T>
T* GameObject::GetComponent() const {
    for (int i = 0, n = componentCount(); i < n; ++i)
        if (auto* c = dynamic_cast<T*>(component(i))) return c;
    return nullptr;
}

template <class T>
Ref<T>::Ref(T* component) : id_(component ? component->slot() : SlotId{}) {}

template <class T>
bool Describer::accepts(Component* c) {
    return dynamic_cast<T*>(c) != nullptr;
}

// Text form of an object in log lines: its name, or "null" for an absent one.
inline std::string toLogText(const GameObject* object) { return object ? object->name() : "null"; }

}  // namespace br
