// The runtime as components reach it: services, time, scenes, sequences, delayed calls, removal
// and lookup.
#pragma once

#include <string_view>

#include "platform/device_log.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/sequence.h"
#include "platform/services.h"
#include "platform/timing.h"
#include "platform/tween.h"

namespace br {

class IRuntime {
public:
    virtual ~IRuntime() = default;

    virtual const Services& services() const = 0;
    virtual ITime& time() = 0;
    virtual ISceneLoader& scenes() = 0;
    virtual ITweens& tweens() = 0;

    virtual void startSequence(Component& host, Sequence sequence) = 0;
    virtual void invoke(Component& host, std::string_view operation, float seconds) = 0;
    // The component's enabled switch has just been flipped (Component::setEnabled).
    virtual void enabledChanged(Component& component) = 0;

    // Marks an object for removal at the end of this frame.
    virtual void destroy(GameObject& object) = 0;
    // The first live component, in scene order, that `accepts` takes (active or not). `accepts`
    // must answer by class alone: the runtime asks it once per class, not once per component.
    virtual Component* findComponent(bool (*accepts)(Component*)) const = 0;

    template <class T>
    T* FindObjectOfType() const {
        return static_cast<T*>(findComponent([](Component* c) { return dynamic_cast<T*>(c) != nullptr; }));
    }
};

inline const Services& Component::services() const { return runtime_->services(); }
inline void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    runtime_->enabledChanged(*this);
}
inline void Component::StartSequence(Sequence sequence) { runtime_->startSequence(*this, std::move(sequence)); }
inline void Component::Invoke(std::string_view name, float seconds) { runtime_->invoke(*this, name, seconds); }
inline void Component::Log(std::string_view line) const { runtime_->services().log->write(line); }

}  // namespace br
