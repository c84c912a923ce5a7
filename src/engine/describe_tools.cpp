#include "engine/describe_tools.h"

#include "engine/component_registry.h"
#include "engine/world.h"

namespace br::engine {

const ClassTable& classOf(Component& component) {
    // A component of a world has its class's table in its record; one never attached (a sample)
    // is looked up by its class.
    if (component.slot() != SlotId{}) return static_cast<World&>(component.runtime()).classOf(component);
    return ComponentRegistry::global().tableOf(component);
}

const OperationEntry* operationOf(Component& component, std::string_view name) {
    return classOf(component).operation(name);
}

std::optional<Operation> findOperation(Component& component, std::string_view name) {
    const OperationEntry* op = operationOf(component, name);
    if (!op) return std::nullopt;
    return Operation{op->kind, [&component, op](const OpArg& a) { op->run(component, a); }};
}

std::vector<std::string> operationNames(Component& component) {
    std::vector<std::string> names;
    for (const auto& op : classOf(component).operations()) names.push_back(op.name);
    return names;
}

}  // namespace br::engine
