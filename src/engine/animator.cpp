/*
 * Runs a state machine for one object and tells its AnimatorStateBehaviours which state is left
 * and which is entered. Play, SetTrigger and SetBool first make their own change and then call
 * follow, which picks matching transitions and takes each through enter, and enter reports through
 * notify. follow and notify share depth_, so a call made from inside a callback still changes the
 * state or parameter but starts no chain of its own.
 */
#include "engine/animator.h"

#include <sstream>

#include "platform/runtime.h"

namespace br::engine {

namespace {
// A state machine whose transitions lead round in a circle would otherwise never settle.
constexpr int kMostTransitionsPerCall = 16;
}  // namespace

void AnimatorComponent::describe(Describer& d) {
    d.field("state", state_);
    d.field("applyRootMotion", rootMotion_);
    d.field("transitions", transitions);
    d.op("Play", this, &AnimatorComponent::playNamed);
    d.op("SetTrigger", this, &AnimatorComponent::triggerNamed);
}

// Tokens are split at whitespace, so names cannot contain spaces, and a missing token leaves its
// string empty. `out` may be partly filled when this returns false.
bool AnimatorComponent::parseTransition(const std::string& text, Transition& out, std::string& problem) {
    std::istringstream in(text);
    std::string arrow, kind, condition, extra;
    in >> out.from >> arrow >> out.to >> kind >> condition;
    if (out.from.empty() || arrow != "->" || out.to.empty() || out.to == "*") {
        problem = "expected \"FROM -> TO on TRIGGER\" or \"FROM -> TO if [!]BOOL\"";
        return false;
    }
    if (in >> extra) {
        problem = "unexpected \"" + extra + "\" after the condition";
        return false;
    }
    if (kind == "on" && !condition.empty()) {
        out.trigger = condition;
        return true;
    }
    if (kind == "if" && !condition.empty() && condition != "!") {
        // "Walk -> Fly if !Rise" gives whenTrue false and parameter "Rise"; trigger stays empty,
        // which is how follow tells a bool condition from a trigger.
        out.whenTrue = condition[0] != '!';
        out.parameter = out.whenTrue ? condition : condition.substr(1);
        return true;
    }
    problem = "the condition must be \"on TRIGGER\" or \"if BOOL\" or \"if !BOOL\"";
    return false;
}

const std::vector<AnimatorComponent::Transition>& AnimatorComponent::parsedTransitions() {
    // Comparing with the text last read lets entries changed at run time take effect on the next
    // use, while unchanged bad entries are not logged again.
    if (parsedOnce_ && parsedFrom_ == transitions) return parsed_;
    parsedOnce_ = true;
    parsedFrom_ = transitions;
    parsed_.clear();
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        Transition t;
        std::string problem;
        if (parseTransition(transitions[i], t, problem))
            parsed_.push_back(std::move(t));
        else
            runtime().services().log->diagnostic("Animator on " + gameObject().path() + ": transitions entry " +
                                                 std::to_string(i) + " \"" + transitions[i] + "\": " + problem +
                                                 "; it is left out");
    }
    return parsed_;
}

void AnimatorComponent::Start() { notify(state_, true); }

void AnimatorComponent::Play(std::string_view state) {
    enter(std::string(state));
    follow();
}

void AnimatorComponent::SetTrigger(std::string_view name) {
    triggers_.insert(std::string(name));
    follow();
}

void AnimatorComponent::SetBool(std::string_view name, bool value) {
    bools_[std::string(name)] = value;
    follow();
}

bool AnimatorComponent::GetBool(std::string_view name) const {
    auto it = bools_.find(std::string(name));
    // A bool that was never set reads as false, so "if !Rise" holds from the start.
    return it != bools_.end() && it->second;
}

void AnimatorComponent::follow() {
    // A behaviour called from here may set a trigger or play a state itself; the outermost call
    // does the following.
    if (depth_ > 0) return;
    ++depth_;
    for (int taken = 0; taken < kMostTransitionsPerCall; ++taken) {
        const Transition* next = nullptr;
        for (const Transition& t : parsedTransitions()) {
            // Being in the target state already rules a transition out, so "* -> Walk" cannot
            // re-enter Walk while its condition stays true.
            if (t.to == state_ || (t.from != "*" && t.from != state_)) continue;
            if (t.trigger.empty() ? GetBool(t.parameter) == t.whenTrue : isTriggerSet(t.trigger)) {
                next = &t;
                break;
            }
        }
        if (!next) break;
        const Transition t = *next;  // the list may be read again inside the callbacks
        // The trigger is taken before the callbacks run, so one that sets it again keeps it for a
        // later round.
        if (!t.trigger.empty()) triggers_.erase(t.trigger);
        enter(t.to);
    }
    --depth_;
}

void AnimatorComponent::enter(const std::string& state) {
    // A copy, because an exit callback may call Play and change state_ while other behaviours are
    // still being told.
    const std::string left = state_;
    if (!left.empty()) notify(left, false);
    state_ = state;
    notify(state_, true);
}

void AnimatorComponent::notify(const std::string& state, bool entering) {
    GameObject& object = gameObject();
    for (int i = 0; i < object.componentCount(); ++i) {
        auto* b = dynamic_cast<AnimatorStateBehaviour*>(object.component(i));
        if (!b || !b->isActiveAndEnabled() || !b->attachedTo(state)) continue;
        ++depth_;
        if (entering)
            b->OnStateEnter(*this, state);
        else
            b->OnStateExit(*this, state);
        --depth_;
    }
}

}  // namespace br::engine
