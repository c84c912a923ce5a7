// Describing a component class once: its public fields and its public operations.
//
// Every component class lists its fields and operations in one describe() function. The same
// description serves the scene loader (fields by name), button and event bindings (operations by
// name with a constant argument), delayed calls by name, the scenario runner and the inspector.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/handle.h"
#include "platform/input.h"
#include "platform/types.h"

namespace br {

class Component;

// The constant argument of a bound operation.
enum class ArgKind { None, Bool, Int, Float, String };
using OpArg = std::variant<std::monostate, bool, int, float, std::string>;

struct Operation {
    ArgKind kind = ArgKind::None;
    std::function<void(const OpArg&)> call;  // the argument always matches kind
};

// An operation as its class has it, run on whichever instance of the class it is given. The
// runtime reads one per operation of each class, once, and looks operations up by name there.
using ClassOperation = std::function<void(Component& self, const OpArg&)>;

// An operation of several arguments, or of a vector (a screen position), and what it answers if it
// answers anything. A scene binding carries one constant and never reaches these; the scenario
// runner's `call` does, by name, as it reaches the one-argument operations.
enum class ParamKind { Bool, Int, Float, String, Vec2, Vec3 };
using CallArg = std::variant<bool, int, float, std::string, Vec2, Vec3>;
using ClassCall = std::function<std::optional<CallArg>(Component& self, const std::vector<CallArg>& args)>;

// A reference field to a component of some type, seen without its type.
struct ComponentRefSlot {
    const char* typeName;                // for messages
    bool (*accepts)(Component*);         // is this component of the field's type?
    std::function<void(SlotId)> assign;  // store a checked handle
    std::function<SlotId()> current;     // the handle held now
};

// A list of component references, seen without its type.
struct ComponentRefListSlot {
    const char* typeName;
    bool (*accepts)(Component*);
    std::function<void(std::vector<SlotId>)> assign;
    std::function<std::vector<SlotId>()> current;
};

// Where a string field's file lies in the content folder: `folder` (empty for content/ itself) and
// the `extension` the game adds to the name written in the scene ("sounds", ".wav" for a clip).
struct ContentFolder {
    std::string_view folder;
    std::string_view extension;
};

// The values a field may take, and a line saying what it is for, given where the field is
// described so that no second list has to be kept in step:
//     d.field("wheelCount", wheelCount, FieldRule::oneOf({4, 6}).about("wheels on the bus"));
// The scene checker refuses a number outside the rule (each element of a list of numbers; other
// fields take only the line); the class reference prints the rule and the line. A limit belongs
// in a rule only where the code relies on it: scene files outside it are refused.
class FieldRule {
public:
    static constexpr std::size_t kMostChoices = 8;

    // From `lowest` to `highest`, both allowed.
    static constexpr FieldRule between(double lowest, double highest) {
        FieldRule r;
        r.hasLowest_ = r.hasHighest_ = true;
        r.lowest_ = lowest;
        r.highest_ = highest;
        return r;
    }
    static constexpr FieldRule atLeast(double lowest) {
        FieldRule r;
        r.hasLowest_ = true;
        r.lowest_ = lowest;
        return r;
    }
    // Whole numbers from a short list, written in the describe() itself; a list longer than
    // kMostChoices does not compile.
    static consteval FieldRule oneOf(std::initializer_list<int> values) {
        if (values.size() == 0 || values.size() > kMostChoices) throw "a FieldRule takes 1 to kMostChoices choices";
        FieldRule r;
        for (int v : values) r.choices_[r.choiceCount_++] = v;
        return r;
    }
    // No limit, only the line.
    template <std::size_t N>
    static constexpr FieldRule note(const char (&description)[N]) {
        return FieldRule{}.about(description);
    }
    // The line, written in the describe() itself: it is kept as long as the program runs.
    template <std::size_t N>
    constexpr FieldRule about(const char (&description)[N]) const {
        FieldRule r = *this;
        r.description_ = description;
        return r;
    }

    constexpr bool limits() const { return hasLowest_ || hasHighest_ || choiceCount_ > 0; }
    constexpr bool allows(double value) const {
        if (hasLowest_ && value < lowest_) return false;
        if (hasHighest_ && value > highest_) return false;
        if (choiceCount_ == 0) return true;
        for (std::size_t i = 0; i < choiceCount_; ++i)
            if (value == choices_[i]) return true;
        return false;
    }
    constexpr bool hasLowest() const { return hasLowest_; }
    constexpr bool hasHighest() const { return hasHighest_; }
    constexpr double lowest() const { return lowest_; }
    constexpr double highest() const { return highest_; }
    constexpr std::size_t choiceCount() const { return choiceCount_; }
    constexpr int choice(std::size_t i) const { return choices_[i]; }
    constexpr const char* description() const { return description_; }  // "" when none

private:
    bool hasLowest_ = false, hasHighest_ = false;
    double lowest_ = 0, highest_ = 0;
    std::array<int, kMostChoices> choices_{};
    std::size_t choiceCount_ = 0;
    const char* description_ = "";
};

class Describer {
public:
    virtual ~Describer() = default;

