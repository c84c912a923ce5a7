// Run-time checks of scene references. Scene data is trusted to be complete; when it is not (an
// index out of range, a reference left empty or to a destroyed object) these write one diagnostic
// line that names the component's object and what is wrong, and the caller skips the step.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"
#include "platform/scene.h"

namespace br {

class Text;

// Writes "<Type> on <object path>: <what>" as a diagnostic line.
void reportProblem(const Component& who, std::string_view what);

// The object a reference field names, or null after a diagnostic line naming the field.
GameObject* requireObject(const Component& who, const ObjectRef& ref, std::string_view field);

// The component a reference field names, or null after a diagnostic line naming the field.
template <class T>
T* requireComponent(const Component& who, const Ref<T>& ref, std::string_view field) {
    if (T* c = ref.get()) return c;
    reportProblem(who, std::string(field) + " names no " + T::kTypeName + " (unset, or its object is gone)");
    return nullptr;
}

// Entry `index` of a list field, or null after a diagnostic line (out of range, or an empty entry).
GameObject* objectAt(const Component& who, const std::vector<ObjectRef>& list, int index, std::string_view field);

// Entry `index` of a list of component references, or null after a diagnostic line.
template <class T>
T* entryAt(const Component& who, const std::vector<Ref<T>>& list, int index, std::string_view field);

// Shows or hides the object of a reference field; a missing one is reported and skipped.
void setShown(const Component& who, const ObjectRef& ref, bool shown, std::string_view field);

// Shows or hides every object of a list field in list order; missing entries are reported and skipped.
void setAllShown(const Component& who, const std::vector<ObjectRef>& list, bool shown, std::string_view field);

// Writes a label's text; a missing label is reported and skipped.
void setLabelText(const Component& who, const Ref<Text>& label, std::string text, std::string_view field);

// Internal: the message of an index outside a list of `size` entries.
std::string outOfRangeMessage(std::string_view field, int index, std::size_t size);

template <class T>
T* entryAt(const Component& who, const std::vector<Ref<T>>& list, int index, std::string_view field) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        reportProblem(who, outOfRangeMessage(field, index, list.size()));
        return nullptr;
    }
    if (T* c = list[static_cast<std::size_t>(index)].get()) return c;
    reportProblem(who, std::string(field) + " entry " + std::to_string(index) + " names no " + T::kTypeName +
                           " (unset, or its object is gone)");
    return nullptr;
}

}  // namespace br
