// What the scene loader knows of each registered component class: its fields with their types and
// its operations with their argument kinds, read once from the describe() of a throw-away instance.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/class_table.h"
#include "platform/describe.h"
#include "platform/scene.h"

namespace br::engine {
struct ComponentClass;
}

namespace br::engine::scene_file {

// "an int", "a list of strings", "a reference to a Text component" ...
std::string fieldTypeName(FieldType type, const char* componentType = nullptr);

struct FieldInfo {
    std::string name;
    FieldType type = FieldType::Int;
    // Component references only: the field's type and the check that a component is of it.
    const char* componentType = nullptr;
    bool (*accepts)(Component*) = nullptr;
    // String fields naming a file of the content folder: where it lies.
    bool namesContent = false;
    std::string contentFolder, contentExtension;
    ContentFolder content() const { return {contentFolder, contentExtension}; }
    // Numbers only: the values the code relies on, when the describe() gives them.
    std::optional<FieldRule> rule;
};

struct ClassInfo {
    std::string name;                            // as registered and written in scene files
    std::string typeName;                        // what instances answer to typeName(), which bindings match against
    std::unique_ptr<Component> sample;           // never attached to a world
    const ComponentClass* registered = nullptr;  // the registry's entry, which lives as long as the process
    std::vector<FieldInfo> fields;               // in describe order; a name described twice keeps the first
    std::vector<std::pair<std::string, ArgKind>> operations;

    const FieldInfo* field(std::string_view fieldName) const;
    std::optional<ArgKind> operation(std::string_view opName) const;
    bool hasEvent(std::string_view event) const;
    // Whether the event hands its bindings a float of its own (a slider's value).
    bool eventCarriesFloat(std::string_view event) const;
    bool isA(bool (*accepts)(Component*)) const { return accepts(sample.get()); }
};

// Classes of the global component registry, read on first use and kept for one check.
class ClassCatalog {
public:
    // Null when no class is registered under that name.
    const ClassInfo* find(std::string_view name);
    std::vector<std::string> registeredNames() const;

private:
    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> classes_;
};

}  // namespace br::engine::scene_file