    virtual void field(std::string_view name, int& value) = 0;
    virtual void field(std::string_view name, float& value) = 0;
    virtual void field(std::string_view name, bool& value) = 0;
    virtual void field(std::string_view name, std::string& value) = 0;
    virtual void field(std::string_view name, Vec3& value) = 0;
    virtual void field(std::string_view name, Color& value) = 0;
    virtual void field(std::string_view name, ObjectRef& value) = 0;
    virtual void field(std::string_view name, std::vector<int>& value) = 0;
    virtual void field(std::string_view name, std::vector<float>& value) = 0;
    virtual void field(std::string_view name, std::vector<std::string>& value) = 0;
    virtual void field(std::string_view name, std::vector<ObjectRef>& value) = 0;
    virtual void componentField(std::string_view name, const ComponentRefSlot& slot) = 0;
    virtual void componentList(std::string_view name, const ComponentRefListSlot& slot) = 0;
    virtual void operation(std::string_view name, const Operation& op) = 0;
    // A string field that names a file of the content folder, so the scene checker holds it to the
    // rule the file is opened by. Every other describer sees a plain string field.
    virtual void contentPath(std::string_view name, std::string& value, ContentFolder where) {
        (void)where;
        field(name, value);
    }

    // A field with the values it may take. Describers that hold content to the rule, or print it,
    // see it through fieldRule() right after the field itself; the rest see a plain field.
    template <class T>
    void field(std::string_view name, T& value, const FieldRule& rule) {
        field(name, value);
        fieldRule(name, rule);
    }
    virtual void fieldRule(std::string_view name, const FieldRule& rule) {
        (void)name;
        (void)rule;
    }

    template <class T>
    void field(std::string_view name, Ref<T>& ref) {
        componentField(
            name, ComponentRefSlot{T::kTypeName, &accepts<T>, [&ref](SlotId id) { ref = Ref<T>::fromCheckedId(id); },
                                   [&ref] { return ref.id(); }});
    }

    template <class T>
    void field(std::string_view name, std::vector<Ref<T>>& list) {
        componentList(name, ComponentRefListSlot{T::kTypeName, &accepts<T>,
                                                 [&list](std::vector<SlotId> ids) {
                                                     list.clear();
                                                     for (SlotId id : ids) list.push_back(Ref<T>::fromCheckedId(id));
                                                 },
                                                 [&list] {
                                                     std::vector<SlotId> ids;
                                                     for (const auto& r : list) ids.push_back(r.id());
                                                     return ids;
                                                 }});
    }

    // Every op() lands here with the instance being described. By default the operation is handed
    // on to operation(), bound to that instance.
    virtual void classOperation(std::string_view name, ArgKind kind, Component& self, const ClassOperation& run) {
        operation(name, {kind, [&self, run](const OpArg& a) { run(self, a); }});
    }

    // Every call() lands here; only the class table keeps it (`args` always match `params`).
    virtual void classCall(std::string_view name, std::vector<ParamKind> params, Component& self,
                           const ClassCall& run) {
        (void)name, (void)params, (void)self, (void)run;
    }

    // call("Name", this, &Class::Name) for an operation taking a screen position, and for a static
    // one taking three floats and answering a float (a clamp the class uses, checked on its own).
    template <class C>
    void call(std::string_view name, C* self, void (C::*fn)(Vec2)) {
        classCall(name, {ParamKind::Vec2}, *self, [fn](Component& c, const std::vector<CallArg>& a) {
            (static_cast<C&>(c).*fn)(std::get<Vec2>(a[0]));
            return std::optional<CallArg>();
        });
    }
    void call(std::string_view name, Component* self, float (*fn)(float, float, float)) {
        classCall(
            name, {ParamKind::Float, ParamKind::Float, ParamKind::Float}, *self,
            [fn](Component&, const std::vector<CallArg>& a) {
                return std::optional<CallArg>(fn(std::get<float>(a[0]), std::get<float>(a[1]), std::get<float>(a[2])));
            });
    }

    // op("Name", this, &Class::Name) for operations taking nothing, a bool, an int, a float or a
    // string.
    template <class C>
    void op(std::string_view name, C* self, void (C::*fn)()) {
        classOperation(name, ArgKind::None, *self, [fn](Component& c, const OpArg&) { (static_cast<C&>(c).*fn)(); });
    }
    template <class C>
    void op(std::string_view name, C* self, void (C::*fn)(bool)) {
        classOperation(name, ArgKind::Bool, *self,
                       [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(std::get<bool>(a)); });
    }
    template <class C>
    void op(std::string_view name, C* self, void (C::*fn)(int)) {
        classOperation(name, ArgKind::Int, *self,
                       [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(std::get<int>(a)); });
    }
    template <class C>
    void op(std::string_view name, C* self, void (C::*fn)(float)) {
        classOperation(name, ArgKind::Float, *self,
                       [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(std::get<float>(a)); });
    }
    template <class C>
    void op(std::string_view name, C* self, void (C::*fn)(std::string)) {
        classOperation(name, ArgKind::String, *self,
                       [fn](Component& c, const OpArg& a) { (static_cast<C&>(c).*fn)(std::get<std::string>(a)); });
    }

private:
    template <class T>
    static bool accepts(Component* c);  // defined in scene.h
};

inline const char* argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "no argument";
        case ArgKind::Bool: return "bool";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::String: return "string";
    }
    return "?";
}

}  // namespace br
