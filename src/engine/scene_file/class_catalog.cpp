#include "engine/scene_file/class_catalog.h"

#include <algorithm>

#include "engine/bindings.h"
#include "engine/component_registry.h"
#include "platform/ui.h"

namespace br::engine::scene_file {

std::string fieldKindName(FieldKind kind, const char* componentType) {
    const std::string type = componentType ? componentType : "?";
    switch (kind) {
        case FieldKind::Int: return "an int";
        case FieldKind::Float: return "a number";
        case FieldKind::Bool: return "true or false";
        case FieldKind::String: return "a string";
        case FieldKind::Vector: return "a vector [x, y, z]";
        case FieldKind::Colour: return "a colour [r, g, b] or [r, g, b, a]";
        case FieldKind::Object: return "an object path or null";
        case FieldKind::IntList: return "a list of ints";
        case FieldKind::FloatList: return "a list of numbers";
        case FieldKind::StringList: return "a list of strings";
        case FieldKind::ObjectList: return "a list of object paths";
        case FieldKind::Component:
            return "a path, { \"object\": PATH, \"component\": TYPE } or null for a " + type + " reference";
        case FieldKind::ComponentList: return "a list of " + type + " references";
    }
    return "?";
}

namespace {

class FieldLister final : public Describer {
public:
    explicit FieldLister(ClassInfo& info) : info_(info) {}
    using Describer::field;
    void field(std::string_view n, int&) override { add(n, FieldKind::Int); }
    void field(std::string_view n, float&) override { add(n, FieldKind::Float); }
    void field(std::string_view n, bool&) override { add(n, FieldKind::Bool); }
    void field(std::string_view n, std::string&) override { add(n, FieldKind::String); }
    void field(std::string_view n, Vec3&) override { add(n, FieldKind::Vector); }
    void field(std::string_view n, Color&) override { add(n, FieldKind::Colour); }
    void field(std::string_view n, ObjectRef&) override { add(n, FieldKind::Object); }
    void field(std::string_view n, std::vector<int>&) override { add(n, FieldKind::IntList); }
    void field(std::string_view n, std::vector<float>&) override { add(n, FieldKind::FloatList); }
    void field(std::string_view n, std::vector<std::string>&) override { add(n, FieldKind::StringList); }
    void field(std::string_view n, std::vector<ObjectRef>&) override { add(n, FieldKind::ObjectList); }
    void componentField(std::string_view n, const ComponentRefSlot& slot) override {
        add(n, FieldKind::Component, slot.typeName, slot.accepts);
    }
    void componentList(std::string_view n, const ComponentRefListSlot& slot) override {
        add(n, FieldKind::ComponentList, slot.typeName, slot.accepts);
    }
    void fieldRule(std::string_view, const FieldRule& rule) override {
        if (justAdded_) info_.fields.back().rule = rule;
    }
    void contentPath(std::string_view n, std::string&, ContentFolder where) override {
        if (info_.field(n)) {
            justAdded_ = false;
            return;
        }
        add(n, FieldKind::String);
        FieldInfo& f = info_.fields.back();
        f.namesContent = true;
        f.contentFolder = std::string(where.folder);
        f.contentExtension = std::string(where.extension);
    }
    void operation(std::string_view n, const Operation& op) override {
        if (!info_.operation(n)) info_.operations.emplace_back(std::string(n), op.kind);
    }

private:
    void add(std::string_view n, FieldKind kind, const char* type = nullptr, bool (*accepts)(Component*) = nullptr) {
        justAdded_ = !info_.field(n);
        if (!justAdded_) return;
        FieldInfo& f = info_.fields.emplace_back();
        f.name = std::string(n);
        f.kind = kind;
        f.componentType = type;
        f.accepts = accepts;
    }
    ClassInfo& info_;
    bool justAdded_ = false;  // whether the field just described was new, so its rule is the one kept
};

}  // namespace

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

bool ClassInfo::hasEvent(std::string_view event) const {
    auto* host = dynamic_cast<BindingHost*>(sample.get());
    return host && host->bindings(event) != nullptr;
}

bool ClassInfo::eventCarriesFloat(std::string_view event) const {
    return dynamic_cast<Slider*>(sample.get()) && (event == "onValueChanged" || event == "onEndDrag");
}

const ClassInfo* ClassCatalog::find(std::string_view name) {
    if (auto it = classes_.find(name); it != classes_.end()) return it->second.get();
    const ComponentClass* cls = ComponentRegistry::global().find(name);
    if (!cls) return nullptr;
    auto info = std::make_unique<ClassInfo>();
    info->name = std::string(name);
    info->sample = cls->create();
    info->typeName = info->sample->typeName();
    FieldLister lister(*info);
    info->sample->describe(lister);
    return classes_.emplace(std::string(name), std::move(info)).first->second.get();
}

std::vector<std::string> ClassCatalog::registeredNames() const { return ComponentRegistry::global().names(); }

}  // namespace br::engine::scene_file
