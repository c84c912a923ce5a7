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

// A describer that hears each plain field as its type, for the two that list a class's fields (this
// table and the scene loader's class catalog); what they keep of a field is their own.
class FieldTypeListener : public Describer {
public:
    using Describer::field;
    void field(std::string_view n, int&) override { fieldOfType(n, FieldType::Int); }
    void field(std::string_view n, float&) override { fieldOfType(n, FieldType::Float); }
    void field(std::string_view n, bool&) override { fieldOfType(n, FieldType::Bool); }
    void field(std::string_view n, std::string&) override { fieldOfType(n, FieldType::String); }
    void field(std::string_view n, Vec3&) override { fieldOfType(n, FieldType::Vector); }
    void field(std::string_view n, Color&) override { fieldOfType(n, FieldType::Colour); }
    void field(std::string_view n, ObjectRef&) override { fieldOfType(n, FieldType::Object); }
    void field(std::string_view n, std::vector<int>&) override { fieldOfType(n, FieldType::IntList); }
    void field(std::string_view n, std::vector<float>&) override { fieldOfType(n, FieldType::FloatList); }
    void field(std::string_view n, std::vector<std::string>&) override { fieldOfType(n, FieldType::StringList); }
    void field(std::string_view n, std::vector<ObjectRef>&) override { fieldOfType(n, FieldType::ObjectList); }

protected:
    virtual void fieldOfType(std::string_view name, FieldType type) = 0;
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
