/*
 * Resolves scene references for component code and turns a failed lookup into one diagnostic line
 * and a null result. The lookups for a single object and for a list entry do the reporting, so the
 * setters built on them just skip their step on null. Every message ends in reportProblem, which
 * takes the log from the services of the component passed as `who`.
 */
#include "game_common/scene_checks.h"

#include "platform/device_log.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace br {

void reportProblem(const Component& who, std::string_view what) {
    who.services().log->diagnostic(std::string(who.typeName()) + " on " + who.gameObject().path() + ": " +
                                   std::string(what));
}

GameObject* requireObject(const Component& who, const ObjectRef& ref, std::string_view field) {
    if (GameObject* o = ref.get()) return o;
    reportProblem(who, std::string(field) + " names no object (unset, or the object is gone)");
    return nullptr;
}

std::string outOfRangeMessage(std::string_view field, int index, std::size_t size) {
    return std::string(field) + " has no entry " + std::to_string(index) + " (it holds " + std::to_string(size) +
           (size == 1 ? " entry)" : " entries)");
}

GameObject* objectAt(const Component& who, const std::vector<ObjectRef>& list, int index, std::string_view field) {
    // An index equal to the size is already outside: with 3 entries, index 3 is reported as "has
    // no entry 3 (it holds 3 entries)".
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        reportProblem(who, outOfRangeMessage(field, index, list.size()));
        return nullptr;
    }
    if (GameObject* o = list[static_cast<std::size_t>(index)].get()) return o;
    reportProblem(who, std::string(field) + " entry " + std::to_string(index) +
                           " names no object (unset, or the object is gone)");
    return nullptr;
}

void setShown(const Component& who, const ObjectRef& ref, bool shown, std::string_view field) {
    if (GameObject* o = requireObject(who, ref, field)) o->SetActive(shown);
}

void setAllShown(const Component& who, const std::vector<ObjectRef>& list, bool shown, std::string_view field) {
    // Each entry gets its own lookup, so an empty one costs a line and the entries after it are
    // still switched.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (GameObject* o = objectAt(who, list, static_cast<int>(i), field)) o->SetActive(shown);
}

void setLabelText(const Component& who, const Ref<Text>& label, std::string text, std::string_view field) {
    if (Text* t = requireComponent(who, label, field)) t->setText(std::move(text));
}

}  // namespace br
