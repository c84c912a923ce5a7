/*
 * Turns a scene model into live objects in a World, in two passes over the model. The first pass
 * creates every object and component and records them in index order. The second writes field
 * values and appends event bindings, turning the model's indices into references through those
 * records. Fields are written by handing a FieldSetter to each component's describe(), which
 * offers its members by name for the setter to fill. Both passes share one try block, so an
 * exception in either discards the roots made so far and yields one error line.
 */
#include "engine/scene_file/scene_builder.h"

#include <cstdint>
#include <stdexcept>

#include "engine/bindings.h"
#include "engine/describe_tools.h"

namespace br::engine::scene_file {

namespace {

// Sets a component's fields from the model through its describe(). A name the class describes
// twice is set the first time only, as the check read it.
class FieldSetter final : public Describer {
public:
    // Keeps references to all four vectors, so they must outlive the setter. `objects` and
    // `components` must already be complete, since a field may refer to an object later in the
    // model.
    FieldSetter(const std::vector<ModelField>& fields, const std::vector<SceneObject*>& objects,
                const std::vector<Component*>& components, const std::vector<std::size_t>& firstComponent)
        : fields_(fields), objects_(objects), components_(components), firstComponent_(firstComponent) {
        if (fields.size() > kInlineFields) doneMany_.assign(fields.size(), false);
    }

    using Describer::field;
    // The type of `v` picks the value type looked for in the model; nothing is converted, so a
    // float member is filled only from a stored float.
    void field(std::string_view n, int& v) override { plain(n, v); }
    void field(std::string_view n, float& v) override { plain(n, v); }
    void field(std::string_view n, bool& v) override { plain(n, v); }
    void field(std::string_view n, std::string& v) override { plain(n, v); }
    void field(std::string_view n, Vec3& v) override { plain(n, v); }
    void field(std::string_view n, Color& v) override { plain(n, v); }
    void field(std::string_view n, std::vector<int>& v) override { plain(n, v); }
    void field(std::string_view n, std::vector<float>& v) override { plain(n, v); }
    void field(std::string_view n, std::vector<std::string>& v) override { plain(n, v); }
    void field(std::string_view n, ObjectRef& v) override {
        if (auto* t = take<ObjectTarget>(n)) v = object(*t);
    }
    void field(std::string_view n, std::vector<ObjectRef>& v) override {
        if (auto* list = take<std::vector<ObjectTarget>>(n)) {
            // The model's list replaces whatever the class put there by default; a field the model
            // does not name keeps its default. An unset target still adds an empty reference, so
            // positions in the list are kept.
            v.clear();
            for (const auto& t : *list) v.push_back(object(t));
        }
    }
    void componentField(std::string_view n, const ComponentRefSlot& slot) override {
        if (auto* t = take<ComponentTarget>(n)) slot.assign(component(*t));
    }
    void componentList(std::string_view n, const ComponentRefListSlot& slot) override {
        if (auto* list = take<std::vector<ComponentTarget>>(n)) {
            std::vector<SlotId> ids;
            for (const auto& t : *list) ids.push_back(component(t));
            slot.assign(std::move(ids));
        }
    }
    void operation(std::string_view, const Operation&) override {}

private:
    // Finds the first unused model field of this name and marks it used before looking at its
    // type. Null means either no such field or a value of another type, and callers then leave the
    // member alone.
    template <class T>
    const T* take(std::string_view name) {
        for (size_t i = 0; i < fields_.size(); ++i)
            if (!done(i) && fields_[i].name == name) {
                markDone(i);
                return std::get_if<T>(&fields_[i].value);
            }
        return nullptr;
    }
    // Most components set a handful of fields: their marks fit in one word, with no allocation.
    static constexpr std::size_t kInlineFields = 64;
    // The shift stays below 64 because the single word is used only for up to 64 fields; with 65,
    // the marks are in doneMany_, which the constructor sized.
    bool done(std::size_t i) const { return fields_.size() > kInlineFields ? doneMany_[i] : (doneFew_ >> i) & 1u; }
    void markDone(std::size_t i) {
        if (fields_.size() > kInlineFields)
            doneMany_[i] = true;
        else
            doneFew_ |= std::uint64_t{1} << i;
    }
    template <class T>
    void plain(std::string_view name, T& out) {
        if (auto* v = take<T>(name)) out = *v;
    }
    // A negative index means no object and gives an empty reference; other indices are not
    // range-checked here.
    ObjectRef object(ObjectTarget t) const {
        return t.object < 0 ? ObjectRef{} : objects_[static_cast<size_t>(t.object)]->ref();
    }
    // `t.component` counts within its object. If objects have 2, 0 and 3 components,
    // firstComponent_ is 0, 2, 2, and component 1 of object 2 is components_[2 + 1].
    SlotId component(ComponentTarget t) const {
        return t.object < 0
                   ? SlotId{}
                   : components_[firstComponent_[static_cast<size_t>(t.object)] + static_cast<size_t>(t.component)]
                         ->slot();
    }

