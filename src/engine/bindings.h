// Bindings from UI events (a button's click, a slider's change) to operations by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/describe.h"
#include "platform/handle.h"

namespace br::engine {

class World;

struct Binding {
    ObjectRef target;       // the object whose component runs the operation
    std::string component;  // its class name; empty means the first component that has the operation
    std::string operation;
    OpArg argument;  // matches the operation's kind; empty for a float operation takes the event's value
};

// A component whose events can be bound in a scene file.
class BindingHost {
public:
    virtual ~BindingHost() = default;
    // The bindings of one event ("onClick", "onValueChanged"), or null if the component has no such event.
    virtual std::vector<Binding>* bindings(std::string_view event) = 0;
};

// The component on `target` that a binding names, or null.
Component* bindingReceiver(GameObject& target, std::string_view component, std::string_view operation);

// True when a binding means the object's own SetActive(bool), which every object answers.
bool isObjectSetActive(GameObject& target, std::string_view component, std::string_view operation);

// Whether `argument` is what an operation of `kind` takes.
bool argumentFits(ArgKind kind, const OpArg& argument);

// Runs every binding in order. A binding whose target or operation has gone writes one diagnostic line.
void runBindings(World& world, const std::vector<Binding>& bindings, const OpArg& eventValue = {});

}  // namespace br::engine
