/*
 * Builds a class's table by letting a sample instance describe itself to a TableReader, then
 * answers lookups by name from the stored lists. Only TableReader adds entries, and only during
 * ClassTable::read(), so pointers the lookups return stay good as long as the table lives.
 */
#include "engine/class_table.h"

#include <utility>

#include "platform/scene.h"

namespace br::engine {

// Stays out of an unnamed namespace because ClassTable's friend declaration names
// br::engine::TableReader; elsewhere it would be another class without access to the lists.
class TableReader final : public FieldTypeListener {
public:
    explicit TableReader(ClassTable& table) : table_(table) {}
    void componentField(std::string_view n, const ComponentRefSlot& slot) override {
        add(n, FieldType::Component);
        // For a repeated name back() is some earlier entry, perhaps of another field, so details
        // are written only when add() has just appended one.
        if (justAdded_) table_.fields_.back().componentType = slot.typeName;
    }
    void componentList(std::string_view n, const ComponentRefListSlot& slot) override {
        add(n, FieldType::ComponentList);
        if (justAdded_) table_.fields_.back().componentType = slot.typeName;
    }
    void contentPath(std::string_view n, std::string&, ContentFolder where) override {
        add(n, FieldType::String);
        if (justAdded_) table_.fields_.back().content = where;
    }
    void classOperation(std::string_view n, ArgKind kind, Component&, const ClassOperation& run) override {
        if (!table_.operation(n)) table_.operations_.push_back({std::string(n), kind, run});
    }
    // The name is ignored: a rule belongs to the field described just before it, so describe()
    // must give the rule right after its field.
    void fieldRule(std::string_view, const FieldRule& rule) override {
        if (justAdded_) table_.fields_.back().rule = rule;
    }
    void classCall(std::string_view n, std::vector<ParamKind> params, Component&, const ClassCall& run) override {
        // Calls and operations are separate lists, so one name may stand in both.
        if (!table_.call(n)) table_.calls_.push_back({std::string(n), std::move(params), run});
    }
    // Every op() arrives through classOperation; a describe() that hands over a bound operation
    // of its own has none the table could run on another instance.
    void operation(std::string_view, const Operation&) override {}

private:
    void fieldOfType(std::string_view n, FieldType type) override { add(n, type); }
    void add(std::string_view n, FieldType type) {
        // Must be set before the push, after which the name would always be found.
        justAdded_ = !table_.field(n);
        if (justAdded_) table_.fields_.push_back({std::string(n), type, std::nullopt, nullptr, std::nullopt});
    }
    ClassTable& table_;
    bool justAdded_ = false;  // whether the field just described was new, so its rule is the one kept
};

std::unique_ptr<ClassTable> ClassTable::read(Component& sample) {
    auto table = std::make_unique<ClassTable>();
    TableReader reader(*table);
    sample.describe(reader);
    return table;
}

// A linear search; null means the class has no such operation.
const OperationEntry* ClassTable::operation(std::string_view name) const {
    for (const auto& op : operations_)
        if (op.name == name) return &op;
    return nullptr;
}

const CallEntry* ClassTable::call(std::string_view name) const {
    for (const auto& c : calls_)
        if (c.name == name) return &c;
    return nullptr;
}

const FieldEntry* ClassTable::field(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace br::engine
