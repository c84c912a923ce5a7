// Animator state: a state machine of named states, moved along by named triggers and bool
// parameters, or played by name; the root-motion switch; and behaviours told when the animator
// enters or leaves the states they are attached to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"

namespace br {

class Animator : public Component {
public:
    static constexpr const char* kTypeName = "Animator";
    // Enters `state` at once (leaving the current one), whether or not a transition leads there.
    virtual void Play(std::string_view state) = 0;
    virtual const std::string& currentState() const = 0;
    // A trigger that the current state has no transition on stays set until a state entered later
    // takes it, or it is reset.
    virtual void SetTrigger(std::string_view name) = 0;
    virtual void ResetTrigger(std::string_view name) = 0;
    virtual bool isTriggerSet(std::string_view name) const = 0;
    virtual void SetBool(std::string_view name, bool value) = 0;
    virtual bool GetBool(std::string_view name) const = 0;
    virtual bool applyRootMotion() const = 0;
    virtual void setApplyRootMotion(bool on) = 0;
};

// A behaviour attached to states of the animator on its own object: the animator calls it when it
// enters or leaves one of `states` (every state when the list is empty).
class AnimatorStateBehaviour : public Component {
public:
    std::vector<std::string> states;

    virtual void OnStateEnter(Animator& /*animator*/, const std::string& /*state*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const std::string& /*state*/) {}

    bool attachedTo(const std::string& state) const {
        if (states.empty()) return true;
        for (const auto& s : states)
            if (s == state) return true;
        return false;
    }
    // Derived classes describe this field first, then their own.
    void describeStates(Describer& d) { d.field("states", states); }
};

}  // namespace br
