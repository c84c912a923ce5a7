#include "engine/bindings.h"

#include "engine/describe_tools.h"
#include "engine/world.h"

namespace br::engine {

Component* bindingReceiver(GameObject& target, std::string_view component, std::string_view operation) {
    for (int i = 0, n = target.componentCount(); i < n; ++i) {
        Component* c = target.component(i);
        if (!component.empty() && component != c->typeName()) continue;
        if (findOperation(*c, operation)) return c;
    }
    return nullptr;
}

bool isObjectSetActive(GameObject& target, std::string_view component, std::string_view operation) {
    return operation == "SetActive" && (component.empty() || component == "GameObject") &&
           !bindingReceiver(target, component, operation);
}

void runBindings(World& world, const std::vector<Binding>& bindings, const OpArg& eventValue) {
    // A binding may reload the scene or remove objects; copy so the list can change under us.
    const std::vector<Binding> copy = bindings;
    for (const Binding& b : copy) {
        GameObject* target = b.target.get();
        if (target && isObjectSetActive(*target, b.component, b.operation)) {
            if (const bool* on = std::get_if<bool>(&b.argument))
                target->SetActive(*on);
            else
                world.diagnostic("binding: SetActive on " + target->path() + " needs a bool argument; skipped");
            continue;
        }
        Component* receiver = target ? bindingReceiver(*target, b.component, b.operation) : nullptr;
        auto op = receiver ? findOperation(*receiver, b.operation) : std::nullopt;
        if (!op) {
            world.diagnostic("binding: " + (b.component.empty() ? std::string("a component") : b.component) + "." +
                             b.operation + " is not there any more; skipped");
            continue;
        }
        if (op->kind == ArgKind::Float && std::holds_alternative<std::monostate>(b.argument) &&
            std::holds_alternative<float>(eventValue))
            op->call(eventValue);
        else
            op->call(b.argument);
    }
}

}  // namespace br::engine
