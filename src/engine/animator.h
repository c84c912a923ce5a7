// The runtime's animator: the state machine of platform/animation.h, with its transitions written
// in the scene as text, one per entry of `transitions`:
//
//   "Idle -> Walk on walk"     leaves Idle for Walk when the trigger "walk" is set (and takes it)
//   "Walk -> Fly if Rise"      when the bool "Rise" is true ("if !Rise": when it is false)
//   "* -> Walk on walk"        from any state but Walk itself
//
// Transitions are taken at once, inside the SetTrigger, SetBool or Play call that makes one true,
// first match in list order, chained until none applies. An entry that does not read as one of the
// forms above is reported once, naming the object and the entry, and left out.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/animation.h"

namespace br::engine {

class AnimatorComponent final : public Animator {
public:
    const char* typeName() const override { return kTypeName; }
    void Play(std::string_view state) override;
    const std::string& currentState() const override { return state_; }
    void SetTrigger(std::string_view name) override;
    void ResetTrigger(std::string_view name) override { triggers_.erase(std::string(name)); }
    bool isTriggerSet(std::string_view name) const override { return triggers_.count(std::string(name)) != 0; }
    void SetBool(std::string_view name, bool value) override;
    bool GetBool(std::string_view name) const override;
    bool applyRootMotion() const override { return rootMotion_; }
    void setApplyRootMotion(bool on) override { rootMotion_ = on; }
    void Awake() override { parsedTransitions(); }
    // The state the animator starts in is entered, for its behaviours, at the first frame.
    void Start() override;
    void describe(Describer& d) override;
    // The same, as operations that bindings and scenarios name ("Play", "SetTrigger").
    void playNamed(std::string state) { Play(state); }
    void triggerNamed(std::string name) { SetTrigger(name); }

    std::vector<std::string> transitions;

    struct Transition {
        std::string from;  // "*" for any state
        std::string to;
        std::string trigger;  // or, when empty, the bool `parameter` equal to `whenTrue`
        std::string parameter;
        bool whenTrue = true;
    };
    // Reads one entry of `transitions`; false, with `problem` saying what is wrong, when it is no transition.
    static bool parseTransition(const std::string& text, Transition& out, std::string& problem);

private:
    const std::vector<Transition>& parsedTransitions();
    void enter(const std::string& state);
    void follow();
    void notify(const std::string& state, bool entering);

    std::string state_;
    bool rootMotion_ = false;
    std::set<std::string> triggers_;
    std::map<std::string, bool> bools_;
    std::vector<Transition> parsed_;
    std::vector<std::string> parsedFrom_;  // the text `parsed_` was read from
    bool parsedOnce_ = false;
    int depth_ = 0;
};

}  // namespace br::engine