    const std::vector<ModelField>& fields_;
    std::uint64_t doneFew_ = 0;
    std::vector<bool> doneMany_;
    const std::vector<SceneObject*>& objects_;
    const std::vector<Component*>& components_;       // every object's, in model order
    const std::vector<std::size_t>& firstComponent_;  // by object, its first in components_
};

}  // namespace

std::optional<std::vector<SceneObject*>> buildScene(const SceneModel& model, World& world, const std::string& file,
                                                    std::vector<std::string>& errors) {
    const size_t count = model.objects.size();
    std::vector<SceneObject*> objects(count, nullptr);
    // All components in one list, each object's from its first: one allocation, not one per object.
    std::vector<std::size_t> firstComponent(count, 0);
    std::size_t componentCount = 0;
    for (size_t i = 0; i < count; ++i) {
        firstComponent[i] = componentCount;
        componentCount += model.objects[i].components.size();
    }
    std::vector<Component*> components;
    components.reserve(componentCount);
    std::vector<SceneObject*> roots;
    try {
        // Every object and component first, so that references may point forward.
        for (size_t i = 0; i < count; ++i) {
            const ModelObject& m = model.objects[i];
            // A parent must come before its children in the model: entries not yet created are
            // still null here, and a null parent would make the child a root.
            SceneObject* parent = m.parent < 0 ? nullptr : objects[static_cast<size_t>(m.parent)];
            SceneObject& o = world.createObject(m.name, parent);
            objects[i] = &o;
            // Recorded before any later step can throw, so the handler's discard includes this
            // root.
            if (!parent) roots.push_back(&o);
            o.setActiveFlag(m.active);
            // A new object already stands at the origin, unturned, at scale 1, untagged on layer 0:
            // most of a scene's objects set none of these, and each set is journalled and indexed.
            if (!(m.position == o.localPosition())) o.setLocalPosition(m.position);
            if (!(m.rotation == Vec3{})) o.setLocalRotation(Quat::fromEulerDegrees(m.rotation));
            if (!(m.scale == o.localScale())) o.setLocalScale(m.scale);
            if (m.tag != o.tag()) o.setTag(m.tag);
            if (m.layer != o.layer()) o.setLayer(m.layer);
            o.reserveComponents(m.components.size());
            o.reserveChildren(m.children.size());
            for (const ModelComponent& mc : m.components) {
                // The registered overload returns a reference, so only the lookup by type name can
                // give null.
                Component* c = mc.registered ? &world.addComponent(o, *mc.registered) : world.addComponent(o, mc.type);
                if (!c) throw std::runtime_error("component class \"" + mc.type + "\" is no longer registered");
                // Before the object is awakened this only sets the flag; no step runs.
                if (!mc.enabled) c->setEnabled(false);
                // The order of these pushes must match the counting loop above, or firstComponent
                // would point at another object's components.
                components.push_back(c);
            }
        }
        for (size_t i = 0; i < count; ++i) {
            const ModelObject& m = model.objects[i];
            for (size_t k = 0; k < m.components.size(); ++k) {
                const ModelComponent& mc = m.components[k];
                Component& c = *components[firstComponent[i] + k];
                if (!mc.fields.empty()) {
                    FieldSetter setter(mc.fields, objects, components, firstComponent);
                    c.describe(setter);
                }
                for (const ModelEvent& event : mc.events) {
                    // A component that is no BindingHost and a host without this event both end
                    // with a null list, and so in the same error.
                    auto* host = dynamic_cast<BindingHost*>(&c);
                    std::vector<Binding>* list = host ? host->bindings(event.name) : nullptr;
                    if (!list) throw std::runtime_error(mc.type + " has no event \"" + event.name + "\"");
                    // Bindings are added after those already in the list. Unlike a reference
                    // field, a target has no "none" value here: it must be a valid object index.
                    for (const ModelBinding& b : event.bindings)
                        list->push_back(Binding{objects[static_cast<size_t>(b.target)]->ref(), b.component, b.operation,
                                                b.argument});
                }
            }
        }
    } catch (const std::exception& e) {
        world.discard(roots);
        errors.push_back(file + ": could not be built, nothing of it was kept: " + e.what());
        return std::nullopt;
    }
    return roots;
}

}  // namespace br::engine::scene_file
