/*
 * Turns a registered component class into data that a scene file's values can be checked against.
 * ClassCatalog::find creates one instance, runs its describe() through a FieldLister, and the
 * lister fills the ClassInfo's fields and operations. The instance stays in the ClassInfo because
 * hasEvent, eventCarriesFloat and isA answer by asking or casting a real object. Later finds of
 * the same name return the stored ClassInfo without describing the class again.
 */
#include "engine/scene_file/class_catalog.h"

#include <algorithm>

#include "engine/bindings.h"
#include "engine/component_registry.h"
#include "platform/ui.h"

namespace br::engine::scene_file {

// With "Text" as the component type, a ComponentList reads "a list of Text references"; with a
// null one the name is shown as "?".
std::string fieldTypeName(FieldType type, const char* componentType) {
    const std::string component = componentType ? componentType : "?";
    switch (type) {
        case FieldType::Int: return "an int";
        case FieldType::Float: return "a number";
        case FieldType::Bool: return "true or false";
        case FieldType::String: return "a string";
        case FieldType::Vector: return "a vector [x, y, z]";
        case FieldType::Colour: return "a colour [r, g, b] or [r, g, b, a]";
        case FieldType::Object: return "an object path or null";
        case FieldType::IntList: return "a list of ints";
        case FieldType::FloatList: return "a list of numbers";
        case FieldType::StringList: return "a list of strings";
        case FieldType::ObjectList: return "a list of object paths";
        case FieldType::Component:
            return "a path, { \"object\": PATH, \"component\": TYPE } or null for a " + component + " reference";
        case FieldType::ComponentList: return "a list of " + component + " references";
    }
    return "?";
}

namespace {

class FieldLister final : public FieldTypeListener {
public:
    explicit FieldLister(ClassInfo& info) : info_(info) {}
    void componentField(std::string_view n, const ComponentRefSlot& slot) override {
        add(n, FieldType::Component, slot.typeName, slot.accepts);
    }
    void componentList(std::string_view n, const ComponentRefListSlot& slot) override {
        add(n, FieldType::ComponentList, slot.typeName, slot.accepts);
    }
    // A rule carries no type and is matched to its field by order alone: it belongs to the field
    // described just before it. When that field was a repeat, nothing was appended, and back()
    // would be a different field, so the rule is dropped.
    void fieldRule(std::string_view, const FieldRule& rule) override {
        if (justAdded_) info_.fields.back().rule = rule;
    }
    void contentPath(std::string_view n, std::string&, ContentFolder where) override {
        // A repeated name must return before the lines below, which would otherwise mark whichever
        // field happens to be last as a content path.
        if (info_.field(n)) {
            justAdded_ = false;
            return;
        }
        add(n, FieldType::String);
        FieldInfo& f = info_.fields.back();
        f.namesContent = true;
        f.contentFolder = std::string(where.folder);
        f.contentExtension = std::string(where.extension);
    }
    void operation(std::string_view n, const Operation& op) override {
        // The first description of an operation wins, as with fields; the test is whether a kind
        // was found, not which one.
        if (!info_.operation(n)) info_.operations.emplace_back(std::string(n), op.kind);
    }

private:
    void fieldOfType(std::string_view n, FieldType fieldType) override { add(n, fieldType); }
    void add(std::string_view n, FieldType fieldType, const char* type = nullptr,
             bool (*accepts)(Component*) = nullptr) {
        justAdded_ = !info_.field(n);
        if (!justAdded_) return;
        FieldInfo& f = info_.fields.emplace_back();
        f.name = std::string(n);
        f.type = fieldType;
        f.componentType = type;
        f.accepts = accepts;
    }
    ClassInfo& info_;
    bool justAdded_ = false;  // whether the field just described was new, so its rule is the one kept
};

}  // namespace

// The pointer leads into the fields vector, so it holds only while no field is added; find() hands
// out a ClassInfo after describe() has finished.
const FieldInfo* ClassInfo::field(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

std::optional<ArgKind> ClassInfo::operation(std::string_view opName) const {
    for (const auto& [n, kind] : operations)
        if (n == opName) return kind;
    return std::nullopt;
}

// A sample that is no BindingHost has no events at all, so the cast giving null means false.
bool ClassInfo::hasEvent(std::string_view event) const {
    auto* host = dynamic_cast<BindingHost*>(sample.get());
    return host && host->bindings(event) != nullptr;
}

bool ClassInfo::eventCarriesFloat(std::string_view event) const {
    return dynamic_cast<Slider*>(sample.get()) && (event == "onValueChanged" || event == "onEndDrag");
}

const ClassInfo* ClassCatalog::find(std::string_view name) {
    // A name that is not registered is not remembered, so asking for it again goes back to the
    // registry.
    if (auto it = classes_.find(name); it != classes_.end()) return it->second.get();
    const ComponentClass* cls = ComponentRegistry::global().find(name);
    if (!cls) return nullptr;
    auto info = std::make_unique<ClassInfo>();
    info->name = std::string(name);
    info->registered = cls;
    info->sample = cls->create();
    info->typeName = info->sample->typeName();
    FieldLister lister(*info);
    info->sample->describe(lister);
    // The map owns each ClassInfo through a pointer, so the address returned here stays good while
    // further classes are added, until the catalog itself goes.
    return classes_.emplace(std::string(name), std::move(info)).first->second.get();
}

std::vector<std::string> ClassCatalog::registeredNames() const { return ComponentRegistry::global().names(); }

}  // namespace br::engine::scene_file
