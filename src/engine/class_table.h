// A component class's fields and operations by name, read once from the describe() of a sample
// instance, so that bindings, delayed calls and the scenario runner look names up without
// describing anything again.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/describe.h"

namespace br::engine {

// One list of field types for the whole engine: the scene loader's class catalog checks a file's
// values against the same types this table gives bindings and the class reference.
enum class FieldType {
    Int,
    Float,
    Bool,
    String,
    Vector,
    Colour,
    Object,
    IntList,
    FloatList,
    StringList,
    ObjectList,
    Component,
    ComponentList
};

struct FieldEntry {
    std::string name;
    FieldType type = FieldType::Int;
    std::optional<FieldRule> rule;         // when the describe() gives one
    const char* componentType = nullptr;   // component references: the type they take
    std::optional<ContentFolder> content;  // strings naming a file of the content folder: where it lies
};

struct OperationEntry {
    std::string name;
    ArgKind kind = ArgKind::None;
    ClassOperation run;  // takes an instance of the class and an argument of `kind`
};

struct CallEntry {
    std::string name;
    std::vector<ParamKind> params;
    ClassCall run;  // takes an instance of the class and arguments matching `params`
};

class ClassTable {
public:
    // Describes the sample once. A name described twice keeps its first entry, as a lookup by
    // describing found the first.
    static std::unique_ptr<ClassTable> read(Component& sample);

    const OperationEntry* operation(std::string_view name) const;
    const FieldEntry* field(std::string_view name) const;
    // An operation of several arguments or a vector, by name (see Describer::call).
    const CallEntry* call(std::string_view name) const;
    // In describe order.
    const std::vector<OperationEntry>& operations() const { return operations_; }
    const std::vector<FieldEntry>& fields() const { return fields_; }

private:
    friend class TableReader;
    std::vector<FieldEntry> fields_;
    std::vector<OperationEntry> operations_;
    std::vector<CallEntry> calls_;
};

}  // namespace br::engine
