// A component's fields and operations by name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/class_table.h"
#include "platform/describe.h"
#include "platform/scene.h"

namespace br::engine {

// A describer that ignores everything; visitors override what they look for.
class IgnoringDescriber : public Describer {
public:
    using Describer::field;
    void field(std::string_view, int&) override {}
    void field(std::string_view, float&) override {}
    void field(std::string_view, bool&) override {}
    void field(std::string_view, std::string&) override {}
    void field(std::string_view, Vec3&) override {}
    void field(std::string_view, Color&) override {}
    void field(std::string_view, ObjectRef&) override {}
    void field(std::string_view, std::vector<int>&) override {}
    void field(std::string_view, std::vector<float>&) override {}
    void field(std::string_view, std::vector<std::string>&) override {}
    void field(std::string_view, std::vector<ObjectRef>&) override {}
    void componentField(std::string_view, const ComponentRefSlot&) override {}
    void componentList(std::string_view, const ComponentRefListSlot&) override {}
    void operation(std::string_view, const Operation&) override {}
};

// The fields and operations of a component's class, read once per class (see class_table.h).
const ClassTable& classOf(Component& component);

// The operation a component's class has under `name`, or null.
const OperationEntry* operationOf(Component& component, std::string_view name);

// The operation a component registers under `name`, bound to that component.
std::optional<Operation> findOperation(Component& component, std::string_view name);

// Names of every operation a component registers, in describe order.
std::vector<std::string> operationNames(Component& component);

}  // namespace br::engine
