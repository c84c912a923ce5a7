/*
 * Turns a binding's names into a call on a live component. runBindings looks up each target and
 * operation at the moment its turn comes, chooses between the binding's argument and the event's
 * value, checks the kind and then runs the operation. A binding that cannot run is reported and
 * skipped, and the ones after it still get their turn.
 */
#include "engine/bindings.h"

#include "engine/describe_tools.h"
#include "engine/world.h"

namespace br::engine {

Component* bindingReceiver(GameObject& target, std::string_view component, std::string_view operation) {
    for (int i = 0, n = target.componentCount(); i < n; ++i) {
        Component* c = target.component(i);
        if (!component.empty() && component != c->typeName()) continue;
        if (operationOf(*c, operation)) return c;
    }
    return nullptr;
}

// A component that has its own SetActive operation takes precedence; the object itself answers
// only when bindingReceiver finds none.
bool isObjectSetActive(GameObject& target, std::string_view component, std::string_view operation) {
    return operation == "SetActive" && (component.empty() || component == "GameObject") &&
           !bindingReceiver(target, component, operation);
}

// The match is exact, with no conversion: an int 1 does not fit a Float operation.
bool argumentFits(ArgKind kind, const OpArg& argument) {
    switch (kind) {
        case ArgKind::None: return std::holds_alternative<std::monostate>(argument);
        case ArgKind::Bool: return std::holds_alternative<bool>(argument);
        case ArgKind::Int: return std::holds_alternative<int>(argument);
        case ArgKind::Float: return std::holds_alternative<float>(argument);
        case ArgKind::String: return std::holds_alternative<std::string>(argument);
    }
    return false;
}

void runBindings(World& world, const std::vector<Binding>& bindings, const OpArg& eventValue) {
    // A binding may reload the scene or remove objects; copy so the list can change under us.
    const std::vector<Binding> copy = bindings;
    for (const Binding& b : copy) {
        // Read inside the loop, so a target removed by an earlier binding is seen as gone here.
        GameObject* target = b.target.get();
        if (target && isObjectSetActive(*target, b.component, b.operation)) {
            if (const bool* on = std::get_if<bool>(&b.argument))
                target->SetActive(*on);
            else
                world.diagnostic("binding: SetActive on " + target->path() + " needs a bool argument; skipped");
            continue;
        }
        Component* receiver = target ? bindingReceiver(*target, b.component, b.operation) : nullptr;
        const OperationEntry* op = receiver ? operationOf(*receiver, b.operation) : nullptr;
        if (!op) {
            world.diagnostic("binding: " + (b.component.empty() ? std::string("a component") : b.component) + "." +
                             b.operation + " is not there any more; skipped");
            continue;
        }
        // A slider moved to 0.5 passes 0.5 to a Float operation whose binding has no argument; a
        // binding that stores 1.0 passes 1.0 whatever the event says.
        const OpArg& argument = op->kind == ArgKind::Float && std::holds_alternative<std::monostate>(b.argument) &&
                                        std::holds_alternative<float>(eventValue)
                                    ? eventValue
                                    : b.argument;
        if (!argumentFits(op->kind, argument)) {
            world.diagnostic("binding: " + std::string(receiver->typeName()) + "." + b.operation + " takes " +
                             argKindName(op->kind) + ", and the binding does not give one; skipped");
            continue;
        }
        op->run(*receiver, argument);
    }
}

}  // namespace br::engine
